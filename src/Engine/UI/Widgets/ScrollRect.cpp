/*
 * Moves content behind a view and keeps scrollbars and listeners in step with it. Drag, wheel and
 * scrollbar input moves the content as it arrives; LateUpdate then springs or coasts it when no
 * drag is on, or measures the drag's velocity, and raises one event if anything changed since the
 * last report. The arithmetic uses bounds cached in the view's local space, so UpdateBounds has to
 * run before it and again after the content moves.
 */
#include "Engine/UI/Widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(ScrollRect)

ScrollMotion::Settings ScrollRect::Motion() const {
  // The cast goes by number, so MovementType must keep the same order as Edge.
  return {ScrollMotion::Edge(movementType), horizontal, vertical, inertia, elasticity, decelerationRate};
}

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : rectTransform(); }

void ScrollRect::OnEnable() {
  // Makes the next LateUpdate with content report and refresh the scrollbars even if nothing has
  // moved.
  hasPrev_ = false;
  ListenToScrollbars();
}

// Follows the bars named now, so that one set after enabling is heard too.
void ScrollRect::ListenToScrollbars() {
  for (int a = 0; a < 2; ++a) {
    Ref<Scrollbar>& bar = a == 0 ? horizontalScrollbar : verticalScrollbar;
    Ref<Scrollbar>& heard = a == 0 ? listenedH_ : listenedV_;
    // LateUpdate calls this too, so an unchanged bar must leave here before a second handler is
    // added.
    if (bar.Raw() == heard.Raw()) continue;
    if (heard) heard->onValueChanged.RemoveAll(this);
    heard = bar;
    if (bar) bar->onValueChanged.Add(this, [this, a](float v) { OnScrollbar(a, v); });
    hasPrev_ = false;
  }
}

void ScrollRect::OnDisable() {
  if (listenedH_) listenedH_->onValueChanged.RemoveAll(this);
  if (listenedV_) listenedV_->onValueChanged.RemoveAll(this);
  listenedH_.Reset();
  listenedV_.Reset();
  // A drag cut off by disabling does not resume on enabling; it takes a new OnBeginDrag.
  dragging_ = false;
  velocity = {0, 0};
}

void ScrollRect::OnScrollbar(int axis, float value) {
  if (!writingScrollbars_) SetNormalizedPosition(value, axis);
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = View();
  if (!view) return;
  const Rect vr = view->rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  if (!content) {
    contentBounds_ = {};
    return;
  }
  Vec3 corners[4];
  content->GetWorldCorners(corners);
  // Starts inverted so that the first corner replaces both. It has to be lowest(), as min() for a
  // float is the smallest positive value.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (Vec3 c : corners) {
    // Measuring the corners in the view's space gives rotated or scaled content an upright box
    // there.
    Vec2 p = Vec2(view->node()->InverseTransformPoint(c));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  contentBounds_ = ScrollMotion::FillView({lo, hi}, viewBounds_, content->pivot());
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  return ScrollMotion::EdgeOffset(Motion(), viewBounds_, contentBounds_, delta);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  if (!content) return;
  // An axis that does not scroll keeps its present coordinate, whatever the caller worked out for
  // it.
  if (!horizontal) p.x = content->anchoredPosition().x;
  if (!vertical) p.y = content->anchoredPosition().y;
  if (p != content->anchoredPosition()) {
    content->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

float ScrollRect::horizontalNormalizedPosition() const {
  UpdateBounds();
  const float hidden = contentBounds_.size().x - viewBounds_.size().x;
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  if (hidden <= 0) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
  // A view from 0 to 100 over content from -50 to 250 hides 200, and 50 of that lies before the
  // view, giving 0.25.
  return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  UpdateBounds();
  const float hidden = contentBounds_.size().y - viewBounds_.size().y;
  if (hidden <= 0) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
  return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content) return;
  // Pending layout could still change the content's size, and the hidden length depends on it.
  if (auto* ui = UISystem::TryGet()) ui->UpdateLayout();
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The inverse of the getters: 0.25 of 200 hidden units puts the content's low edge at -50 for a
  // view starting at 0.
  const float contentMin = viewBounds_.min[axis] - value * hidden;
  Vec3 local = content->node()->localPosition();
  const float shift = contentMin - contentBounds_.min[axis];
  if (std::abs(shift) > 0.01f) {
    local[axis] += shift;
    content->node()->SetLocalPosition(local);
    // Without this, a fling in progress would carry the content on from the place just set.
    velocity[axis] = 0;
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& out) const {
  RectTransform* view = View();
  if (!view) return false;
  out = Vec2(view->node()->InverseTransformPoint(Vec3(screen, 0)));
  return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  if (!LocalCursor(data.position, cursorStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vec2 cursor;
  if (!LocalCursor(data.position, cursor)) return;
  UpdateBounds();
  // The target is counted from where the drag began, not from the last event, so the elastic
  // resistance does not build up and moving the cursor back retraces the same path.
  SetContentAnchoredPosition(ScrollMotion::DragPosition(
      Motion(), viewBounds_, contentBounds_, content->anchoredPosition(), contentStart_ + (cursor - cursorStart_)));
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // The wheel rolls the content the other way up the screen: up shows the top.
  const Vec2 delta = ScrollMotion::WheelDelta(Motion(), data.scrollDelta);
  Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only a clamped view is cut off here; an elastic one may overshoot and is sprung back by Coast
  // in LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  // OnScrollbar ignores values while this is set, so writing a bar cannot move the content in
  // turn. The local object's destructor clears it on every way out, exceptions included.
  writingScrollbars_ = true;
  struct Leave {
    bool& f;
    ~Leave() { f = false; }
  } leave{writingScrollbars_};
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = (a == 0 ? horizontalScrollbar : verticalScrollbar).Get();
    if (!bar) continue;
    const float c = contentBounds_.size()[a];
    // The handle shrinks while content is pulled past an end: a 100-unit view of 400 units gives
    // 0.25 at rest and 0.2 when pulled 20 too far.
    bar->size = c > 0 ? std::clamp((viewBounds_.size()[a] - std::abs(offset[a])) / c, 0.0f, 1.0f) : 1;
    bar->SetValueWithoutNotify(a == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition());
  }
}

void ScrollRect::LateUpdate() {
  ListenToScrollbars();
  if (!content) return;
  // Read the content only once it is laid out.
  UISystem::Get().UpdateLayout();
  UpdateBounds();
  const float dt = Clock::Current().unscaledDeltaTime();
  // Taken before this frame's motion; both the spring and the scrollbar size use this same
  // overshoot.
  const Vec2 offset = CalculateOffset({0, 0});
  Vec2 position = content->anchoredPosition();
  if (!dragging_ && ScrollMotion::Coast(Motion(), offset, position, velocity, dt)) {
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  // Needs the position from the last report, so it has to run before prevPosition_ is overwritten
  // below.
  if (dragging_) ScrollMotion::TrackDrag(Motion(), content->anchoredPosition() - prevPosition_, velocity, dt);
  if (!hasPrev_ || viewBounds_ != prevView_ || contentBounds_ != prevContent_ ||
      content->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    Own<ScrollRect> keep(this);
    onValueChanged.InvokeSafe("ScrollRect.onValueChanged", normalizedPosition());
    // Stored after the event, so content moved by a listener counts as already reported and does
    // not raise the event again next frame.
    prevView_ = viewBounds_;
    prevContent_ = contentBounds_;
    prevPosition_ = content->anchoredPosition();
    hasPrev_ = true;
  }
}

}  // namespace Kivra
