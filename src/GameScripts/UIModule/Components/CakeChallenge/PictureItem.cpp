#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(PictureItem)
}  // namespace MainGame
