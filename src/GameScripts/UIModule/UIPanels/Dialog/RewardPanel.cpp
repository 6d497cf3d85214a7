#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RewardPanel, 0, 0)

}  // namespace MainGame
