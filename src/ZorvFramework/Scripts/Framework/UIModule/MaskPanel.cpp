/*
 * Registers the mask panel's class, which adds no behaviour of its own.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/MaskPanel.h"

namespace MainGame {

ZORV_REGISTER_PANEL(MaskPanel, 0, 0)

}  // namespace MainGame
