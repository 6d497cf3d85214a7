#pragma once
// Orthographic cameras: world units to the -1..1 cube, y up.
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/Math.h"

namespace Kivra {

struct OrthoCamera {
  Vec2 position{0, 0};  // the centre of the view
  float size = 5;       // half the view's height in world units
  float aspect = 9.0f / 16.0f;

  // A camera that sees x in [0, width] and y in [0, height]: the screen, or a
  // canvas in screen pixels.
  static OrthoCamera Screen(float width, float height) {
    return {{width / 2, height / 2}, height / 2, width / std::max(height, 1e-6f)};
  }
  float halfWidth() const { return size * aspect; }
  Rect view() const { return {position.x - halfWidth(), position.y - size, 2 * halfWidth(), 2 * size}; }
  Mat4 ViewProjection() const {
    Rect v = view();
    return glm::ortho(v.x, v.xMax(), v.y, v.yMax(), -1.0f, 1.0f);
  }
  // A point given as a fraction of the view (0..1 from the bottom-left) in world units, and back.
  Vec2 ViewportToWorld(Vec2 f) const {
    Rect v = view();
    return {v.x + f.x * v.width, v.y + f.y * v.height};
  }
  Vec2 WorldToViewport(Vec2 w) const {
    Rect v = view();
    return {(w.x - v.x) / v.width, (w.y - v.y) / v.height};
  }
};

}  // namespace Kivra
