/*
 * Builds sprites from a whole texture or from one frame of it, and lets an atlas find its frames
 * by name through an index into its frame list.
 */
#include "Engine/Render/Sprite.h"

namespace Kivra {

Sprite Sprite::Of(Own<Texture> texture, std::string name) {
  Sprite s;
  if (!texture) return s;
  s.size = {float(texture->width()), float(texture->height())};
  // The name is read before the texture is moved away below.
  if (name.empty()) name = texture->name();
  s.name = std::move(name);
  s.texture = std::move(texture);
  return s;
}

Sprite Sprite::Of(Own<Texture> texture, const SpriteFrame& frame) {
  Sprite s;
  if (!texture) return s;
  const float w = float(texture->width()), h = float(texture->height());
  s.name = frame.name;
  s.size = {frame.rect.width, frame.rect.height};
  s.pivot = frame.pivot;
  s.border = frame.border;
  // In a texture 256 wide, a frame at x 64 and 32 wide runs from 0.25 to 0.375.
  s.uvMin = {frame.rect.x / w, frame.rect.y / h};
  s.uvMax = {frame.rect.xMax() / w, frame.rect.yMax() / h};
  s.texture = std::move(texture);
  return s;
}

Own<SpriteAtlas> SpriteAtlas::Create(Own<Texture> texture, std::vector<SpriteFrame> frames, std::string name) {
  auto atlas = Make<SpriteAtlas>();
  atlas->texture_ = std::move(texture);
  atlas->name_ = std::move(name);
  atlas->frames_ = std::move(frames);
  // emplace keeps the first entry, so of frames sharing a name Get finds the earliest.
  for (size_t i = 0; i < atlas->frames_.size(); ++i) atlas->index_.emplace(atlas->frames_[i].name, i);
  return atlas;
}

Sprite SpriteAtlas::Get(std::string_view name) const {
  auto it = index_.find(std::string(name));
  if (it == index_.end()) return {};
  return Sprite::Of(texture_, frames_[it->second]);
}

}  // namespace Kivra
