#pragma once
// Darkens its rectangle except a rounded hole over a target, for tutorials
// that cut a window over what the player is to touch. Whether it blocks taps
// follows its raycast setting and rectangle, not the hole.
#include "Engine/Core/Math.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace MainGame {

class GuideMaskImage : public Kivra::Graphic {
  KIVRA_COMPONENT(GuideMaskImage, Kivra::Graphic, Radius, TriangleNum, inner_trans, outer_trans, inner_rt, inner_lb,
                  outer_rt, outer_lb, realtimeRefresh, ShowHollowOut)
 public:
  // The corner radius is the hole's width over this, at most half the width.
  float Radius = 10;
  int TriangleNum = 6;
  Kivra::Ref<Kivra::RectTransform> inner_trans;
  Kivra::Ref<Kivra::RectTransform> outer_trans;
  Kivra::Vec2 inner_rt{0}, inner_lb{0}, outer_rt{0}, outer_lb{0};
  bool realtimeRefresh = false;
  bool ShowHollowOut = true;

  void OnFieldsLoaded() override;
  void Awake() override;
  void Update() override;
  // The hole from the target and the frame from the own rectangle.
  void CalcBounds();
  // Public for tests: the triangles as the toolkit would ask for them.
  void BuildMesh(Kivra::VertexHelper& vh) const;

 protected:
  void OnPopulateMesh(Kivra::VertexHelper& vh) override { BuildMesh(vh); }
  void HashGeometry(Kivra::LayoutHasher& h) const override;

 private:
  void Sanitize();
};

}  // namespace MainGame
