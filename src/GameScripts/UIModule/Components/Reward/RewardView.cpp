#include "GameScripts/UIModule/Components/Reward/RewardView.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(RewardView)

}  // namespace MainGame
