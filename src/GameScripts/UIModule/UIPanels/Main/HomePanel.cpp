#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(HomePanel)
}  // namespace MainGame
