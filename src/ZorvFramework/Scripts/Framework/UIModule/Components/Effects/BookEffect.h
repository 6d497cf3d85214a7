#pragma once
// The right page of a book that follows a point and folds along the line
// between the page corner and where it is dragged. Points are in the book
// panel's local space: sb and st the binding's bottom and top, ebr and ebl
// the bottom page corners, c the folded corner, f the followed point.
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace ZorvFramework {

enum class FlipMode : int32_t { RightToLeft = 0, LeftToRight = 1 };

class BookEffect final : public Kivra::Component {
  KIVRA_COMPONENT(BookEffect, Kivra::Component, canvas, BookPanel, ClippingPlane, Right, mode, pageDragging,
                  interactable)
 public:
  Kivra::Ref<Kivra::Canvas> canvas;
  Kivra::Ref<Kivra::RectTransform> BookPanel;
  Kivra::Ref<Kivra::UIImage> ClippingPlane;
  Kivra::Ref<Kivra::UIImage> Right;
  float radius1 = 0, radius2 = 0;
  Kivra::Vec3 sb{0}, st{0}, c{0}, ebr{0}, ebl{0}, f{0};
  FlipMode mode = FlipMode::RightToLeft;
  // Whoever drags the page sets it; the page follows the pointer meanwhile.
  bool pageDragging = false;
  bool interactable = true;

  void Start() override;
  void Update() override;
  void UpdateBookRTLToPoint(Kivra::Vec3 followLocation);
  Kivra::Vec3 Calc_C_Position(Kivra::Vec3 followLocation) const;
  // The fold's angle in degrees; `t1` gets the fold's foot on the binding's
  // bottom line.
  float Calc_T0_T1_Angle(Kivra::Vec3 c, Kivra::Vec3 bookCorner, Kivra::Vec3& t1) const;
  float normalizeT1X(float t1, Kivra::Vec3 corner, Kivra::Vec3 sb) const;
  // A screen point in the book panel's space, z 0.
  Kivra::Vec3 TransformPoint(Kivra::Vec2 screen) const;
};

KIVRA_ENUM_NAMES(FlipMode, RightToLeft, LeftToRight)

}  // namespace ZorvFramework
