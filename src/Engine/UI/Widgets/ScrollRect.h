#pragma once
// A view onto content larger than it: dragged, flung with inertia, pulled back
// elastically past the ends, scrolled by the wheel. A normalised position of 0
// is the bottom (or left) end and 1 the top (or right).
#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/ScrollMotion.h"
#include "Engine/UI/Widgets/Slider.h"

namespace Kivra {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler,
                         public ILayoutElement {
  KIVRA_COMPONENT(ScrollRect, Component, content, horizontal, vertical, movementType, elasticity, inertia,
                  decelerationRate, scrollSensitivity, viewport, horizontalScrollbar, verticalScrollbar)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after a second
  float scrollSensitivity = 1;
  Ref<RectTransform> viewport;  // default: this node's rectangle
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  // Raised with the normalised position whenever the content or view moved.
  Event<Vec2> onValueChanged;
  Vec2 velocity{0, 0};

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
  }
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override { velocity = {0, 0}; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override { dragging_ = false; }
  void OnScroll(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  using Bounds = ScrollMotion::Bounds;
  ScrollMotion::Settings Motion() const;
  RectTransform* View() const;
  void UpdateBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalizedPosition(float value, int axis);
  void UpdateScrollbars(Vec2 offset);
  void OnScrollbar(int axis, float value);
  void ListenToScrollbars();
  bool LocalCursor(Vec2 screen, Vec2& out) const;

  mutable Bounds viewBounds_, contentBounds_;
  Bounds prevView_, prevContent_;
  Vec2 prevPosition_{0, 0};
  Vec2 cursorStart_{0, 0}, contentStart_{0, 0};
  bool dragging_ = false;
  bool hasPrev_ = false;
  bool writingScrollbars_ = false;
  Ref<Scrollbar> listenedH_, listenedV_;
};

KIVRA_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Elastic, Clamped)
static_assert(int(ScrollRect::MovementType::Clamped) == int(ScrollMotion::Edge::Clamped));

}  // namespace Kivra
