#pragma once
// The daily-rush icon on the home screen and the level-complete view.
#include <cstdint>

#include "Engine/Scene/Component.h"

namespace MainGame {

// TODO: planned header of the daily-rush icon, not written yet.
class DailIconBtn : public Kivra::Component {
  KIVRA_COMPONENT(DailIconBtn, Kivra::Component)
 public:
  // TODO: the icon's look for the rush's state.
  void InitState(int32_t state, bool animate) { (void)state, (void)animate; }
  // TODO: the state before this win, to animate from.
  void InitLast() {}
  // TODO: the win flies into the icon.
  void PlayFlyAnim() {}
};

}  // namespace MainGame
