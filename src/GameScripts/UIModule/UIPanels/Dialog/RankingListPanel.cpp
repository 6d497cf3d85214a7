#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RankingListPanel, 0, 0)

}  // namespace MainGame
