/*
 * Declares two selectable widgets whose settings are plain public fields beside setters that go
 * through a private Set. Writing a field directly takes effect at the next Update without an
 * event, while SetValue applies it at once and notifies if something changed. The private shown
 * copies are what Update compares against to find such direct writes.
 */
#pragma once
// A value between two ends set by dragging a handle, and a scroll bar whose
// handle shows which part of a view's content is in sight.
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Kivra {

class RectTransform;

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
KIVRA_ENUM_NAMES(SlideDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  KIVRA_COMPONENT(Slider, Selectable, fillRect, handleRect, direction, minValue, maxValue, wholeNumbers, value)
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;

  Event<float> onValueChanged;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  // Maps 0..1 onto the range before the usual clamping and rounding: with ends 10 and 20, 0.25
  // gives 12.5, or 13 with wholeNumbers.
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  // Without a threshold the handle follows small movements too, instead of waiting for the pointer
  // to travel some distance.
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnEnable() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  // Starts far outside ordinary ranges so that the first comparison sees a difference and draws.
  float shown_ = -1e30f;
};

class Scrollbar final : public Selectable,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IInitializePotentialDragHandler {
  KIVRA_COMPONENT(Scrollbar, Selectable, handleRect, direction, value, size, numberOfSteps)
 public:
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  float value = 0;  // 0..1
  // Share of the track the handle covers, clamped to 0..1 on each redraw. At 1 the handle has no
  // room to move and drags are ignored.
  float size = 0.2f;
  int numberOfSteps = 0;  // 0: any value

  Event<float> onValueChanged;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnEnable() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  Vec2 grabOffset_{0, 0};
  // Both start at -1, outside 0..1, so that a value or size of 0 still counts as not drawn.
  float shownValue_ = -1, shownSize_ = -1;
};

}  // namespace Kivra
