#pragma once
// Draws a sprite: whole, nine-sliced, tiled, or filled by an amount along a
// line or round a centre (progress bars, countdown rings). Registered, and
// named in templates, as "Image".
#include "Engine/Core/EnumNames.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

class UIImage final : public Graphic, public ILayoutElement {
  // Written out: the class registers as "Image", and `type` is stored as
  // "imageType" because templates name the component class with "type".
 public:
  using KivraBase = Graphic;
  static const ComponentType& StaticType();
  const ComponentType& Type() const override { return StaticType(); }
  static const FieldTable& KivraFields();

  enum class ImageType { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
  // Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.

  Sprite sprite;
  ImageType type = ImageType::Simple;  // "imageType" in templates
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1;

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  // Sprite pixels per canvas unit: sprites are drawn at 100 pixels a world unit.
  float pixelsPerUnit() const;

  Texture* mainTexture() const override { return sprite.texture.Get(); }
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

KIVRA_ENUM_NAMES(UIImage::ImageType, Simple, Sliced, Tiled, Filled)
KIVRA_ENUM_NAMES(UIImage::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

// Draws a texture, or a part of it (uvRect), with no slicing.
class RawImage final : public Graphic {
  KIVRA_COMPONENT(RawImage, Graphic, texture, uvRect)
 public:
  Own<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void SetNativeSize();
  Texture* mainTexture() const override { return texture.Get(); }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;
};

}  // namespace Kivra
