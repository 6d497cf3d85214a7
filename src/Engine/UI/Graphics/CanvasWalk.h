#pragma once
// The one walk over the scene that both drawing and hit testing use, so that
// they can never disagree about order: canvases and sorted drawables are
// grouped by their sorting key, graphics listed in tree order inside them, with
// the clips, stencil masks and soft masks that apply to each.
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

class Camera;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class Node;
class RectMask2D;
class RectTransform;
class Scene;
class SoftMask;
class UISystem;

struct CanvasWalker {
  struct Entry {
    enum class Kind : uint8_t { Graphic, StencilPush, StencilPop, External };
    Kind kind = Kind::Graphic;
    Graphic* graphic = nullptr;
    SortedDrawable* drawable = nullptr;
    Canvas* canvas = nullptr;
    float referencePixelsPerUnit = 100;     // of the root canvas
    GraphicRaycaster* raycaster = nullptr;  // of the graphic's own canvas
    Mat4 world{1};
    float alpha = 1;
    bool drawn = true;
    bool blocksRaycasts = true;
    bool colorWrite = true;
    bool meshEffects = false;             // the node has mesh effects, enabled or not
    bool settled = false;                 // kept from the last walk: the rectangle is as it found it
    const RectTransform* rect = nullptr;  // the node's
    int clip = -1;
    int mask = -1;  // innermost mask region, for hits
    int stencil = 0;
    int soft = -1;
    friend bool operator==(const Entry&, const Entry&) = default;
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

  // One that keeps subtrees reuses, in its next walk of the screen, what an
  // unchanged subtree made in its last (Node::subtreeChanged); the others
  // walk every node each time.
  explicit CanvasWalker(UISystem& ui, bool keepsSubtrees = false);
  ~CanvasWalker();
  CanvasWalker(const CanvasWalker&) = delete;
  CanvasWalker& operator=(const CanvasWalker&) = delete;
  // Each walk that kept a subtree is then compared with a walk that keeps
  // nothing, and a difference aborts (tests; KIVRA_CHECK_WALK=1).
  static bool checkKept;
  // The canvases of one pass: a camera's own, or (null) the screen's.
  void Walk(const Camera* camera = nullptr);
  // Topmost first.
  void Raycast(Vec2 screen, bool paused, std::vector<RaycastResult>& out) const;
  // Whether a hit test now would find what it finds in this walk: it walked
  // the screen's canvases, and nothing a hit depends on changed since. The
  // scene's clocks cover the tree, the nodes' places and the rectangles; the
  // fields no clock covers (sorting, groups' and masks' switches) are
  // compared with what the walk read.
  bool HoldsForHits() const;
  // Reuses its buffers from one call to the next.
  void Emit(UIDrawList& list);

  std::vector<const Entry*> ordered;  // into the groups' entries, until the next walk
  std::vector<Clip> clips;
  std::vector<MaskRegion> masks;
  std::vector<UISoftMask> softs;

  // The same entries, kept or found afresh.
  static bool Same(const Entry& a, Entry b) {
    b.settled = a.settled;
    return a == b;
  }

  // A screen point in a node's plane, or false when the plane is edge-on.
  static bool LocalPoint(const Mat4& world, Vec2 screen, Vec2& local);

