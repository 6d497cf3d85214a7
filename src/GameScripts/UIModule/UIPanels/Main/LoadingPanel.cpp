#include "GameScripts/UIModule/UIPanels/Main/LoadingPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(LoadingPanel)
}  // namespace MainGame
