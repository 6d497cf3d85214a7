#pragma once
// The one walk over the scene that both drawing and hit testing use, so that
// they can never disagree about order: canvases and sorted drawables are
// grouped by their sorting key, graphics listed in tree order inside them, with
// the clips, stencil masks and soft masks that apply to each.
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

class Graphic;
class GraphicRaycaster;
class Node;
class UISystem;

struct CanvasWalker {
  struct Entry {
    enum class Kind : uint8_t { Graphic, StencilPush, StencilPop, External };
    Kind kind = Kind::Graphic;
    Graphic* graphic = nullptr;
    SortedDrawable* drawable = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;  // of the graphic's own canvas
    Mat4 world{1};
    float alpha = 1;
    bool drawn = true;
    bool blocksRaycasts = true;
    bool colorWrite = true;
    int clip = -1;
    int mask = -1;  // innermost mask region, for hits
    int stencil = 0;
    int soft = -1;
  };
  struct Clip {
    Rect rect;
    Vec2 softness;
  };
  struct MaskRegion {
    Graphic* graphic;
    Mat4 world;
    int parent;
  };

  explicit CanvasWalker(UISystem& ui) : ui_(ui) {}
  void Walk();
  // Topmost first.
  void Raycast(Vec2 screen, bool paused, std::vector<RaycastResult>& out) const;
  void Emit(UIDrawList& list) const;

  std::vector<Entry> ordered;
  std::vector<Clip> clips;
  std::vector<MaskRegion> masks;
  std::vector<UISoftMask> softs;

  // A screen point in a node's plane, or false when the plane is edge-on.
  static bool LocalPoint(const Mat4& world, Vec2 screen, Vec2& local);

 private:
  struct Group {
    int layer, order;
    std::vector<Entry> entries;
  };
  struct State;
  void Visit(Node* n, const Mat4& parentWorld, State st);
  bool Inside(const Entry& e, Vec2 screen, Vec2& local) const;
  UISystem& ui_;
  std::vector<Group> groups_;
};

}  // namespace Kivra
