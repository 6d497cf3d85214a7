#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CakeChallenge_Handle)

}  // namespace MainGame
