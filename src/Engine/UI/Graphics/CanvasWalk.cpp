/*
 * Walks the active nodes of the current scene depth first and flattens canvases, graphics, masks
 * and sorted drawables into one list in sorting order, which serves both drawing and hit tests.
 * Visit hands inherited state such as alpha, clip, mask and sorting group down by value and
 * appends entries to groups. Walk then sorts the groups and fills ordered with pointers into them,
 * so those pointers hold only until the next Walk. A walker with a slot also records subtrees it
 * visited, and Reuse copies their entries on the next screen walk while their inputs still match.
 * HoldsForHits tells whether an earlier walk can still answer a hit.
 */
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
#include "Engine/UI/Graphics/CanvasWalk.Internal.h"
#include "Engine/UI/Graphics/ComponentRoles.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

using ui_walk::RectWalk;

// Read once, at static initialisation. Unset, empty or starting with 0 means off, so "1" turns the
// check on and "0" leaves it off.
bool CanvasWalker::checkKept = [] {
  const char* v = std::getenv("KIVRA_CHECK_WALK");
  return v && *v && *v != '0';
}();

namespace {
// Which of Node's walk slots are taken.
bool g_slotTaken[Node::kWalkSlots] = {};

// What a kept subtree may not hold: each makes a sorting group, a clip or a
// mask of its own, or reads what the kept subtree's inputs do not cover. Its
// canvas groups and sorted drawables are compared with what it read.
constexpr uint16_t kRolesNotKept = kRoleCanvas | kRoleMask | kRoleRectMask | kRoleSoftMask | kRoleRaycaster;

// Translation, rotation and scale, composed directly: the same matrix as
// their product.
Mat4 LocalMatrix(const Node* n) {
  Mat4 m = glm::mat4_cast(n->localRotation());
  const Vec3 s = n->localScale();
  // Scaling the rotation's columns applies scale before rotation, and the position is added last:
  // with no rotation, scale 2 and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(n->localPosition(), 1);
  return m;
}

// Axis-aligned box around the four transformed corners, so a rotated rectangle grows: a 2 by 2
// square turned by 45 degrees about z gives a box about 2.83 wide. There is no divide by w, so the
// result holds for affine matrices only.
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
  // Rectangles that do not overlap give a size of zero, never a negative one: spans 0 to 10 and 20
  // to 30 give x = 20 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inclusive(Rect r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax(); }

}  // namespace

// Slots are shared by all walkers in the program, since each node has just kWalkSlots of them. A
// walker that asks for none, or finds none free, visits every node on each walk.
CanvasWalker::CanvasWalker(UISystem& ui, bool keepsSubtrees) : ui_(ui) {
  if (!keepsSubtrees) return;
  for (int i = 0; i < Node::kWalkSlots; ++i)
    if (!g_slotTaken[i]) {
      g_slotTaken[i] = true;
      slot_ = i;
      break;
    }
}

CanvasWalker::~CanvasWalker() {
  // Nodes keep the indices this walker wrote into the slot. The next owner can meet them, which is
  // why Reuse checks the index range and the recorded node before it believes one.
  if (slot_ >= 0) g_slotTaken[slot_] = false;
}

bool CanvasWalker::LocalPoint(const Mat4& world, Vec2 screen, Vec2& local) {
  // Cast a ray along z through the point into the node's plane z = 0.
  const Mat4 inv = glm::inverse(world);
  const Vec4 o = inv * Vec4(screen, 0, 1);
  const Vec4 d = inv * Vec4(0, 0, 1, 0);
  // The plane is seen edge-on, for example after a turn of 90 degrees about y, so the ray has no
  // single crossing point. local is then left unwritten.
  if (std::abs(d.z) < 1e-6f) return false;
  const float t = -o.z / d.z;
  local = Vec2(o.x + d.x * t, o.y + d.y * t);
  return true;
}

// A camera decides by its own layer test; the screen pass leaves out just the hidden UI layer.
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

// Stores the values the walk used, so that HoldsForHits can compare them with the canvas later.
// The sorting layer is kept as its index, so a change in what the name resolves to is noticed too.
void CanvasWalker::Read(const Canvas* canvas) {
  readCanvases_.push_back({canvas, canvas->filmingCamera(), ui_.SortingLayerIndex(canvas->sortingLayerName),
                           canvas->sortingOrder, uint8_t(canvas->renderMode), canvas->overrideSorting});
}

