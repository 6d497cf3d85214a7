/*
 * Counts triples that follow each other closely and, from the third on, plays a word and asks for
 * a sound after a short delay.
 */
#include "GameScripts/UIModule/Components/Game/Effects/EncourageWord.h"

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Manager/AudioControllerMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(EncourageWord)

const char* EncourageWord::WordFor(int value) {
  switch (value) {
    case 3:
      return "good";
    case 4:
      return "great";
    case 5:
      return "excellent";
    case 6:
      return "amazing";
    default:
      return "unbelievable";
  }
}

void EncourageWord::HandleEncourageWord() {
  const float now = Kivra::Clock::Current().time();
  EncourageTimeout = AudioControllerMgr::AudioComboTestTimeout();
  // With a timeout of 4, triples at 10, 12 and 15 s count 1, 2 and 3, and the third shows "good".
  // One at 19 s starts again at 1, because a gap equal to the timeout ends the combo.
  _callCount = now - _lastCallTime >= EncourageTimeout ? 1 : _callCount + 1;
  _lastCallTime = now;
  if (_callCount >= 3) Show(_callCount);
}

// Each call waits on its own and keeps its value, so a Reset during the wait does not stop the
// word.
Kivra::Routine EncourageWord::Show(int value) {
  co_await Kivra::Seconds(0.8f);
  AudioControllerMgr::AudioComboTestPlay(value);
  if (!skeleton) co_return;
  skeleton->node()->SetActive(true);
  if (skeleton->state()) skeleton->state()->SetAnimation(0, WordFor(value), false);
}

}  // namespace MainGame
