#pragma once
// Puts a particle or mesh effect under a UI object, at a sorting order
// relative to the object's canvas.
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

class UIEffectHelper {
 public:
  static void AddUIEffect(Kivra::Node* parent, Kivra::Node* effectRoot, int offsetOrder);
  static int GetLayerOffset(Kivra::Node* parent, int offsetOrder);
};

}  // namespace ZorvFramework
