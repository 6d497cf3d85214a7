/*
 * Maps a sprite's pixel region into texture coordinates, wraps whole textures as sprites, and
 * holds the resolvers that name lookups use.
 */
#include "Engine/UI/Graphics/Sprite.h"

namespace Kivra {

Rect Sprite::uv() const {
  // A size of zero or less counts as 1, keeping the divisions finite.
  const float w = textureSize.x > 0 ? textureSize.x : 1, h = textureSize.y > 0 ? textureSize.y : 1;
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Own<Sprite> Sprite::Whole(std::string name, Own<Object> texture, Vec2 size) {
  auto s = Make<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->textureSize = size;
  s->rect = {0, 0, size.x, size.y};
  return s;
}

Sprite::Resolver& Sprite::resolver() {
  static Resolver r;
  return r;
}

Material::Resolver& Material::resolver() {
  static Resolver r;
  return r;
}

}  // namespace Kivra
