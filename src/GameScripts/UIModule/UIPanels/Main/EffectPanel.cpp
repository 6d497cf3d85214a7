#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"

namespace MainGame {
KIVRA_REGISTER_ABSTRACT(EffectPanel)
}  // namespace MainGame
