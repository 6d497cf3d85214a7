#pragma once
// What the canvases record each frame, already in drawing order: one vertex
// and index stream in screen pixels (origin bottom-left, y up) and the draw
// calls over it. Consecutive graphics that share a texture, a material, a clip
// and a mask share one call. The draw phase hands it to the renderer's list;
// tests read it directly.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Kivra {

class DrawList;

// A soft mask: the alpha of a texture region laid over a screen quad
// multiplies what is drawn.
struct UISoftMask {
  Texture* texture = nullptr;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  Vec2 corners[4]{};  // lower left, upper left, upper right, lower right
  friend bool operator==(const UISoftMask& a, const UISoftMask& b) {
    if (a.texture != b.texture || a.uvMin != b.uvMin || a.uvMax != b.uvMax) return false;
    for (int i = 0; i < 4; ++i)
      if (a.corners[i] != b.corners[i]) return false;
    return true;
  }
};

class SortedDrawable;

struct UIDrawCommand {
  enum class Kind : uint8_t {
    Mesh,         // draw the triangles
    StencilPush,  // the triangles become a mask for what follows
    StencilPop,   // ends the innermost mask
    External,     // a sorted drawable (particles, lines) draws itself here
  };
  Kind kind = Kind::Mesh;
  Texture* texture = nullptr;  // null: plain white
  Material material;
  BlendMode blend = BlendMode::Alpha;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Only pixels inside the clip are drawn, faded over `clipSoftness` at its edges.
  bool clipped = false;
  Rect clip{};
  Vec2 clipSoftness{0, 0};
  // The number of masks the pixels must lie in: for a push, the level it
  // starts from; for a pop, the level it ends.
  int stencilRef = 0;
  // For StencilPush: the mask's own picture shows too.
  bool colorWrite = true;
  bool softMasked = false;
  UISoftMask softMask{};
  SortedDrawable* external = nullptr;
};

struct UIDrawList {
  Vec2 screenSize{1080, 1920};
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Records it into the renderer's list, in the same order.
  void RecordInto(DrawList& out) const;
};

// Anything that is not a graphic but draws among the canvases by the same
// key: sorting layer, sorting order, then tree order (particles, lines). A
// component that derives from this is found by the canvas walk on its own and
// draws into the renderer's list when its turn comes, in screen pixels.
class SortedDrawable {
 public:
  virtual const std::string& sortingLayerName() const = 0;
  virtual int sortingOrder() const = 0;
  // For what renumbers the drawables of a screen along with its canvases;
  // one whose order is fixed ignores it.
  virtual void SetSortingOrder(int order) {}
  virtual void Draw(DrawList& list) = 0;
  // Its triangles this frame in screen pixels (indices into `vertices`), and
  // what they are drawn with, for a drawable as plain as a graphic: the walk
  // then batches them with the graphics around them. False: it draws itself.
  virtual bool Triangles(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, DrawState& state) {
    return false;
  }

 protected:
  ~SortedDrawable() = default;
};

}  // namespace Kivra
