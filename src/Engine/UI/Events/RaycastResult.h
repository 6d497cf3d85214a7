#pragma once
#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"

namespace Kivra {

class Node;
class Graphic;
class Canvas;

// One graphic under a point; lists of them run from the topmost down.
struct RaycastResult {
  Ref<Node> node;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vec2 screenPosition{0, 0};
  Vec2 localPosition{0, 0};  // in the graphic's node
  int order = -1;            // place in drawing order: higher is on top
  bool IsValid() const { return bool(node); }
};

}  // namespace Kivra
