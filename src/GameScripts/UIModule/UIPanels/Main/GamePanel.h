#pragma once
// The game screen; opened with the game mode.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class ItemIncentiveTip;

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class GamePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(GamePanel, ZorvFramework::AbstractPanel)
 public:
  // TODO: the idle item hint's view on this screen.
  ItemIncentiveTip* incentiveTip() { return nullptr; }
  // TODO: the board's hint condition: fewer than 3 free tray slots while playing.
  bool IsTriggerIncentiveTip() { return false; }
  // TODO: a solve without payment, from the hint's advertisement.
  void IncentiveTipUseSolve() {}
};

}  // namespace MainGame
