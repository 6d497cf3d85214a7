#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include "Engine/Scene/Node.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(GamePanel)
}  // namespace MainGame
