#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(LogoPanel)
}  // namespace MainGame
