#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(PassAllPanel)
}  // namespace MainGame
