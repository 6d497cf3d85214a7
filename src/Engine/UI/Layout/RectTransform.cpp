/*
 * Computes a node's rectangle on demand from the parent's rectangle and five fields of its own,
 * and writes the resulting local position to the node. Setters only store a value and mark the
 * scene changed; Sync does the work, and the rectangle queries call it first. Sync settles the
 * parent before the child and uses a walk stamp, a scene clock and version numbers to leave early.
 * A position written straight to the node is taken back into the anchored position instead of
 * being overwritten.
 */
#include "Engine/UI/Layout/RectTransform.h"

#include "Engine/Scene/Node.h"
#include "Engine/Scene/SceneClocks.h"

namespace Kivra {

extern void (*g_rectTransformSync)(RectTransform*);

namespace {
// One counter serves all rectangles, so two of them never share a nonzero version. A node moved to
// another parent therefore sees a different parent version even if both parents changed equally
// often.
uint64_t g_versionClock = 0;
// Raised before a walk starts, so the first walk has stamp 1 and a new component's stamp of 0
// cannot match it.
uint64_t g_walkStamp = 0;
bool g_inWalk = false;

// Initialised for its side effect: running the lambda installs the hook through which code
// elsewhere can settle a rectangle.
const bool kHookInstalled = [] {
  g_rectTransformSync = [](RectTransform* rt) { rt->Sync(); };
  return true;
}();

// The weight is a Vec2, so x and y are blended separately.
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }
}  // namespace

// The flag is not a count: an EndRectWalk inside a nested walk ends the shortcut for the outer one
// too.
void detail::BeginRectWalk() {
  ++g_walkStamp;
  g_inWalk = true;
}
void detail::EndRectWalk() { g_inWalk = false; }

KIVRA_REGISTER_COMPONENT(RectTransform)

const FieldTable& RectTransform::KivraFields() {
  // Templates and clips find the fields by these strings, so a member can be renamed freely but
  // its string cannot.
  static const FieldTable table(
      &Component::KivraFields(),
      {KIVRA_FIELD_AS(RectTransform, anchorMin_, "anchorMin"), KIVRA_FIELD_AS(RectTransform, anchorMax_, "anchorMax"),
       KIVRA_FIELD_AS(RectTransform, pivot_, "pivot"),
       KIVRA_FIELD_AS(RectTransform, anchoredPosition_, "anchoredPosition"),
       KIVRA_FIELD_AS(RectTransform, sizeDelta_, "sizeDelta")});
  return table;
}

// An equal value returns early and leaves the clock still, so setting the same value each frame
// costs no recomputation. Nothing is computed here; the next Sync does that.
void RectTransform::Write(Vec2& field, Vec2 v) {
  if (field == v) return;
  field = v;
  SceneClocks::RectsChanged();
  if (Node* n = node()) n->MarkSubtreeChanged();
}

// Writes through the field table bypass Write and its comparison, so they count as a change even
// when the values are equal.
void RectTransform::FieldsWritten() {
  SceneClocks::RectsChanged();
  if (Node* n = node()) n->MarkSubtreeChanged();
}

void RectTransform::OnFieldsLoaded() { Attach(); }

void RectTransform::Attach() {
  (void)kHookInstalled;
  Node* n = node();
  // The first rectangle on a node keeps the slot; a later one does not replace it.
  if (n && !n->rect_) n->rect_ = this;
  SceneClocks::RectsChanged();
  if (n) n->MarkSubtreeChanged();
  // A baseline, so that later writes to either side are told apart.
  Sync();
}

void RectTransform::OnDestroyed() {
  Component::OnDestroyed();
  // Clears the slot only if this component holds it, so destroying a second one leaves the first
  // in place.
  if (Node* n = node(); n && n->rect_ == this) n->rect_ = nullptr;
  SceneClocks::RectsChanged();
  if (Node* n = node()) n->MarkSubtreeChanged();
}

// Looks at the direct parent only. A plain node in between gives null, and the child is then
// placed against an empty rectangle at the origin.
RectTransform* RectTransform::parentRect() const {
  Node* n = node();
  return n && n->parent() ? n->parent()->rect_ : nullptr;
}