// Compares only what Raycast depends on. Group alpha and mask softness are left out because no hit
// test reads them, so a fade alone does not force a new walk here.
bool CanvasWalker::HoldsForHits() const {
  // Only a screen walk stores Now() in walked_. This test comes first because the loops below
  // follow raw pointers recorded during the walk, and they should be followed only while the
  // clocks still match.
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
  // Cleared up front and set again only at the end of a screen walk, so a camera walk never passes
  // for one that can answer hits.
  walked_ = {};
  readCanvases_.clear();
  readRectMasks_.clear();
  readSoftMasks_.clear();
  ordered.clear();
  clips.clear();
  masks.clear();
  softs.clear();
  // Groups keep their entries' storage from the walk before; the last
  // walk's stay while its kept subtrees are copied from them.
  reusing_ = slot_ >= 0 && !camera && lastWasScreen_;
  if (slot_ >= 0) {
    // The last walk's tables move aside for Reuse to read, and the ones from the walk before that
    // become this walk's, with their storage. All four must be swapped together, as a Kept record
    // holds index ranges into the others.
    std::swap(groups_, lastGroups_);
    std::swap(kept_, lastKept_);
    std::swap(readGroups_, lastReadGroups_);
    std::swap(drawn_, lastDrawn_);
    kept_.clear();
    drawn_.clear();
  }
  // Outside the branch above because a walker without a slot records its groups as well, for
  // HoldsForHits.
  readGroups_.clear();
  for (Group& g : groups_) g.entries.clear();
  groupCount_ = 0;
  keptNow_ = 0;
  // Taken before the first visit, so a change made during this walk counts as later than it and
  // Reuse turns that subtree down next time.
  walkClock_ = SceneClocks::WalkBegun();
  RectWalk rects;
  // Walks a copy, so the loop does not depend on the scene's own list of roots staying put.
  roots_.assign(Scene::Current().roots().begin(), Scene::Current().roots().end());
  for (auto& r : roots_) Visit(r.Get(), Mat4(1), Rect{}, State{});
  roots_.clear();
  lastWalkClock_ = walkClock_;
  lastWasScreen_ = !camera;
  // By sorting key, then in the order they were met (no buffer, unlike a stable sort).
  groupOrder_.resize(groupCount_);
  for (size_t i = 0; i < groupCount_; ++i) groupOrder_[i] = uint32_t(i);
  // Comparing the indices last keeps ties in the order met: groups 0, 1 and 2 with orders 5, 0 and
  // 5 in one layer come out as 1, 0, 2. Pointers into entries are taken only after this, when no
  // vector will grow any more.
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
  ui_.stats.subtreesKept += keptNow_;
  if (checkKept && keptNow_ > 0) CheckKept();
}

// Copies the subtree's part of the last walk instead of visiting it. All tests come before the
// first write, so a refusal leaves nothing half copied and Visit can go on as usual.
bool CanvasWalker::Reuse(Node* n, const Mat4& parentWorld, const Rect& parentRect, const State& st) {
  if (!reusing_ || n->subtreeChanged() >= lastWalkClock_) return false;
  const uint32_t at = n->walkSlot(slot_);
  if (at >= lastKept_.size()) return false;
  const Kept& k = lastKept_[at];
  // The node test catches old indices: nodes inside a copied subtree are not visited, so their
  // slots still point into an earlier table. Equal state also means that the clip, mask and soft
  // mask indices in the copied entries still fit, since a kept subtree adds none of its own.
  if (k.node != n || k.st != st || k.parentWorld != parentWorld || k.parentRect != parentRect) return false;
  for (uint32_t i = k.groupsFirst; i < k.groupsFirst + k.groupsCount; ++i) {
    const GroupRead& r = lastReadGroups_[i];
    if (r.alpha != r.group->alpha || r.blocks != r.group->blocksRaycasts ||
        r.ignoreParents != r.group->ignoreParentGroups)
      return false;
  }
  // Sorted drawables have groups of their own, so a new layer or order would move them in the
  // list; either one forces a real visit.
  for (uint32_t i = k.drawablesFirst; i < k.drawablesFirst + k.drawablesCount; ++i) {
    const DrawnSlot& d = lastDrawn_[i];
    if (d.order != d.entry.drawable->sortingOrder() ||
        d.layer != ui_.SortingLayerIndex(d.entry.drawable->sortingLayerName()))
      return false;
  }
  // The counts carry over, but each start is rewritten for this walk's tables, so that the next
  // walk can copy from the new record.
  Kept now = k;
  now.drawablesFirst = uint32_t(drawn_.size());
  // Groups are added in the order of the first visit, which keeps ties between equal layers and
  // orders as a fresh walk would settle them.
  for (uint32_t i = k.drawablesFirst; i < k.drawablesFirst + k.drawablesCount; ++i) {
    const DrawnSlot& d = lastDrawn_[i];
    groups_[size_t(AddGroup(d.layer, d.order))].entries.push_back(d.entry);
    drawn_.push_back(d);
  }
  now.groupsFirst = uint32_t(readGroups_.size());
  readGroups_.insert(readGroups_.end(), lastReadGroups_.begin() + k.groupsFirst,
                     lastReadGroups_.begin() + k.groupsFirst + k.groupsCount);
  if (st.group >= 0) {
    const std::vector<Entry>& from = lastGroups_[size_t(st.group)].entries;
    std::vector<Entry>& to = groups_[size_t(st.group)].entries;
    // The range may start elsewhere now: a record with first 12 and count 5, copied into a group
    // that holds 9 entries, gets first 9 and fills 9 to 13. Only that range is marked as settled.
    now.first = uint32_t(to.size());
    to.insert(to.end(), from.begin() + k.first, from.begin() + k.first + k.count);
    for (size_t i = now.first; i < to.size(); ++i) to[i].settled = true;
  }
  n->SetWalkSlot(slot_, uint32_t(kept_.size()));
  kept_.push_back(now);
  ++keptNow_;
  return true;
}

