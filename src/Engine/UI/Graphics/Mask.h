#pragma once
// Masks limit what is drawn below them and where it takes hits.
//  Mask: the shape of the graphic on its node, through the stencil.
//  RectMask2D: its rectangle as a clip, optionally with soft edges; cheaper.
//  SoftMask: the alpha of the picture on its node, so edges fade smoothly.
// A nested canvas that overrides sorting escapes all three.
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Graphic;

class Mask final : public Component {
  KIVRA_COMPONENT(Mask, Component, showMaskGraphic)
 public:
  bool showMaskGraphic = true;
  Graphic* graphic() const;
  // Has a graphic to mask with.
  bool MaskEnabled() const;
};

class RectMask2D final : public Component {
  KIVRA_COMPONENT(RectMask2D, Component, padding, softness)
 public:
  Vec4 padding{0};  // left, bottom, right, top, inward
  Vec2 softness{0, 0};
};

class SoftMask final : public Component {
  KIVRA_COMPONENT(SoftMask, Component, showMaskGraphic)
 public:
  bool showMaskGraphic = false;
  Graphic* graphic() const;
};

}  // namespace Kivra
