#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(RewardPanel)
}  // namespace MainGame
