#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(GameBoardBreathe)
}  // namespace MainGame
