#pragma once
// A headless window and renderer; pictures come from an offscreen context on
// Mesa, and tests that need one skip when it can't be had.
#include <gtest/gtest.h>

#include "Engine/Platform/Window.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"

namespace Kivra::testing {

struct Headless {
  explicit Headless(int w = 200, int h = 200)
      : window(Window::OpenHeadless(w, h)), renderer(window->device(), [this] { return window->ReadbackDevice(); }) {}

  DrawList& Begin() {
    auto& s = window->screen();
    return renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
  }
  std::unique_ptr<Window> window;
  Renderer renderer;
};

inline Vertex V(float x, float y, float u, float v, Color c = Color::White()) {
  return Vertex::Make({x, y}, {u, v}, c);
}

// An axis-aligned quad, corners in the order the draw list expects.
inline std::array<Vertex, 4> Quad(Rect r, Color c = Color::White(), Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
  return {V(r.x, r.y, uv0.x, uv1.y, c), V(r.x, r.yMax(), uv0.x, uv0.y, c), V(r.xMax(), r.yMax(), uv1.x, uv0.y, c),
          V(r.xMax(), r.y, uv1.x, uv1.y, c)};
}

}  // namespace Kivra::testing
