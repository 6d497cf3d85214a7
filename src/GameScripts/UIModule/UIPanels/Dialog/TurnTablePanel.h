#pragma once
// The slot-machine dialog of the turntable: three reels, a free spin or a
// spin for coins, the state of the free spins and the reward of each result.
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class TurnTablePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(TurnTablePanel, BaseDialogPanel)
  ZORV_UI_INFO(TurnTablePanel)
 public:
  // Redraws the spin button from the current state.
  void UpdateView();
  // The refill animation after an advertisement refilled the spins.
  void AdAnimCallBack();
};

}  // namespace MainGame
