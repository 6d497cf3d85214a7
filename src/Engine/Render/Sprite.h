#pragma once
// A sprite is a rectangle of a texture; an atlas is a texture with named
// sprites. Sprites hold their texture, so they outlive the atlas and loader.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

struct SpriteFrame {
  std::string name;
  Rect rect;                // pixels, from the texture's top-left corner
  Vec2 pivot{0.5f, 0.5f};   // fraction of the size, from the bottom-left
  Vec4 border{0, 0, 0, 0};  // slicing insets in pixels: left, bottom, right, top
};

struct Sprite {
  Own<Texture> texture;
  std::string name;
  Vec2 size{0, 0};  // pixels
  Vec2 pivot{0.5f, 0.5f};
  Vec4 border{0, 0, 0, 0};
  // Texture coordinates of the corners; v = 0 is the texture's top row.
  Vec2 uvMin{0, 0};  // top-left
  Vec2 uvMax{1, 1};  // bottom-right

  explicit operator bool() const { return static_cast<bool>(texture); }
  // The whole texture.
  static Sprite Of(Own<Texture> texture, std::string name = {});
  static Sprite Of(Own<Texture> texture, const SpriteFrame& frame);
  // Texture coordinate of a point given as a fraction of the sprite, from
  // its bottom-left corner.
  Vec2 UvAt(Vec2 fraction) const {
    return {uvMin.x + (uvMax.x - uvMin.x) * fraction.x, uvMax.y + (uvMin.y - uvMax.y) * fraction.y};
  }
};

class SpriteAtlas : public Object {
 public:
  static Own<SpriteAtlas> Create(Own<Texture> texture, std::vector<SpriteFrame> frames, std::string name = {});

  Texture* texture() const { return texture_.Get(); }
  const std::string& name() const { return name_; }
  size_t size() const { return frames_.size(); }
  // Names are exact. Empty sprite when absent.
  Sprite Get(std::string_view name) const;
  bool Contains(std::string_view name) const { return index_.contains(std::string(name)); }
  const std::vector<SpriteFrame>& frames() const { return frames_; }

 private:
  Own<Texture> texture_;
  std::string name_;
  std::vector<SpriteFrame> frames_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace Kivra
