#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(DailyChallengePanel)
}  // namespace MainGame
