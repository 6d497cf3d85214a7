/*
 * Factories that fill a fresh asset and return it owned, plus two lookup helpers: one folds names
 * into keys, the other tells an object's asset kind.
 */
#include "Engine/Assets/TextAsset.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

Own<TextAsset> TextAsset::Create(std::string name, std::string bytes, AssetKind kind) {
  Own<TextAsset> t(new TextAsset());
  t->SetName(std::move(name));
  t->bytes_ = std::move(bytes);
  // Every kind other than Binary is stored as Text.
  t->kind_ = kind == AssetKind::Binary ? AssetKind::Binary : AssetKind::Text;
  return t;
}

Own<SpriteAsset> SpriteAsset::Create(Sprite sprite) {
  Own<SpriteAsset> a(new SpriteAsset());
  a->SetName(sprite.name);
  a->sprite_ = std::move(sprite);
  return a;
}

Own<DataAsset> DataAsset::Create(std::string name, Value data) {
  Own<DataAsset> d(new DataAsset());
  d->SetName(std::move(name));
  d->data_ = std::move(data);
  return d;
}

std::string AssetKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}

}  // namespace Kivra

namespace Kivra {
// A null object fails every cast and gives nullopt, as does an object of another type.
std::optional<AssetKind> AssetKindOf(const Object* object) {
  if (auto* a = dynamic_cast<const Asset*>(object)) return a->kind();
  if (dynamic_cast<const Texture*>(object)) return AssetKind::Texture;
  if (dynamic_cast<const SpriteAtlas*>(object)) return AssetKind::Atlas;
  if (dynamic_cast<const AudioClip*>(object)) return AssetKind::Audio;
  return std::nullopt;
}
}  // namespace Kivra