void CanvasWalker::CheckKept() const {
  // A new walker has an empty lastKept_, so its Reuse always refuses. It therefore visits
  // everything, keeps its own keptNow_ at 0 and does not start another check.
  CanvasWalker fresh(ui_);
  fresh.Walk(camera_);
  bool same = fresh.ordered.size() == ordered.size() && fresh.readGroups_.size() == readGroups_.size() &&
              fresh.clips.size() == clips.size() && fresh.masks.size() == masks.size() &&
              fresh.softs.size() == softs.size();
  // The sizes were compared first, so the same index is valid in both lists.
  for (size_t i = 0; same && i < ordered.size(); ++i) same = Same(*ordered[i], *fresh.ordered[i]);
  if (same) return;
  std::fprintf(stderr, "canvas walk: a kept subtree differs from a fresh walk (%zu entries against %zu)\n",
               ordered.size(), fresh.ordered.size());
  std::abort();
}

// Each call opens a group of its own, even for a layer and order already in use. It may move
// groups_, so callers hold on to the returned index and not to a reference to a group.
int CanvasWalker::AddGroup(int layer, int order) {
  if (groupCount_ == groups_.size()) groups_.emplace_back();
  Group& g = groups_[groupCount_];
  g.layer = layer;
  g.order = order;
  return int(groupCount_++);
}

