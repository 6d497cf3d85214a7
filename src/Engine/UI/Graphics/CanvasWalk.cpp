#include "Engine/UI/Graphics/CanvasWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneClocks.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/ComponentRoles.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

struct CanvasWalker::State {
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
};

namespace {
// Translation, rotation and scale, composed directly: the same matrix as
// their product.
Mat4 LocalMatrix(const Node* n) {
  Mat4 m = glm::mat4_cast(n->localRotation());
  const Vec3 s = n->localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(n->localPosition(), 1);
  return m;
}

Rect Bounds(const Mat4& world, Rect r) {
  Vec2 lo(1e30f), hi(-1e30f);
  const Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (Vec2 p : pts) {
    Vec2 w = Vec2(world * Vec4(p, 0, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inclusive(Rect r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax(); }

uint32_t Pack(Color c) { return c.ToRgba8(); }

// While the UI walks its trees, builds the draw list from them or tests a
// hit, nothing else runs: a rectangle synced once need not be compared again,
// nor its parents for each of its children. The outermost scope stamps.
struct RectWalk {
  static inline int depth = 0;
  RectWalk() {
    if (depth++ == 0) detail::BeginRectWalk();
  }
  ~RectWalk() {
    if (--depth == 0) detail::EndRectWalk();
  }
  RectWalk(const RectWalk&) = delete;
  RectWalk& operator=(const RectWalk&) = delete;
};
}  // namespace

bool CanvasWalker::LocalPoint(const Mat4& world, Vec2 screen, Vec2& local) {
  // Cast a ray along z through the point into the node's plane z = 0.
  const Mat4 inv = glm::inverse(world);
  const Vec4 o = inv * Vec4(screen, 0, 1);
  const Vec4 d = inv * Vec4(0, 0, 1, 0);
  if (std::abs(d.z) < 1e-6f) return false;
  const float t = -o.z / d.z;
  local = Vec2(o.x + d.x * t, o.y + d.y * t);
  return true;
}

bool CanvasWalker::Shows(const Node* n) const {
  return camera_ ? camera_->Sees(n->layer()) : n->layer() != kLayerHiddenUI;
}

CanvasWalker::Clocks CanvasWalker::Now() const {
  Clocks c;
  c.scene = &Scene::Current();
  c.tree = SceneClocks::Tree();
  c.transforms = SceneClocks::Transforms();
  c.rects = SceneClocks::Rects();
  c.screen = true;
  return c;
}

void CanvasWalker::Read(const Canvas* canvas) {
  readCanvases_.push_back({canvas, canvas->filmingCamera(), ui_.SortingLayerIndex(canvas->sortingLayerName),
                           canvas->sortingOrder, uint8_t(canvas->renderMode), canvas->overrideSorting});
}

bool CanvasWalker::HoldsForHits() const {
  if (!walked_.screen || walked_ != Now()) return false;
  for (const CanvasRead& r : readCanvases_)
    if (r.filming != r.canvas->filmingCamera() || r.layer != ui_.SortingLayerIndex(r.canvas->sortingLayerName) ||
        r.order != r.canvas->sortingOrder || r.mode != uint8_t(r.canvas->renderMode) ||
        r.overrideSorting != r.canvas->overrideSorting)
      return false;
  for (const GroupRead& r : readGroups_)
    if (r.blocks != r.group->blocksRaycasts || r.ignoreParents != r.group->ignoreParentGroups) return false;
  for (const RectMaskRead& r : readRectMasks_)
    if (r.padding != r.mask->padding) return false;
  for (const SoftMaskRead& r : readSoftMasks_)
    if (r.shown != r.mask->showMaskGraphic) return false;
  return true;
}

void CanvasWalker::Walk(const Camera* camera) {
  camera_ = camera;
  walked_ = {};
  readCanvases_.clear();
  readGroups_.clear();
  readRectMasks_.clear();
  readSoftMasks_.clear();
  ordered.clear();
  clips.clear();
  masks.clear();
  softs.clear();
  // Groups keep their entries' storage from the last walk.
  for (size_t i = 0; i < groupCount_; ++i) groups_[i].entries.clear();
  groupCount_ = 0;
  RectWalk rects;
  roots_.assign(Scene::Current().roots().begin(), Scene::Current().roots().end());
  for (auto& r : roots_) Visit(r.Get(), Mat4(1), State{});
  roots_.clear();
  // By sorting key, then in the order they were met (no buffer, unlike a stable sort).
  groupOrder_.resize(groupCount_);
  for (size_t i = 0; i < groupCount_; ++i) groupOrder_[i] = uint32_t(i);
  std::sort(groupOrder_.begin(), groupOrder_.end(), [this](uint32_t a, uint32_t b) {
    const Group &x = groups_[a], &y = groups_[b];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    return a < b;
  });
  for (uint32_t g : groupOrder_)
    for (const Entry& e : groups_[g].entries) ordered.push_back(&e);
  // After the walk, whose rectangles may have placed their nodes.
  if (!camera) walked_ = Now();
}

int CanvasWalker::AddGroup(int layer, int order) {
  if (groupCount_ == groups_.size()) groups_.emplace_back();
  Group& g = groups_[groupCount_];
  g.layer = layer;
  g.order = order;
  return int(groupCount_++);
}

void CanvasWalker::Visit(Node* n, const Mat4& parentWorld, State st) {
  // The node's own flag first: most skipped nodes are inactive, and their
  // life record lies elsewhere in memory.
  if (!n->activeInHierarchy() || !n->IsAlive()) return;
  Canvas* canvas = nullptr;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  SoftMask* softMask = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  bool meshEffects = false;
  // Both are used up before the children are visited.
  std::vector<CanvasGroup*>& groups = canvasGroups_;
  std::vector<SortedDrawable*>& drawables = drawables_;
  groups.clear();
  drawables.clear();
  const auto& components = n->components();
  for (size_t i = 0; i < components.size(); ++i) {
    // The class before the component: most are none of the walk's.
    uint16_t roles = n->componentTag(i);
    if (roles == 0) continue;
    Component* comp = components[i].Get();
    if (!comp) continue;
    if (roles == Node::kUntagged) roles = RolesOf(*comp);
    meshEffects = meshEffects || (roles & kRoleMeshEffect);
    if (!comp->enabled() || !comp->IsAlive()) continue;
    if (roles & kRoleCanvas)
      canvas = static_cast<Canvas*>(comp);
    else if (roles & kRoleGraphic)
      graphic = graphic ? graphic : static_cast<Graphic*>(comp);
    else if (roles & kRoleCanvasGroup)
      groups.push_back(static_cast<CanvasGroup*>(comp));
    else if (roles & kRoleMask)
      mask = static_cast<Mask*>(comp);
    else if (roles & kRoleRectMask)
      rectMask = static_cast<RectMask2D*>(comp);
    else if (roles & kRoleSoftMask)
      softMask = static_cast<SoftMask*>(comp);
    else if (roles & kRoleRaycaster)
      raycaster = static_cast<GraphicRaycaster*>(comp);
    if (roles & kRoleSortedDrawable) drawables.push_back(dynamic_cast<SortedDrawable*>(comp));
  }
  Mat4 world = parentWorld * LocalMatrix(n);
  if (canvas) {
    Read(canvas);
    const bool root = st.canvas == nullptr;
    // A root canvas draws in one pass only: its camera's, or the screen's.
    if (root && canvas->filmingCamera() != camera_) return;
    if (root) st.referencePixelsPerUnit = canvas->referencePixelsPerUnit();
    // A screen-space root fills the screen (or its camera's view) wherever its node hangs.
    if (root && canvas->renderMode != Canvas::RenderMode::WorldSpace)
      world = camera_ ? camera_->ScreenToView(ui_.screenSize()) * LocalMatrix(n) : LocalMatrix(n);
    if (root || canvas->overrideSorting) {
      st.group = AddGroup(ui_.SortingLayerIndex(canvas->sortingLayerName), canvas->sortingOrder);
      // Its own sorting slot: the masks of the canvas above do not reach it.
      st.clip = -1;
      st.mask = -1;
      st.stencil = 0;
      st.soft = -1;
    }
    st.canvas = canvas;
    st.raycaster = raycaster;
  }
  for (CanvasGroup* g : groups) {
    readGroups_.push_back({g, g->blocksRaycasts, g->ignoreParentGroups});
    st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : st.blocks && g->blocksRaycasts;
  }
  // A camera films only what lies in its canvases.
  if (camera_ && !st.canvas) drawables.clear();
  for (SortedDrawable* d : drawables) {
    Group& g = groups_[size_t(AddGroup(ui_.SortingLayerIndex(d->sortingLayerName()), d->sortingOrder()))];
    Entry e;
    e.kind = Entry::Kind::External;
    e.drawable = d;
    e.world = world;
    e.drawn = Shows(n);
    g.entries.push_back(e);
  }
  bool pushed = false;
  Entry self;
  if (st.canvas && st.group >= 0) {
    self.canvas = st.canvas;
    self.referencePixelsPerUnit = st.referencePixelsPerUnit;
    self.raycaster = st.raycaster;
    self.world = world;
    self.alpha = st.alpha;
    self.blocksRaycasts = st.blocks;
    self.drawn = Shows(n);
    self.clip = st.clip;
    self.mask = st.mask;
    self.stencil = st.stencil;
    self.soft = st.soft;
    self.meshEffects = meshEffects;
    if (graphic && graphic->isActiveAndEnabled()) {
      self.graphic = graphic;
      if (mask && mask->isActiveAndEnabled()) {
        self.kind = Entry::Kind::StencilPush;
        self.colorWrite = mask->showMaskGraphic;
        groups_[size_t(st.group)].entries.push_back(self);
        pushed = true;
        masks.push_back({graphic, world, st.mask});
        st.mask = int(masks.size()) - 1;
        ++st.stencil;
      } else if (softMask && softMask->isActiveAndEnabled()) {
        readSoftMasks_.push_back({softMask, softMask->showMaskGraphic});
        Entry shown = self;
        if (softMask->showMaskGraphic) groups_[size_t(st.group)].entries.push_back(shown);
        UISoftMask sm;
        sm.texture = graphic->mainTexture();
        if (auto* img = dynamic_cast<UIImage*>(graphic)) {
          sm.uvMin = img->sprite.UvAt({0, 0});
          sm.uvMax = img->sprite.UvAt({1, 1});
        }
        if (auto* rt = n->rectTransform()) {
          Rect r = rt->rect();
          const Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
          for (int i = 0; i < 4; ++i) sm.corners[i] = Vec2(world * Vec4(pts[i], 0, 1));
        }
        softs.push_back(sm);
        st.soft = int(softs.size()) - 1;
        masks.push_back({graphic, world, st.mask});
        st.mask = int(masks.size()) - 1;
      } else {
        groups_[size_t(st.group)].entries.push_back(self);
      }
    }
    if (rectMask && rectMask->isActiveAndEnabled() && n->rectTransform()) {
      readRectMasks_.push_back({rectMask, rectMask->padding});
      Rect r = n->rectTransform()->rect();
      const Vec4 p = rectMask->padding;
      r = {r.x + p.x, r.y + p.y, r.width - p.x - p.z, r.height - p.y - p.w};
      Rect b = Bounds(world, r);
      if (st.clip >= 0) b = Intersect(b, clips[size_t(st.clip)].rect);
      Vec2 soft = rectMask->softness;
      if (st.clip >= 0) soft = glm::max(soft, clips[size_t(st.clip)].softness);
      clips.push_back({b, soft});
      st.clip = int(clips.size()) - 1;
    }
  }
  for (size_t i = 0; i < n->childCount(); ++i)
    if (n->childActiveSelf(i)) Visit(n->child(i), world, st);
  if (pushed) {
    self.kind = Entry::Kind::StencilPop;
    groups_[size_t(self.canvas ? st.group : 0)].entries.push_back(self);
  }
}

bool CanvasWalker::Inside(const Entry& e, Vec2 screen, Vec2& local) const {
  if (e.clip >= 0 && !Inclusive(clips[size_t(e.clip)].rect, screen)) return false;
  if (!e.graphic->rectTransform()) return false;
  Rect r = e.graphic->rectTransform()->rect();
  const Vec4 pad = e.graphic->raycastPadding;
  r = {r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w};
  // Most graphics lie well away from the point: the screen bounds of their
  // area, with a margin for rounding, turn them away before the inverse.
  const Mat4& w = e.world;
  if (w[0][3] == 0 && w[1][3] == 0 && w[3][3] == 1) {
    const Rect b = Bounds(w, r);
    const float margin = 0.01f + 1e-4f * (std::abs(b.x) + std::abs(b.y) + b.width + b.height);
    if (screen.x < b.x - margin || screen.y < b.y - margin || screen.x > b.xMax() + margin ||
        screen.y > b.yMax() + margin)
      return false;
  }
  for (int m = e.mask; m >= 0; m = masks[size_t(m)].parent) {
    const MaskRegion& region = masks[size_t(m)];
    Vec2 p;
    if (!region.graphic->rectTransform() || !LocalPoint(region.world, screen, p)) return false;
    if (!Inclusive(region.graphic->rectTransform()->rect(), p)) return false;
  }
  if (!LocalPoint(e.world, screen, local)) return false;
  return Inclusive(r, local) && e.graphic->HitTest(local);
}

void CanvasWalker::Raycast(Vec2 screen, bool paused, std::vector<RaycastResult>& out) const {
  out.clear();
  for (size_t i = ordered.size(); i-- > 0;) {
    const Entry& e = *ordered[i];
    if (e.kind != Entry::Kind::Graphic && e.kind != Entry::Kind::StencilPush) continue;
    if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
    if (!e.raycaster || !e.raycaster->isActiveAndEnabled()) continue;
    if (paused && !e.raycaster->receivesWhilePaused) continue;
    Vec2 local;
    if (!Inside(e, screen, local)) continue;
    RaycastResult r;
    r.node = Ref<Node>(e.graphic->node());
    r.graphic = Ref<Graphic>(e.graphic);
    r.canvas = Ref<Canvas>(e.canvas);
    r.screenPosition = screen;
    r.localPosition = local;
    r.order = int(i);
    out.push_back(std::move(r));
  }
}

namespace {
// Graphics in one run of the same clip, stencil level and soft mask may be
// drawn out of tree order where they don't overlap, so that alike textures
// meet in one call (a board of tiles and icons from two atlases).
bool SameRunState(const UIDrawCommand& a, const UIDrawCommand& b) {
  return a.clipped == b.clipped && a.clip == b.clip && a.clipSoftness == b.clipSoftness &&
         a.stencilRef == b.stencilRef && a.softMasked == b.softMasked && (!a.softMasked || a.softMask == b.softMask);
}
bool SameBatch(const UIDrawCommand& a, const UIDrawCommand& b) {
  return a.texture == b.texture && a.material == b.material && a.blend == b.blend;
}
// Room for n, grown by half again at least: a run a little larger than any
// before must not make a new list each time.
template <class T>
void Fit(std::vector<T>& v, size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}
template <class S>
bool Overlaps(const S& p, const S& q) {
  return !(p.lo.x >= q.hi.x || q.lo.x >= p.hi.x || p.lo.y >= q.hi.y || q.lo.y >= p.hi.y);
}
template <class S>
void Raise(S& p, const S& q) {
  p.depth = std::max(p.depth, q.depth + (q.batch == p.batch ? 0 : 1));
}
}  // namespace

void CanvasWalker::OrderRun(RunMemo& memo, Vec2 lo, Vec2 hi) {
  const size_t n = pieces_.size();
  // The bounds laid out by coordinate, so that a piece is tested against all
  // earlier ones branch-free, several at a time.
  Fit(flat_, n * 4);
  flat_.resize(n * 4);
  Fit(batches_, n);
  batches_.resize(n);
  Fit(depths_, n);
  depths_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    flat_[i] = spans_[i].lo.x;
    flat_[n + i] = spans_[i].lo.y;
    flat_[2 * n + i] = spans_[i].hi.x;
    flat_[3 * n + i] = spans_[i].hi.y;
    batches_[i] = spans_[i].batch;
  }
  auto find = [&](size_t i) {
    ++ui_.stats.piecesOrdered;
    const float* __restrict lx = flat_.data();
    const float* __restrict ly = lx + n, * __restrict hx = ly + n, * __restrict hy = hx + n;
    const int* __restrict depth = depths_.data();
    const int* __restrict batch = batches_.data();
    const float x0 = lx[i], y0 = ly[i], x1 = hx[i], y1 = hy[i];
    const int own = batch[i];
    int d = 0;
    for (size_t j = 0; j < i; ++j) {
      const int meets = int(x0 < hx[j]) & int(lx[j] < x1) & int(y0 < hy[j]) & int(ly[j] < y1);
      const int over = (depth[j] + int(batch[j] != own)) * meets;
      d = over > d ? over : d;
    }
    depths_[i] = d;
  };
  auto keyOf = [](const UIDrawCommand& c) {
    return BatchKey{c.texture,       c.material.map.Get(),     c.material.params,
                    c.material.clip, uint8_t(c.material.kind), uint8_t(c.blend)};
  };
  // Pieces are matched with the last frame's in order, by their source. One
  // matched keeps its old depth while its bounds and batch are the same and
  // no cell of a coarse grid that it covers holds a change before it: then
  // every earlier piece it overlaps is matched, in the same order, with the
  // same depth. The changes are the old bounds of the pieces gone or altered
  // since, from where they stood, and the bounds of each piece whose depth
  // comes out new.
  const std::vector<Kept>& old = memo.pieces;
  size_t slots = 16;
  while (slots < old.size() * 2) slots *= 2;
  auto slotOf = [&](const void* source, uint32_t part) {
    return size_t((reinterpret_cast<uintptr_t>(source) >> 4) * 0x9E3779B97F4A7C15ull + part) >> 7 & (slots - 1);
  };
  Fit(slots_, slots);
  slots_.assign(slots, 0);
  for (size_t j = 0; j < old.size(); ++j) {
    size_t s = slotOf(old[j].source, old[j].part);
    while (slots_[s] != 0) s = (s + 1) & (slots - 1);
    slots_[s] = uint32_t(j + 1);
  }
  auto lookUp = [&](const Piece& p) -> size_t {
    for (size_t s = slotOf(p.source, p.part); slots_[s] != 0; s = (s + 1) & (slots - 1)) {
      const Kept& k = old[slots_[s] - 1];
      if (k.source == p.source && k.part == p.part) return slots_[s] - 1;
    }
    return SIZE_MAX;
  };
  Fit(match_, n);
  match_.assign(n, -1);
  gone_.clear();
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces_[i];
    const size_t j = lookUp(p);
    if (j == SIZE_MAX || j < next) continue;
    // A piece brought forward in the order is taken as new, rather than
    // everything it jumped over as gone.
    if (j > next + 8 && i + 1 < n && lookUp(pieces_[i + 1]) != j + 1) continue;
    for (size_t s = next; s < j; ++s) gone_.push_back({uint32_t(i), old[s].lo, old[s].hi});
    const Kept& k = old[j];
    if (k.lo == p.lo && k.hi == p.hi && k.batch == keyOf(p.cmd))
      match_[i] = int32_t(j);
    else
      gone_.push_back({uint32_t(i), k.lo, k.hi});
    next = j + 1;
  }
  for (size_t s = next; s < old.size(); ++s) gone_.push_back({uint32_t(n), old[s].lo, old[s].hi});
  constexpr int kSide = 16;
  const Vec2 scale = Vec2(float(kSide)) / (hi - lo);
  auto cell = [&](float v, float from, float k) { return std::clamp(int((v - from) * k), 0, kSide - 1); };
  // Calls f(cell) for each cell that bounds cover.
  auto covered = [&](Vec2 from, Vec2 to, auto&& f) {
    const int x0 = cell(from.x, lo.x, scale.x), x1 = cell(to.x, lo.x, scale.x);
    const int y0 = cell(from.y, lo.y, scale.y), y1 = cell(to.y, lo.y, scale.y);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) f(size_t(y * kSide + x));
  };
  marks_.assign(size_t(kSide * kSide), 0);
  auto mark = [&](Vec2 from, Vec2 to) { covered(from, to, [&](size_t c) { marks_[c] = 1; }); };
  size_t applied = 0;
  for (size_t i = 0; i < n; ++i) {
    for (; applied < gone_.size() && gone_[applied].from <= i; ++applied) mark(gone_[applied].lo, gone_[applied].hi);
    Span& p = spans_[i];
    const int32_t m = match_[i];
    bool keep = m >= 0;
    if (keep) covered(p.lo, p.hi, [&](size_t c) { keep = keep && !marks_[c]; });
    if (keep) {
      depths_[i] = old[size_t(m)].depth;
    } else {
      find(i);
      if (m < 0 || depths_[i] != old[size_t(m)].depth) mark(p.lo, p.hi);
    }
    p.depth = depths_[i];
  }
  memo.next.resize(n);
  for (size_t i = 0; i < n; ++i)
    memo.next[i] = {pieces_[i].source, pieces_[i].part,       spans_[i].lo,
                    spans_[i].hi,      keyOf(pieces_[i].cmd), spans_[i].depth};
  std::swap(memo.pieces, memo.next);
}

void CanvasWalker::Push(UIDrawList& list, const UIDrawCommand& cmd) {
  if (mergeable_ && cmd.kind == UIDrawCommand::Kind::Mesh && !list.commands.empty()) {
    UIDrawCommand& last = list.commands.back();
    if (last.kind == cmd.kind && SameBatch(last, cmd) && SameRunState(last, cmd) &&
        last.firstIndex + last.indexCount == cmd.firstIndex) {
      last.indexCount += cmd.indexCount;
      return;
    }
  }
  list.commands.push_back(cmd);
  mergeable_ = cmd.kind == UIDrawCommand::Kind::Mesh;
}

void CanvasWalker::FlushRun(UIDrawList& list) {
  const size_t n = pieces_.size();
  if (n == 0) return;
  // Batches by first appearance; few differ in a run.
  for (size_t i = 0; i < n; ++i) {
    Piece& p = pieces_[i];
    p.batch = int(i);
    for (size_t j = 0; j < i; ++j)
      if (pieces_[j].batch == int(j) && SameBatch(p.cmd, pieces_[j].cmd)) {
        p.batch = int(j);
        break;
      }
  }
  // Each piece sits one above the highest earlier piece it overlaps that
  // draws with another batch, level with those of its own.
  spans_.resize(n);
  Vec2 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < n; ++i) {
    spans_[i] = {pieces_[i].lo, pieces_[i].hi, 0, pieces_[i].batch};
    lo = glm::min(lo, pieces_[i].lo);
    hi = glm::max(hi, pieces_[i].hi);
  }
  const Vec2 extent = hi - lo;
  if (n <= 32 || !(extent.x > 0 && extent.y > 0 && extent.x < 1e7f && extent.y < 1e7f)) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < i; ++j)
        if (Overlaps(spans_[i], spans_[j])) Raise(spans_[i], spans_[j]);
  } else {
    if (memoCount_ == memos_.size()) memos_.emplace_back();
    OrderRun(memos_[memoCount_++], lo, hi);
  }
  for (size_t i = 0; i < n; ++i) pieces_[i].depth = spans_[i].depth;
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = uint32_t(i);
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const Piece &p = pieces_[a], &q = pieces_[b];
    if (p.depth != q.depth) return p.depth < q.depth;
    if (p.batch != q.batch) return p.batch < q.batch;
    return a < b;
  });
  for (uint32_t i : order_) {
    Piece& p = pieces_[i];
    Block& block = blocks_[p.block];
    if (block.placed < 0) {
      block.placed = int64_t(list.vertices.size());
      list.vertices.insert(list.vertices.end(), runVertices_.begin() + block.first,
                           runVertices_.begin() + block.first + block.count);
    }
    UIDrawCommand cmd = p.cmd;
    cmd.firstIndex = uint32_t(list.indices.size());
    cmd.indexCount = p.indexCount;
    for (uint32_t k = 0; k < p.indexCount; ++k)
      list.indices.push_back(uint32_t(block.placed) + runIndices_[p.firstIndex + k]);
    Push(list, cmd);
  }
  pieces_.clear();
  blocks_.clear();
  runVertices_.clear();
  runIndices_.clear();
}

