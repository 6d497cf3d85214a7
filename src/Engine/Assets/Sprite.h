#pragma once
// A sprite is a rectangle of a texture with a pivot and a nine-slice border;
// an atlas is one texture shared by many sprites, so they draw in one call.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Assets/Texture.h"
#include "Engine/Core/Math.h"

namespace Kivra {

class Sprite final : public Asset {
 public:
  // `rect` in pixels of the texture, origin bottom-left, y up; `pivot` in 0..1
  // of the rectangle; `border` left, bottom, right, top in pixels.
  static Own<Sprite> Create(Own<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                            Vec4 border = Vec4(0), std::string name = {});
  // The whole texture, with the slicing and pivot it was baked with.
  static Own<Sprite> WholeTexture(const Own<Texture>& texture);

  AssetKind kind() const override { return AssetKind::Sprite; }
  Texture* texture() const { return texture_.Get(); }
  const Own<Texture>& textureOwn() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec4 border() const { return border_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  // The rectangle in 0..1 of the texture, v up from the bottom row. A renderer
  // that uploads rows top first samples at t = 1 - v.
  Rect uv() const;

 private:
  Sprite() = default;
  Own<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  Vec4 border_{0};
};

class SpriteAtlas final : public Asset {
 public:
  static Own<SpriteAtlas> Create(std::string name, Own<Texture> texture, std::vector<Own<Sprite>> sprites);

  AssetKind kind() const override { return AssetKind::Atlas; }
  Texture* texture() const { return texture_.Get(); }
  const std::vector<Own<Sprite>>& sprites() const { return sprites_; }
  // Case-insensitive; null when the atlas has no such sprite.
  Own<Sprite> GetSprite(std::string_view name) const;

 private:
  SpriteAtlas() = default;
  Own<Texture> texture_;
  std::vector<Own<Sprite>> sprites_;
};

// A sprite field accepts a standalone texture too.
template <>
Own<Sprite> AssetCast<Sprite>(const Own<Object>& object);

}  // namespace Kivra