// Returns whether an ancestor may keep a subtree that holds this node. An inactive or dead node
// adds nothing and so does not stand in the way.
bool CanvasWalker::Visit(Node* n, const Mat4& parentWorld, const Rect& parentRect, State st) {
  // The node's own flag first: most skipped nodes are inactive, and their
  // life record lies elsewhere in memory.
  if (!n->activeInHierarchy() || !n->IsAlive()) return true;
  if (Reuse(n, parentWorld, parentRect, st)) return true;
  // Reuse compares against what the parent passes in, so the state must be saved before this
  // node's canvas, groups and masks change it.
  const State given = st;
  const uint32_t first = st.group >= 0 ? uint32_t(groups_[size_t(st.group)].entries.size()) : 0;
  const uint32_t groupsFirst = uint32_t(readGroups_.size());
  const uint32_t drawnFirst = uint32_t(drawn_.size());
  bool keepable = true;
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
    // Decided before the enabled test below, so even a disabled mask or canvas prevents keeping.
    keepable = keepable && !(roles & kRolesNotKept);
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
    // Not part of the chain above: a component with one of those roles can be a sorted drawable as
    // well. Of several graphics on a node the first counts, while for canvases and masks the last
    // one does.
    if (roles & kRoleSortedDrawable) drawables.push_back(dynamic_cast<SortedDrawable*>(comp));
  }
  Mat4 world = parentWorld * LocalMatrix(n);
  if (canvas) {
    // Recorded even if the canvas is skipped just below, because a change of its filming camera
    // could bring it into this pass.
    Read(canvas);
    const bool root = st.canvas == nullptr;
    // A root canvas draws in one pass only: its camera's, or the screen's.
    if (root && canvas->filmingCamera() != camera_) return false;
    if (root) st.referencePixelsPerUnit = canvas->referencePixelsPerUnit();
    // A screen-space root fills the screen (or its camera's view) wherever its node hangs.
    if (root && canvas->renderMode != Canvas::RenderMode::WorldSpace)
      world = camera_ ? camera_->ScreenToView(ui_.screenSize()) * LocalMatrix(n) : LocalMatrix(n);
    // A nested canvas without its own sorting goes on filling the group above it, and the clips
    // and masks from there still apply.
    if (root || canvas->overrideSorting) {
      st.group = AddGroup(ui_.SortingLayerIndex(canvas->sortingLayerName), canvas->sortingOrder);
      // Its own sorting slot: the masks of the canvas above do not reach it.
      st.clip = -1;
      st.mask = -1;
      st.stencil = 0;
      st.soft = -1;
    }
    st.canvas = canvas;
    // Replaced even by null: graphics under a nested canvas that has no raycaster are not hit,
    // whatever the canvas above has.
    st.raycaster = raycaster;
  }
  for (CanvasGroup* g : groups) {
    readGroups_.push_back({g, g->blocksRaycasts, g->ignoreParentGroups, g->alpha});
    // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25, but 0.5 if the inner one ignores
    // its parents. Several groups on one node are applied in component order.
    st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : st.blocks && g->blocksRaycasts;
  }
  // A camera films only what lies in its canvases.
  if (camera_ && !st.canvas) drawables.clear();
  for (SortedDrawable* d : drawables) {
    const int layer = ui_.SortingLayerIndex(d->sortingLayerName()), order = d->sortingOrder();
    Entry e;
    e.kind = Entry::Kind::External;
    e.drawable = d;
    e.world = world;
    e.drawn = Shows(n);
    groups_[size_t(AddGroup(layer, order))].entries.push_back(e);
    // Remembered in order of visit, because these entries lie in separate groups and not in the
    // range that a Kept record covers in st.group.
    if (slot_ >= 0) drawn_.push_back({layer, order, e});
  }
  bool pushed = false;
  Entry self;
  // From here on self holds the state as it is for this node. Later changes to st reach the
  // children only.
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
    self.rect = n->rectTransform();
    if (graphic && graphic->isActiveAndEnabled()) {
      self.graphic = graphic;
      if (mask && mask->isActiveAndEnabled()) {
        self.kind = Entry::Kind::StencilPush;
        self.colorWrite = mask->showMaskGraphic;
        // The push goes in before the children and carries the outer stencil depth. For a mask at
        // depth 0 the push has 0, its children have 1, and those of a mask nested in it have 2.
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
          // Corner order is around the rectangle: for x = 0, y = 0, width 10 and height 5 it is
          // (0, 0), (0, 5), (10, 5), (10, 0).
          const Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
          for (int i = 0; i < 4; ++i) sm.corners[i] = Vec2(world * Vec4(pts[i], 0, 1));
        }
        softs.push_back(sm);
        st.soft = int(softs.size()) - 1;
        // Soft masks join the same parent chain as stencil masks, so Inside also tests their
        // rectangles. The stencil depth stays as it was.
        masks.push_back({graphic, world, st.mask});
        st.mask = int(masks.size()) - 1;
      } else {
        groups_[size_t(st.group)].entries.push_back(self);
      }
    }
    // self took its clip earlier, so this one limits the children and not the node's own graphic.
    if (rectMask && rectMask->isActiveAndEnabled() && n->rectTransform()) {
      readRectMasks_.push_back({rectMask, rectMask->padding});
      Rect r = n->rectTransform()->rect();
      const Vec4 p = rectMask->padding;
      // Padding x and y move the lower edges, z and w the upper ones: 100 by 50 at the origin with
      // padding (5, 2, 10, 3) becomes x = 5, y = 2, width 85, height 45.
      r = {r.x + p.x, r.y + p.y, r.width - p.x - p.z, r.height - p.y - p.w};
      Rect b = Bounds(world, r);
      // Cutting with the outer clip here means that each entry needs just one clip index, and
      // Inside has no chain of clips to follow.
      if (st.clip >= 0) b = Intersect(b, clips[size_t(st.clip)].rect);
      Vec2 soft = rectMask->softness;
      if (st.clip >= 0) soft = glm::max(soft, clips[size_t(st.clip)].softness);
      clips.push_back({b, soft});
      st.clip = int(clips.size()) - 1;
    }
  }
  const size_t children = n->childCount();
  if (children > 0) {
    const Rect rect = n->rectTransform() ? n->rectTransform()->rect() : Rect{};
    // Visit stands before keepable in the condition, because the other way round one child that
    // cannot be kept would stop the visits to those after it.
    for (size_t i = 0; i < children; ++i)
      if (n->childActiveSelf(i)) keepable = Visit(n->child(i), world, rect, st) && keepable;
  }
  if (pushed) {
    // Same entry as the push with only the kind changed, so it closes at the depth the push
    // opened, and it comes after all that the children added.
    self.kind = Entry::Kind::StencilPop;
    groups_[size_t(self.canvas ? st.group : 0)].entries.push_back(self);
  }
  // Leaves are not kept: their own visit costs about what a look-up would.
  if (keepable && slot_ >= 0 && children > 0) {
    // The range is unbroken: only a canvas switches the sorting group, and a subtree with a canvas
    // is not keepable.
    const uint32_t last = st.group >= 0 ? uint32_t(groups_[size_t(st.group)].entries.size()) : 0;
    n->SetWalkSlot(slot_, uint32_t(kept_.size()));
    kept_.push_back({n, parentWorld, parentRect, given, first, last - first, groupsFirst,
                     uint32_t(readGroups_.size()) - groupsFirst, drawnFirst, uint32_t(drawn_.size()) - drawnFirst});
  }
  return keepable;
}

