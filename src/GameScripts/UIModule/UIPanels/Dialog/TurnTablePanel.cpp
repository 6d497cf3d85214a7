#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"

namespace MainGame {

ZORV_REGISTER_PANEL(TurnTablePanel, 0, 0)

void TurnTablePanel::UpdateView() {}
void TurnTablePanel::AdAnimCallBack() {}

}  // namespace MainGame
