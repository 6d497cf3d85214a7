#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(BaseLogoPanel)
}  // namespace MainGame
