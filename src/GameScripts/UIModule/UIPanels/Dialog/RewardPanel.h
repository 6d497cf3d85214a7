#pragma once
// The reward dialog of the win chest: opened with the list of rewards.
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

// TODO: the dialog's view and its template come with the screens; until then
// opening it logs that its template is missing and the queue moves on.
class RewardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RewardPanel, BaseDialogPanel)
  ZORV_UI_INFO(RewardPanel)
};

}  // namespace MainGame
