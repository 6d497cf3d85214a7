#include "GameScripts/Manager/ConfigMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ConfigMgr)

}  // namespace MainGame
