/*
 * Registers the raycaster and finds the canvas it serves on its own node.
 */
#include "Engine/UI/Events/GraphicRaycaster.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(GraphicRaycaster)

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

}  // namespace Kivra
