#pragma once
// A vertical two-colour gradient over a graphic: each vertex takes the colour
// of its height between the mesh's lowest and highest point. The colour
// replaces the graphic's own, as a 32-bit colour would.
#include "Engine/UI/Graphics/Graphic.h"

namespace ZorvFramework {

class Gradient final : public Kivra::MeshEffect {
  KIVRA_COMPONENT(Gradient, Kivra::MeshEffect, topColor, bottomColor)
 public:
  Kivra::Color topColor = Kivra::Color::White();
  Kivra::Color bottomColor{0, 0, 0, 1};

  void ModifyMesh(Kivra::VertexHelper& vh) override;
  void HashState(Kivra::LayoutHasher& h) const override;
};

}  // namespace ZorvFramework