// Needs an entry with a graphic. The cheap tests come first, and local is meaningful only if the
// result is true.
bool CanvasWalker::Inside(const Entry& e, Vec2 screen, Vec2& local) const {
  if (e.clip >= 0 && !Inclusive(clips[size_t(e.clip)].rect, screen)) return false;
  if (!e.rect) return false;
  Rect r = e.rect->rect();
  const Vec4 pad = e.graphic->raycastPadding;
  r = {r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w};
  // Most graphics lie well away from the point: the screen bounds of their
  // area, with a margin for rounding, turn them away before the inverse.
  const Mat4& w = e.world;
  // Bounds does not divide by w, so the shortcut is used only if w stays 1 for points at z = 0.
  // Other matrices go straight to the exact test.
  if (w[0][3] == 0 && w[1][3] == 0 && w[3][3] == 1) {
    const Rect b = Bounds(w, r);
    // For a box at (100, 200) of size 300 by 50 the margin is 0.01 + 0.0001 * 650 = 0.075.
    const float margin = 0.01f + 1e-4f * (std::abs(b.x) + std::abs(b.y) + b.width + b.height);
    if (screen.x < b.x - margin || screen.y < b.y - margin || screen.x > b.xMax() + margin ||
        screen.y > b.yMax() + margin)
      return false;
  }
  // The point must lie in the rectangle of every mask up the chain, each tested in its own plane.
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
  // Backwards, so the hit drawn last, on top, comes first in out.
  for (size_t i = ordered.size(); i-- > 0;) {
    const Entry& e = *ordered[i];
    // External entries have no graphic to test, and a pop repeats the graphic of its push, which
    // would report the same mask twice.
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

void UISystem::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
  RectWalk rects;
  // What the player saw, when the scene has not changed since the frame was
  // drawn; else the last hit's walk, or a new one (headless frames draw none).
  const CanvasWalker* walk = drawWalker_ && drawWalker_->HoldsForHits() ? drawWalker_.get() : nullptr;
  if (!walk) {
    if (!hitWalker_) hitWalker_ = std::make_unique<CanvasWalker>(*this, true);
    if (!hitWalker_->HoldsForHits()) {
      hitWalker_->Walk();
      ++stats.hitWalks;
    }
    walk = hitWalker_.get();
  }
  walk->Raycast(screen, engine_.paused(), out);
}

const UIDrawList& UISystem::BuildDrawList() {
  if (!drawWalker_) drawWalker_ = std::make_unique<CanvasWalker>(*this, true);
  // Opened before Walk so that Walk's own scope only nests in it, and Emit still runs under the
  // same stamp.
  RectWalk rects;
  drawWalker_->Walk();
  drawWalker_->Emit(*drawList_);
  ++stats.draws;
  return *drawList_;
}

}  // namespace Kivra
