#pragma once
// The tray warning: the tray frame pulses while the tray is nearly full.
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace MainGame {

// TODO: the pulse itself. Until it is written only the state is kept.
class GameBoardBreathe : public Kivra::Component {
  KIVRA_COMPONENT(GameBoardBreathe, Kivra::Component)
 public:
  Kivra::Vec3 originalScale{1};
  bool state = false;

  void Init(Kivra::Vec3 scale) { originalScale = scale; }
  void StartBreathingAnimation() { state = true; }
  void EndBreathingAnimation() { state = false; }
  void EndBreathingAnim() { state = false; }
};

}  // namespace MainGame
