#pragma once
// The tray's danger pulse: while five or more tiles sit in the tray, the tray
// swells to 1.03 and back twice, rests 2 s, and again, starting 2 s after it
// is asked for. It interpolates the scale itself, one value a frame.
#include "Engine/Async/Task.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace MainGame {

class GameBoardBreathe : public Kivra::Component {
  KIVRA_COMPONENT(GameBoardBreathe, Kivra::Component, content, scaleMultiplier, duration, repeatCount, pauseDuration)
 public:
  Kivra::Ref<Kivra::Node> content;
  // Wanted; a running pulse ends at its next check once this is false.
  bool state = true;
  float scaleMultiplier = 1.03f;
  float duration = 1;
  int repeatCount = 2;
  float pauseDuration = 2;
  Kivra::Vec3 originalScale{1};

  bool Running() const { return _running; }

  void Init(Kivra::Vec3 scale) { originalScale = scale; }
  void StartBreathingAnim(int count);
  void StartBreathingAnimation();
  void EndBreathingAnimation() { state = false; }
  // Stops at once and puts the tray back to scale 1.
  void EndBreathingAnim();
  // A routine stopped with its component must not block the next start.
  void OnDisable() override {
    ++_run;
    _running = false;
  }

 private:
  Kivra::Routine Breathe(int run);
  Kivra::Routine ScaleTo(Kivra::Vec3 target, float time, int run);

  bool _running = false;
  int _run = 0;
};

}  // namespace MainGame
