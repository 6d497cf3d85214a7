/*
 * Registers the logo screen as a panel and adds no behaviour.
 */
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"

#include "Engine/Scene/Node.h"

namespace MainGame {

ZORV_REGISTER_PANEL(LogoPanel, 0, 0)

}  // namespace MainGame
