#pragma once
// Colliders are plain data: nothing simulates them. Tools and triggers read
// their shapes, and switching one off is what "no longer solid" means.
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Collider : public Component {
  KIVRA_COMPONENT(Collider, Component, center, size, isTrigger)
 public:
  Vec3 center{0};
  Vec3 size{1};  // a box in the node's local units
  bool isTrigger = false;
};

}  // namespace Kivra
