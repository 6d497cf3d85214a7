#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(GamePanel)
}  // namespace MainGame
