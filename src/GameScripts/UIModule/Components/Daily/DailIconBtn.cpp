/*
 * Registers the DailIconBtn component and does nothing else.
 */
#include "GameScripts/UIModule/Components/Daily/DailIconBtn.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(DailIconBtn)
}  // namespace MainGame
