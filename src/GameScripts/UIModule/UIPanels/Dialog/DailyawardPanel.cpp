#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"

namespace MainGame {

ZORV_REGISTER_PANEL(DailyawardPanel, 0, 0)

}  // namespace MainGame
