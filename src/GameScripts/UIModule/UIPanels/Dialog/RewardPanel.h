#pragma once
// The reward dialog of the win chest: opened with the list of rewards.
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

// TODO: planned header of the reward dialog, not written yet. Without a
// registration the UI manager opens nothing for it.
class RewardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RewardPanel, BaseDialogPanel)
};

}  // namespace MainGame
