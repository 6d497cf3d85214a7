#pragma once
// What the UI hands the renderer each frame: one vertex and index stream in
// screen pixels (origin bottom-left, y up) and the draw calls over it, already
// in drawing order. Consecutive graphics that share a texture, a material, a
// clip and a stencil state share one call.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"

namespace Kivra {

struct UIVertex {
  Vec2 position;
  Vec2 uv;
  uint32_t color;  // RGBA8, red in the low byte
};

// A soft mask: the alpha of a texture region, stretched over a screen quad,
// multiplies what is drawn.
struct UISoftMask {
  const Object* texture = nullptr;
  Rect uv{0, 0, 1, 1};
  Vec2 corners[4]{};  // lower left, upper left, upper right, lower right
  friend bool operator==(const UISoftMask& a, const UISoftMask& b) {
    if (a.texture != b.texture || a.uv != b.uv) return false;
    for (int i = 0; i < 4; ++i)
      if (a.corners[i] != b.corners[i]) return false;
    return true;
  }
};

struct UIDrawCommand {
  enum class Kind : uint8_t {
    Mesh,         // draw the triangles
    StencilPush,  // draw the triangles into the stencil: increment where drawn
    StencilPop,   // undo the matching push: decrement where drawn
    External,     // a sorted drawable (particles, lines) draws itself here
  };
  Kind kind = Kind::Mesh;
  const Object* texture = nullptr;   // null: plain white
  const Object* material = nullptr;  // null: the default UI material
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Only pixels inside the clip are drawn, faded over `clipSoftness` at its edges.
  bool clipped = false;
  Rect clip{};
  Vec2 clipSoftness{0, 0};
  // Pixels pass where the stencil equals this (0: no mask).
  int stencilRef = 0;
  // For StencilPush and StencilPop: whether the mask's own picture shows too.
  bool colorWrite = true;
  bool softMasked = false;
  UISoftMask softMask{};
  // For External: which drawable and its own cookie.
  class SortedDrawable* external = nullptr;
};

struct UIDrawList {
  Vec2 screenSize{1080, 1920};
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// The renderer's side: draws a finished list.
class UIRenderer {
 public:
  virtual ~UIRenderer() = default;
  virtual void Render(const UIDrawList& list) = 0;
};

// Anything that is not a graphic but draws among the canvases by the same
// key: sorting layer, sorting order, then tree order (particles, lines).
// A component that derives from this is found by the canvas walk on its own;
// it appends its triangles in screen pixels, or leaves an External command and
// draws when the renderer reaches it.
class SortedDrawable {
 public:
  virtual const std::string& sortingLayerName() const = 0;
  virtual int sortingOrder() const = 0;
  virtual void AppendDraw(UIDrawList& list) = 0;

 protected:
  ~SortedDrawable() = default;
};

}  // namespace Kivra
