#pragma once
// Draws a sprite: whole, nine-sliced, tiled, or filled by an amount along a
// line or round a centre (progress bars, countdown rings).
#include "Engine/Core/EnumNames.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

class Image final : public Graphic, public ILayoutElement {
  KIVRA_COMPONENT(Image, Graphic, sprite, type, preserveAspect, fillCenter, fillMethod, fillAmount, fillClockwise,
                  fillOrigin, pixelsPerUnitMultiplier)
 public:
  enum class ImageType { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
  // Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.

  Own<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1;

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;

  const Object* mainTexture() const override { return sprite ? sprite->texture.Get() : nullptr; }
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;

 private:
  void Simple(VertexHelper& vh, Rect r) const;
  void Sliced(VertexHelper& vh, Rect r) const;
  void Tiled(VertexHelper& vh, Rect r) const;
  void Filled(VertexHelper& vh, Rect r) const;
};

KIVRA_ENUM_NAMES(Image::ImageType, Simple, Sliced, Tiled, Filled)
KIVRA_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

// Draws a texture, or a part of it (uvRect), with no slicing.
class RawImage final : public Graphic {
  KIVRA_COMPONENT(RawImage, Graphic, texture, uvRect)
 public:
  Own<Sprite> texture;
  Rect uvRect{0, 0, 1, 1};

  void SetNativeSize();
  const Object* mainTexture() const override { return texture ? texture->texture.Get() : nullptr; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;
};

}  // namespace Kivra
