#pragma once
// The cake challenge's event icon on the home screen and the level-complete view.
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"

namespace MainGame {

// TODO: planned header of the cake icon, not written yet; until then it stays hidden.
class CakeHomeIcon : public Kivra::Component {
  KIVRA_COMPONENT(CakeHomeIcon, Kivra::Component)
 public:
  // TODO: shown with the player's rank while an event runs.
  void InitView(bool show) { node()->SetActive(show); }
  // TODO: the cakes fly into the icon.
  void PlayFlyAnim() {}
};

}  // namespace MainGame
