#pragma once
// The cake challenge's dialog: an intro page before the player has scored,
// the leaderboard of robots and player with the animations of the last level,
// and the reward page once the event has ended.
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RankingListPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RankingListPanel, BaseDialogPanel)
  ZORV_UI_INFO(RankingListPanel)
};

}  // namespace MainGame
