#include "GameScripts/Manager/VictoryBasketMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(VictoryBasketMgr)

}  // namespace MainGame
