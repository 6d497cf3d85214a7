/*
 * Turns pointer positions into values and values into anchors, for the slider and the scroll bar
 * alike. Input goes through Set, which limits the value, redraws and, when asked, raises the
 * change event. Both redraw by moving anchors along one axis of the parent rectangle, so no pixel
 * sizes are stored. The value fields are public, so Update compares them with the last drawn copy
 * and redraws when they were written directly; that path raises no event.
 */
#include "Engine/UI/Widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Slider)
KIVRA_REGISTER_COMPONENT(Scrollbar)

namespace {
int AxisOf(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1; }
bool Reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

// Where a screen point falls along an axis of a rectangle, 0 at its start.
bool Fraction(const RectTransform* area, Vec2 screen, int axis, float& out) {
  // A missing or zero-length area returns false with out untouched, which also keeps the division
  // below from dividing by zero.
  if (!area) return false;
  const Rect r = area->rect();
  const float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return false;
  const Vec3 local = area->node()->InverseTransformPoint(Vec3(screen, 0));
  // The rectangle's start need not be at the local origin, so it is subtracted first: with x -100,
  // width 200 and a local point at 50, the result is 0.75. Points outside give results below 0 or
  // above 1; the caller clamps.
  out = ((axis == 0 ? local.x - r.x : local.y - r.y)) / length;
  return true;
}

void SetAlong(RectTransform* rt, int axis, float min, float max) {
  Vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
  lo[axis] = min;
  hi[axis] = max;
  rt->SetAnchors(lo, hi);
}
}  // namespace

float Slider::Clamp(float v) const {
  // std::clamp needs its low bound first, so the ends are sorted; this lets minValue lie above
  // maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  // The second test matters when value was written directly and not drawn yet: Set with that same
  // number still redraws and notifies.
  if (v == value && shown_ == value) return;
  value = v;
  UpdateVisuals();
  if (notify) onValueChanged.InvokeSafe("Slider.onValueChanged", v);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  if (value != shown_) {
    value = Clamp(value);
    UpdateVisuals();
  }
}

void Slider::UpdateVisuals() {
  shown_ = value;
  const int axis = AxisOf(direction);
  const float n = normalizedValue();
  const bool rev = Reversed(direction);
  if (RectTransform* fill = fillRect.Get()) {
    // Both axes are stretched to the full parent first, so nothing stays behind on the other axis
    // when direction changes.
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    if (rev)
      SetAlong(fill, axis, 1 - n, 1);
    else
      SetAlong(fill, axis, 0, n);
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->SetAnchorMin({0, 0});
    handle->SetAnchorMax({1, 1});
    const float at = rev ? 1 - n : n;
    SetAlong(handle, axis, at, at);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The handle's parent is the track when there is a handle, otherwise the fill's parent. With
  // neither, Fraction fails and the drag does nothing.
  RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
  float f = 0;
  if (!Fraction(area, data.position, AxisOf(direction), f)) return;
  f = std::clamp(f, 0.0f, 1.0f);
  SetNormalizedValue(Reversed(direction) ? 1 - f : f);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateDrag(data);
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Snaps to evenly spaced stops, ends included: with 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
  // One step would divide by zero, so it counts as no steps.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  if (v == value && shownValue_ == value) return;
  value = v;
  UpdateVisuals();
  if (notify) onValueChanged.InvokeSafe("Scrollbar.onValueChanged", v);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Update() {
  Selectable::Update();
  if (value != shownValue_ || size != shownSize_) UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  size = std::clamp(size, 0.0f, 1.0f);
  shownValue_ = value;
  shownSize_ = size;
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  const int axis = AxisOf(direction);
  // The handle's start only travels the part of the track it doesn't cover. Value 0.25 with size
  // 0.2 starts at 0.2 and spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  const float start = std::clamp(value, 0.0f, 1.0f) * (1 - size);
  handle->SetAnchorMin({0, 0});
  handle->SetAnchorMax({1, 1});
  if (Reversed(direction))
    SetAlong(handle, axis, 1 - start - size, 1 - start);
  else
    SetAlong(handle, axis, start, start + size);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  // Cleared before the early return so that an offset from an earlier drag can't carry over.
  grabOffset_ = {0, 0};
  RectTransform* handle = handleRect.Get();
  if (!handle || !IsInteractable()) return;
  // Keep the spot of the handle that was grabbed under the finger.
  const Vec3 local = handle->node()->InverseTransformPoint(Vec3(data.pressPosition, 0));
  const Rect r = handle->rect();
  grabOffset_ = Vec2(local) - Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

void Scrollbar::OnDrag(PointerEventData& data) {
  RectTransform* handle = handleRect.Get();
  if (!handle || !IsInteractable()) return;
  RectTransform* area = handle->parentRect();
  if (!area) return;
  const int axis = AxisOf(direction);
  const Rect r = area->rect();
  const float length = axis == 0 ? r.width : r.height;
  const float room = length * (1 - size);
  if (room <= 0) return;
  const Vec3 local = area->node()->InverseTransformPoint(Vec3(data.position, 0));
  const float centre = (axis == 0 ? local.x - r.x : local.y - r.y) - grabOffset_[axis];
  // Inverts the placement in UpdateVisuals: on a track of 100 with size 0.2, a centre at 50 gives
  // (50 - 10) / 80 = 0.5. Set clamps whatever falls outside.
  float v = (centre - length * size / 2) / room;
  SetValue(Reversed(direction) ? 1 - v : v);
}

}  // namespace Kivra
