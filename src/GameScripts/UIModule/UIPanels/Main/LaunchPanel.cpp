#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(LaunchPanel)
}  // namespace MainGame
