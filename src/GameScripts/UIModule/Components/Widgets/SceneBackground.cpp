/*
 * Registers SceneBackground with the engine's components; no other logic is here.
 */
#include "GameScripts/UIModule/Components/Widgets/SceneBackground.h"

#include "Engine/Scene/Node.h"

namespace MainGame {
KIVRA_REGISTER_COMPONENT(SceneBackground)
}  // namespace MainGame
