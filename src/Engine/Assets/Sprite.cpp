/*
 * Builds sprites as rectangles over a shared texture, alone or grouped in an atlas that finds them
 * by name. A plain texture can also stand in as a sprite: the cast at the end goes through
 * WholeTexture, which remembers its result on the texture.
 */
#include "Engine/Assets/Sprite.h"

namespace Kivra {

Own<Sprite> Sprite::Create(Own<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border,
                           std::string name) {
  Own<Sprite> s(new Sprite());
  // The name must be taken before the texture is moved from below.
  if (name.empty() && texture)
    s->SetName(texture->name());
  else
    s->SetName(std::move(name));
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  return s;
}

// Repeated calls give the same sprite while someone holds it. The sprite owns its texture, so the
// texture refers back by Ref, not Own, to avoid a cycle.
Own<Sprite> Sprite::WholeTexture(const Own<Texture>& texture) {
  if (!texture) return {};
  if (auto* cached = dynamic_cast<Sprite*>(texture->wholeSprite.Get())) return Own<Sprite>(cached);
  Own<Sprite> s =
      Create(texture, Rect{0, 0, float(texture->width()), float(texture->height())},
             Vec2(texture->pivot[0], texture->pivot[1]), 100,
             Vec4(texture->border[0], texture->border[1], texture->border[2], texture->border[3]), texture->name());
  texture->wholeSprite = Ref<Object>(s.Get());
  return s;
}

// Pixels to fractions of the texture: x 64, width 32 on a 128-wide texture gives 0.5 and 0.25.
// Without a usable size it answers the full square instead of dividing by zero.
Rect Sprite::uv() const {
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return Rect{0, 0, 1, 1};
  const float w = float(texture_->width()), h = float(texture_->height());
  return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Own<SpriteAtlas> SpriteAtlas::Create(std::string name, Own<Texture> texture, std::vector<Own<Sprite>> sprites) {
  Own<SpriteAtlas> a(new SpriteAtlas());
  a->SetName(std::move(name));
  a->texture_ = std::move(texture);
  a->sprites_ = std::move(sprites);
  return a;
}

Own<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const std::string key = AssetKey(name);
  for (auto& s : sprites_)
    if (AssetKey(s->name()) == key) return s;
  return {};
}

template <>
Own<Sprite> AssetCast<Sprite>(const Own<Object>& object) {
  if (auto* s = dynamic_cast<Sprite*>(object.Get())) return Own<Sprite>(s);
  if (auto* t = dynamic_cast<Texture*>(object.Get())) return Sprite::WholeTexture(Own<Texture>(t));
  return {};
}

}  // namespace Kivra