void RectTransform::Sync() const {
  Node* n = node();
  if (!n) return;
  if (g_inWalk && syncStamp_ == g_walkStamp) return;
  const Vec3 local = n->localPosition_;
  const Inputs now = CurrentInputs();
  // Nothing a rectangle is computed from has changed anywhere since this one
  // was found up to date, nobody placed its node and its own fields are as
  // they were (a field table may have written them): it still is.
  const uint64_t clock = SceneClocks::Rects();
  if (computed_ && clockSeen_ == clock && Vec2(local) == written_ && now == seen_) {
    syncStamp_ = g_walkStamp;
    return;
  }
  Rect parent{};
  uint64_t parentVersion = 0;
  // The parent is settled first, which recurses up the chain, so its rectangle and version are
  // current when read.
  if (RectTransform* p = parentRect()) {
    p->Sync();
    parent = p->rect_;
    parentVersion = p->version_;
  }
  // Compares x and y with what was last written here; a change of z alone is not a placement.
  const bool movedElsewhere = computed_ && Vec2(local) != written_;
  // The clock moves for a change to any rectangle. If neither this one's inputs nor its parent's
  // version moved, noting the new clock is enough.
  if (computed_ && now == seen_ && parentVersion == parentVersionSeen_ && !movedElsewhere) {
    syncStamp_ = g_walkStamp;
    clockSeen_ = clock;
    return;
  }
  auto* self = const_cast<RectTransform*>(this);
  const Vec2 parentMin{parent.x, parent.y};
  const Vec2 parentSize{parent.width, parent.height};
  // The pivot picks the point between the anchors. With a parent from -200 to 200, anchors 0 and 1
  // and a pivot of 0.25, it is -200 + 400 * 0.25 = -100.
  const Vec2 anchorRef = parentMin + parentSize * Lerp(anchorMin_, anchorMax_, pivot_);
  // Someone placed the node directly (a tween of its position, a re-parent):
  // that placement wins unless the anchored position was also set since.
  if (movedElsewhere && anchoredPosition_ == seen_.anchoredPosition) self->anchoredPosition_ = Vec2(local) - anchorRef;
  // In the same example a sizeDelta of -20 gives 400 * 1 - 20 = 380, and the rectangle starts at
  // -0.25 * 380 = -95 from the pivot.
  const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  const Vec2 pos = anchorRef + anchoredPosition_;
  bool changed = !computed_ || r != rect_;
  if (Vec2(local) != pos) {
    n->localPosition_ = Vec3(pos, local.z);
    n->MarkTransformDirty();
    changed = true;
  }
  rect_ = r;
  written_ = pos;
  // Read again, not copied from `now`, because the anchored position may have been adopted from
  // the node above.
  seen_ = CurrentInputs();
  parentVersionSeen_ = parentVersion;
  computed_ = true;
  syncStamp_ = g_walkStamp;
  clockSeen_ = clock;
  if (!changed) return;
  version_ = ++g_versionClock;
  // A change that came from the parent alone reaches the walks here.
  n->MarkSubtreeChanged();
}

// Each write makes the position differ from written_, which is how the following Sync notices x or
// y and adopts it. Channels index a Vec3, so they must be 0 to 2.
void RectTransform::SetLocalPositionChannels(const int* channels, const float* values, int count) {
  Node* n = node();
  if (!n) return;
  for (int i = 0; i < count; ++i) {
    Sync();
    if (n->localPosition_[channels[i]] == values[i]) continue;
    n->localPosition_[channels[i]] = values[i];
    n->MarkTransformDirty();
  }
  Sync();
}

Rect RectTransform::rect() const {
  Sync();
  return rect_;
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

uint64_t RectTransform::layoutVersion() const {
  Sync();
  return version_;
}

namespace {
struct AnchorBox {
  Vec2 min, max;
};
// Without a parent rectangle both corners fall on the origin.
AnchorBox AnchorRect(const RectTransform& rt) {
  Rect parent{};
  if (RectTransform* p = rt.parentRect()) parent = p->rect();
  Vec2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
  return {pmin + psize * rt.anchorMin(), pmin + psize * rt.anchorMax()};
}
}  // namespace

Vec2 RectTransform::offsetMin() const {
  Rect r = rect();
  Vec2 pos = Vec2(node()->localPosition());
  return pos + Vec2(r.x, r.y) - AnchorRect(*this).min;
}

Vec2 RectTransform::offsetMax() const {
  Rect r = rect();
  Vec2 pos = Vec2(node()->localPosition());
  return pos + Vec2(r.xMax(), r.yMax()) - AnchorRect(*this).max;
}

// Moves the lower left edges and keeps the upper right ones. With size 100, pivot 0.5 and position
// 0, setting -30 gives an offset of 20, size 80 and position 10, so the edges are -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  SetSizeDelta(sizeDelta_ - offset);
  SetAnchoredPosition(anchoredPosition_ + offset * (Vec2(1) - pivot_));
}

// The mirror case: from the same start, setting 70 gives size 120 and position 10, so the lower
// edge stays at -50.
void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_));
  SetSizeDelta(sizeDelta_ + offset);
  SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  float parentSize = 0;
  if (RectTransform* p = parentRect()) parentSize = i == 0 ? p->rect().width : p->rect().height;
  Vec2 s = sizeDelta_;
  // Removes the share the anchors already give: for 300 in a 400 wide parent with anchors 0 and 1,
  // the delta is -100.
  s[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(s);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vec2 lo = anchorMin_, hi = anchorMax_, s = sizeDelta_, at = anchoredPosition_;
  lo[i] = anchor;
  hi[i] = anchor;
  s[i] = size;
  // The position is that of the pivot, not the edge. With inset 10, size 50 and pivot 0.5 it is 35
  // from the left edge, or -35 from the right.
  at[i] = end ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
  SetAnchors(lo, hi);
  SetSizeDelta(s);
  SetAnchoredPosition(at);
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  GetLocalCorners(out);
  // Read after GetLocalCorners has settled the rectangle, so the matrix reflects the settled
  // position.
  const Mat4& m = node()->localToWorld();
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1));
}

}  // namespace Kivra
