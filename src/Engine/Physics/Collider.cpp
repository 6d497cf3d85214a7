/*
 * Registers Collider as a component type; it adds no behaviour.
 */
#include "Engine/Physics/Collider.h"

namespace Kivra {
KIVRA_REGISTER_COMPONENT(Collider)
}