 private:
  struct Group {
    int layer, order;
    std::vector<Entry> entries;
  };
  struct State {
    int group = -1;
    Canvas* canvas = nullptr;
    float referencePixelsPerUnit = 100;  // the root canvas's
    GraphicRaycaster* raycaster = nullptr;
    float alpha = 1;
    bool blocks = true;
    int clip = -1;
    int mask = -1;
    int stencil = 0;
    int soft = -1;
    friend bool operator==(const State&, const State&) = default;
  };
  // A group in groups_, reused from an earlier walk where one is left.
  int AddGroup(int layer, int order);
  // Whether the subtree may be kept: it adds entries to its parent's group
  // alone, and nothing it reads lies outside what Kept compares.
  bool Visit(Node* n, const Mat4& parentWorld, const Rect& parentRect, State st);
  // What a subtree put in its group, and what it was given: a subtree
  // unchanged since, given the same, puts the same again.
  struct Kept {
    const Node* node;
    Mat4 parentWorld;
    Rect parentRect;  // a rectangle's place and size follow its parent's
    State st;
    uint32_t first, count;                    // in groups_[st.group] of that walk
    uint32_t groupsFirst, groupsCount;        // the groups it read, in readGroups_ of that walk
    uint32_t drawablesFirst, drawablesCount;  // in drawn_ of that walk
  };
  // A sorted drawable's own sorting slot, as a walk made it.
  struct DrawnSlot {
    int layer, order;
    Entry entry;
  };
  bool Reuse(Node* n, const Mat4& parentWorld, const Rect& parentRect, const State& st);
  // The same walk again with nothing kept, compared.
  void CheckKept() const;
  // Whether the pass being walked draws a node's layer.
  bool Shows(const Node* n) const;
  bool Inside(const Entry& e, Vec2 screen, Vec2& local) const;
  // A run of graphics waiting to be drawn, out of tree order where they
  // don't overlap: its vertices (a block a graphic) and index ranges.
  struct Block {
    uint32_t first, count;
    int64_t placed;  // where the block went in the list, once it went
  };
  struct Piece {
    UIDrawCommand cmd;
    uint32_t block = 0, firstIndex = 0, indexCount = 0;
    Vec2 lo, hi;  // screen bounds
    int depth = 0, batch = 0;
    const void* source = nullptr;  // the graphic or drawable, and which of its parts
    uint32_t part = 0;
  };
  struct Span {
    Vec2 lo, hi;
    int depth, batch;
  };
  // What a piece's depth depends on, kept from one frame to the next: a large
  // run mostly repeats the last frame's, and a piece whose bounds and batch
  // are as they were, overlapping nothing that changed, keeps its depth.
  struct BatchKey {
    const Texture* texture;
    const Texture* map;
    Vec4 params, clip;
    uint8_t kind, blend;
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
  };
  struct KeptPiece {
    const void* source;
    uint32_t part;
    Vec2 lo, hi;
    BatchKey batch;
    int depth;
  };
  struct RunMemo {
    std::vector<KeptPiece> pieces, next;
  };
  // The depths of a large run's pieces (in spans_, within lo..hi), each found
  // from the earlier pieces it overlaps: only those that may differ from the
  // memo of the run's last frame.
  void OrderRun(RunMemo& memo, Vec2 lo, Vec2 hi);
  // Appends a command, merged into the last when they draw alike.
  void Push(UIDrawList& list, const UIDrawCommand& cmd);
  void FlushRun(UIDrawList& list);

  // What the walk read that no clock covers.
  struct CanvasRead {
    const Canvas* canvas;
    const Camera* filming;
    int layer, order;
    uint8_t mode;
    bool overrideSorting;
  };
  struct GroupRead {
    const CanvasGroup* group;
    bool blocks, ignoreParents;
    float alpha;  // for kept subtrees; hits do not depend on it
  };
  struct RectMaskRead {
    const RectMask2D* mask;
    Vec4 padding;
  };
  struct SoftMaskRead {
    const SoftMask* mask;
    bool shown;
  };
  struct Clocks {
    const Scene* scene = nullptr;
    uint64_t tree = 0, transforms = 0, rects = 0;
    bool screen = false;  // a walk of the screen's canvases was made
    friend bool operator==(const Clocks&, const Clocks&) = default;
  };
  Clocks Now() const;
  void Read(const Canvas* canvas);

  UISystem& ui_;
  const Camera* camera_ = nullptr;
  Clocks walked_;
  std::vector<CanvasRead> readCanvases_;
  std::vector<GroupRead> readGroups_, lastReadGroups_;
  std::vector<RectMaskRead> readRectMasks_;
  std::vector<SoftMaskRead> readSoftMasks_;
  std::vector<Group> groups_;  // the first groupCount_ are this walk's
  size_t groupCount_ = 0;
  std::vector<Group> lastGroups_;  // the last walk's, while the subtrees kept from it are copied
  std::vector<Kept> kept_, lastKept_;
  std::vector<DrawnSlot> drawn_, lastDrawn_;
  int slot_ = -1;           // in Node::walkSlot, for keeping walkers
  uint64_t walkClock_ = 0;  // SceneClocks::Walks at this walk's start
  uint64_t lastWalkClock_ = 0;
  bool lastWasScreen_ = false;
  bool reusing_ = false;
  uint32_t keptNow_ = 0;  // subtrees this walk reused
  std::vector<uint32_t> groupOrder_;
  std::vector<Own<Node>> roots_;
  std::vector<CanvasGroup*> canvasGroups_;
  std::vector<SortedDrawable*> drawables_;
  std::vector<Piece> pieces_;
  std::vector<Block> blocks_;
  std::vector<Vertex> runVertices_;
  std::vector<uint32_t> runIndices_;
  std::vector<Span> spans_;
  std::vector<RunMemo> memos_;  // by the order of large runs in a frame
  size_t memoCount_ = 0;
  std::vector<uint32_t> slots_;  // the memo's pieces by source, hashed
  std::vector<int32_t> match_;   // each piece's in the memo, or -1
  std::vector<uint8_t> marks_;   // the cells of a grid over the run that hold a change
  struct Gone {
    uint32_t from;  // the first piece it may have been under
    Vec2 lo, hi;
  };
  std::vector<Gone> gone_;
  std::vector<float> flat_;  // the run's bounds, by coordinate: lo.x, lo.y, hi.x, hi.y
  std::vector<int> depths_, batches_;
  std::vector<uint32_t> order_;
  std::vector<Vertex> drawableVertices_;  // a sorted drawable's triangles
  std::vector<uint32_t> drawableIndices_;
  bool mergeable_ = false;
};

}  // namespace Kivra