void CanvasWalker::Emit(UIDrawList& list) {
  RectWalk rects;
  list.Clear();
  list.screenSize = ui_.screenSize();
  uint32_t graphics = 0;
  mergeable_ = false;
  memoCount_ = 0;
  for (const Entry* entry : ordered) {
    const Entry& e = *entry;
    if (e.kind == Entry::Kind::External) {
      if (!e.drawn) continue;
      // Particles and lines are quads and strips like graphics: they join the
      // run (their own sorting slot: no clip or mask of a canvas reaches
      // them), so that what shares their texture draws with them.
      DrawState state;
      if (e.drawable->Triangles(drawableVertices_, drawableIndices_, state)) {
        if (drawableIndices_.empty()) continue;
        UIDrawCommand cmd;
        cmd.texture = state.texture;
        cmd.material = state.material;
        cmd.blend = state.blend;
        if (!pieces_.empty() && !SameRunState(pieces_.back().cmd, cmd)) FlushRun(list);
        Piece piece;
        piece.cmd = cmd;
        piece.source = e.drawable;
        piece.block = uint32_t(blocks_.size());
        piece.firstIndex = uint32_t(runIndices_.size());
        piece.indexCount = uint32_t(drawableIndices_.size());
        piece.lo = Vec2(1e30f);
        piece.hi = Vec2(-1e30f);
        for (const Vertex& v : drawableVertices_) {
          piece.lo = glm::min(piece.lo, v.position);
          piece.hi = glm::max(piece.hi, v.position);
        }
        blocks_.push_back({uint32_t(runVertices_.size()), uint32_t(drawableVertices_.size()), -1});
        runVertices_.insert(runVertices_.end(), drawableVertices_.begin(), drawableVertices_.end());
        runIndices_.insert(runIndices_.end(), drawableIndices_.begin(), drawableIndices_.end());
        pieces_.push_back(piece);
        continue;
      }
      FlushRun(list);
      UIDrawCommand cmd;
      cmd.kind = UIDrawCommand::Kind::External;
      cmd.external = e.drawable;
      Push(list, cmd);
      continue;
    }
    if (!e.drawn) continue;
    Graphic* g = e.graphic;
    const VertexHelper& mesh = g->MeshInWalk(e.canvas, e.referencePixelsPerUnit, e.meshEffects);
    const Color tint = g->tint();
    const float alpha = e.alpha * tint.a;
    const bool stencilOp = e.kind != Entry::Kind::Graphic;
    if (!stencilOp && (alpha <= 0 || mesh.indices.empty())) continue;
    UIDrawCommand base;
    base.kind = e.kind == Entry::Kind::Graphic       ? UIDrawCommand::Kind::Mesh
                : e.kind == Entry::Kind::StencilPush ? UIDrawCommand::Kind::StencilPush
                                                     : UIDrawCommand::Kind::StencilPop;
    base.colorWrite = e.colorWrite;
    // A push tests the level outside the mask; a pop the level inside it.
    base.stencilRef = e.kind == Entry::Kind::StencilPop ? e.stencil + 1 : e.stencil;
    if (e.clip >= 0) {
      base.clipped = true;
      base.clip = clips[size_t(e.clip)].rect;
      base.clipSoftness = clips[size_t(e.clip)].softness;
    }
    if (e.soft >= 0) {
      base.softMasked = true;
      base.softMask = softs[size_t(e.soft)];
    }
    if (stencilOp || (!pieces_.empty() && !SameRunState(pieces_.back().cmd, base))) FlushRun(list);
    // Graphics wait in the run; a mask's own triangles go straight out.
    std::vector<Vertex>& out = stencilOp ? list.vertices : runVertices_;
    const uint32_t first = uint32_t(out.size());
    // Placed on the screen again only when something they depend on changed.
    Graphic::Placed& placed = g->placed_;
    if (placed.mesh != g->meshVersion_ || placed.world != e.world || placed.tint != tint || placed.alpha != alpha) {
      placed.mesh = g->meshVersion_;
      placed.world = e.world;
      placed.tint = tint;
      placed.alpha = alpha;
      placed.vertices.clear();
      Vec2 lo(1e30f), hi(-1e30f);
      bool visible = false;
      for (const MeshVertex& v : mesh.vertices) {
        Vec2 p = Vec2(e.world * Vec4(v.position, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        Color c = v.color * Color(tint.r, tint.g, tint.b, 1);
        c.a *= alpha;
        const uint32_t packed = Pack(c);
        visible = visible || (packed >> 24) != 0;
        placed.vertices.push_back({p, v.uv, packed, v.data});
      }
      placed.lo = lo;
      placed.hi = hi;
      placed.visible = visible;
    }
    const Vec2 lo = placed.lo, hi = placed.hi;
    // Wholly outside its clip, or wholly clear (colours are premultiplied
    // when drawn, so a clear vertex adds nothing): drawn by nobody, not sent.
    if (!stencilOp && (!placed.visible || (base.clipped && (hi.x < base.clip.x || hi.y < base.clip.y ||
                                                            lo.x > base.clip.xMax() || lo.y > base.clip.yMax()))))
      continue;
    out.insert(out.end(), placed.vertices.begin(), placed.vertices.end());
    ++graphics;
    if (!stencilOp) blocks_.push_back({first, uint32_t(out.size()) - first, -1});
    uint32_t part = 0;
    auto addRange = [&](uint32_t from, uint32_t count, Texture* texture, const Material& material) {
      UIDrawCommand cmd = base;
      cmd.texture = texture;
      cmd.material = material;
      if (stencilOp) {
        cmd.firstIndex = uint32_t(list.indices.size());
        cmd.indexCount = count;
        for (uint32_t k = 0; k < count; ++k) list.indices.push_back(first + mesh.indices[from + k]);
        Push(list, cmd);
        return;
      }
      Piece piece;
      piece.cmd = cmd;
      piece.source = g;
      piece.part = part++;
      piece.block = uint32_t(blocks_.size() - 1);
      piece.firstIndex = uint32_t(runIndices_.size());
      piece.indexCount = count;
      piece.lo = lo;
      piece.hi = hi;
      for (uint32_t k = 0; k < count; ++k) runIndices_.push_back(mesh.indices[from + k]);
      pieces_.push_back(piece);
    };
    const Material& material = g->material;
    if (mesh.parts.empty()) {
      addRange(0, uint32_t(mesh.indices.size()), g->mainTexture(), material);
    } else {
      for (const MeshPart& part : mesh.parts)
        if (part.indexCount) addRange(part.firstIndex, part.indexCount, part.texture, part.material);
    }
  }
  FlushRun(list);
  uint32_t batches = 0;
  for (auto& c : list.commands)
    if (c.kind == UIDrawCommand::Kind::Mesh) ++batches;
  ui_.stats.lastBatches = batches;
  ui_.stats.lastGraphics = graphics;
}

void UISystem::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
  RectWalk rects;
  // What the player saw, when the scene has not changed since the frame was
  // drawn; else the last hit's walk, or a new one (headless frames draw none).
  const CanvasWalker* walk = drawWalker_ && drawWalker_->HoldsForHits() ? drawWalker_.get() : nullptr;
  if (!walk) {
    if (!hitWalker_) hitWalker_ = std::make_unique<CanvasWalker>(*this);
    if (!hitWalker_->HoldsForHits()) {
      hitWalker_->Walk();
      ++stats.hitWalks;
    }
    walk = hitWalker_.get();
  }
  walk->Raycast(screen, engine_.paused(), out);
}

const UIDrawList& UISystem::BuildDrawList() {
  if (!drawWalker_) drawWalker_ = std::make_unique<CanvasWalker>(*this);
  RectWalk rects;
  drawWalker_->Walk();
  drawWalker_->Emit(*drawList_);
  ++stats.draws;
  return *drawList_;
}

}  // namespace Kivra
