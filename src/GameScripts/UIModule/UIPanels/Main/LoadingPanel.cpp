/*
 * Registers the wait overlay as a panel and adds no behaviour.
 */
#include "GameScripts/UIModule/UIPanels/Main/LoadingPanel.h"

#include "Engine/Scene/Node.h"

namespace MainGame {

ZORV_REGISTER_PANEL(LoadingPanel, 0, 0)

}  // namespace MainGame
