#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(GamePanel)
}  // namespace MainGame
