/*
 * Pulses the scale of `content` while it is wanted, in one routine at a time. `state` asks for a
 * gentle stop after the current set and its pause, while a new `_run` number makes the routine
 * leave at its next check. `_running` keeps a second start from adding another routine.
 */
#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"

#include <algorithm>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/EventHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameBoardBreathe)

void GameBoardBreathe::StartBreathingAnim(int count) {
  if (count > 4)
    StartBreathingAnimation();
  else
    state = false;
}

void GameBoardBreathe::StartBreathingAnimation() {
  state = true;
  // A running pulse just carries on, since `state` is true again; a second routine would fight
  // over the same scale.
  if (_running) return;
  _running = true;
  Breathe(++_run);
}

void GameBoardBreathe::EndBreathingAnim() {
  state = false;
  // A newer run number ends the routine at its next step.
  ++_run;
  _running = false;
  if (content) content->SetLocalScale(Kivra::Vec3(1));
}

Kivra::Routine GameBoardBreathe::Breathe(int run) {
  co_await Kivra::Seconds(2);
  if (run != _run) co_return;
  // If the tray was eased during the first two seconds, nothing pulses and no event is logged.
  if (!state) {
    _running = false;
    co_return;
  }
  EventHelper::LogEvent("Danger_Tips_Show");
  while (run == _run) {
    // With the defaults a swell takes 0.5 s each way, so two swells and the 2 s rest make a 4 s
    // cycle.
    for (int i = 0; i < repeatCount && run == _run; ++i) {
      co_await ScaleTo(originalScale * scaleMultiplier, duration * 0.5f, run);
      co_await ScaleTo(originalScale, duration * 0.5f, run);
    }
    if (run != _run) co_return;
    co_await Kivra::Seconds(pauseDuration);
    if (run != _run) co_return;
    if (!state) {
      // Done only by the current run; a superseded one leaves above without touching the flag,
      // which may belong to its successor.
      _running = false;
      co_return;
    }
  }
}

Kivra::Routine GameBoardBreathe::ScaleTo(Kivra::Vec3 target, float time, int run) {
  if (!content) co_return;
  // Starts from the present scale. From 1 to 1.03 over 0.5 s, 0.25 s in gives 1.015.
  const Kivra::Vec3 start = content->localScale();
  float elapsed = 0;
  while (elapsed < time) {
    if (run != _run) co_return;
    const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
    content->SetLocalScale(start + (target - start) * t);
    co_await Kivra::NextFrame();
    elapsed += Kivra::Clock::Current().deltaTime();
  }
  // The loop ends before t reaches 1, so the exact target is set here, unless a stop has already
  // reset the scale.
  if (run == _run) content->SetLocalScale(target);
}

}  // namespace MainGame
