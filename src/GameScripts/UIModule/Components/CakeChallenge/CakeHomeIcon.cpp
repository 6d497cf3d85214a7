#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(CakeHomeIcon)
}  // namespace MainGame
