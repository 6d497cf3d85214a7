/*
 * Chooses the sound of a tap, merge, combo or prop by the player's experiment groups and hands its
 * name to AudioHelper. The chain of merges needs the instance, which keeps the step and the time
 * of the last merge. AudioComboTestTimeout also sets the voice that ComboSoundName reads, so it
 * has to run before a combo word is played. Around a loss, CheckReviewTime comes first and
 * CheckSetReviewTime after the revive.
 */
#include "GameScripts/Manager/AudioControllerMgr.h"

#include <algorithm>

#include "Engine/Core/Clock.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(AudioControllerMgr)

namespace {
ABTestMgr& AB() { return ABTestMgr::S(); }
}  // namespace

float AudioControllerMgr::Now() { return Kivra::Clock::Current().time(); }

void AudioControllerMgr::PlayReplaceTestAudio(std::string_view audioName) {
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_SoundEffect_814)) {
    AudioHelper::S().PlaySoundShoot(audioName);
    return;
  }
  if (audioName == "click_card")
    AudioHelper::S().PlaySoundShoot("tile_button_click1");
  else if (audioName == "open_review")
    AudioHelper::S().PlaySoundShoot("game_fail");
}

void AudioControllerMgr::PlayTestAudio(std::string_view audioName, float Time) {
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_SoundEffect_814)) return;
  PlayAfter(std::string(audioName), Time);
}

// The name is taken by value because it is used after the wait, when the caller's string may be
// gone. A delay of zero or less skips the wait.
Kivra::Task<> AudioControllerMgr::PlayAfter(std::string audioName, float delay) {
  if (delay > 0) co_await Kivra::Seconds(delay);
  AudioHelper::S().PlaySoundShoot(audioName);
}

float AudioControllerMgr::AudioComboTestTimeout() {
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_Combo_814)) return 4;
  // Groups 2 and 3 have the male voice, 4 and 5 the female. Any other group leaves the voice as
  // last set.
  switch (AB().GetABTestGroup(ABTestMgr::TEST_Combo_814)) {
    case 2:
      IsComboTestMan = true;
      return 3;
    case 3:
      IsComboTestMan = true;
      return 4;
    case 4:
      IsComboTestMan = false;
      return 3;
    case 5:
      IsComboTestMan = false;
      return 4;
    default:
      return 4;
  }
}

std::string AudioControllerMgr::ComboSoundName(int value) {
  const char* word = value == 3   ? "good"
                     : value == 4 ? "great"
                     : value == 5 ? "excellent"
                     : value == 6 ? "amazing"
                                  : "unbelievable";
  return std::string("combo_") + word + (IsComboTestMan ? "_male" : "_female");
}

std::vector<std::string> AudioControllerMgr::BoardSounds() {
  std::vector<std::string> names{"card_enter", "card_locked"};
  names.emplace_back(AB().GetABTestGroupBool(ABTestMgr::TEST_SoundEffect_814) ? "tile_button_click1" : "click_card");
  // The names here have to follow those the play methods use; the steps end at 8 because
  // SyllabicAudio caps there.
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_Syllabic_814_2))
    names.emplace_back("Merge_A_Sound");
  else
    for (int i = 1; i <= 8; ++i) names.push_back("combo_" + std::to_string(i));
  return names;
}

void AudioControllerMgr::AudioComboTestPlay(int value) {
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_Combo_814)) return;
  AudioHelper::S().PlaySoundShoot(ComboSoundName(value));
}

void AudioControllerMgr::PlayTestSyllabicAudio(bool PlayAudio) {
  if (!AB().GetABTestGroupBool(ABTestMgr::TEST_Syllabic_814_2)) {
    if (PlayAudio) AudioHelper::S().PlaySoundShoot("Merge_A_Sound");
    return;
  }
  const float now = Now();
  const int group = AB().GetABTestGroup(ABTestMgr::TEST_Syllabic_814_2);
  if (group == 2) SyllabicTimeout = 3;
  if (group == 3) SyllabicTimeout = 4;
  // With a window of 3, merges at 10, 12 and 14 seconds count 1, 2 and 3; one at 17 is a full
  // window later and starts again at 1.
  _callCount = now - _lastCallTime >= SyllabicTimeout ? 1 : _callCount + 1;
  _lastCallTime = now;
  if (PlayAudio) SyllabicAudio(_callCount);
}

void AudioControllerMgr::SyllabicAudio(int value) {
  (void)value;
  // Step 9 and later repeat combo_8.
  AudioHelper::S().PlaySoundShoot("combo_" + std::to_string(std::min(_callCount, 8)));
}

// Puts the last merge so far back that the next one falls outside the window and sets the count to
// 1 itself.
void AudioControllerMgr::Reset() { _lastCallTime = -999; }

void AudioControllerMgr::CheckReviewTime() {
  if (SyllabicTimeout > Now() - _lastCallTime) ReviewState = true;
}

void AudioControllerMgr::CheckSetReviewTime() {
  // Takes the time spent on the loss out of the window: a chain at step 4 goes on with 5 if the
  // next merge comes soon enough after this call.
  if (ReviewState) _lastCallTime = Now();
  ReviewState = false;
}

void AudioControllerMgr::AddCount() { PlayTestSyllabicAudio(false); }

}  // namespace MainGame
