#include "Engine/Assets/TextAsset.h"

namespace Kivra {

Own<TextAsset> TextAsset::Create(std::string name, std::string bytes, AssetKind kind) {
  Own<TextAsset> t(new TextAsset());
  t->SetName(std::move(name));
  t->bytes_ = std::move(bytes);
  t->kind_ = kind == AssetKind::Binary ? AssetKind::Binary : AssetKind::Text;
  return t;
}

Own<AudioClip> AudioClip::Create(std::string name, std::string bytes, float seconds, bool loop, bool streamed) {
  Own<AudioClip> c(new AudioClip());
  c->SetName(std::move(name));
  c->bytes_ = std::move(bytes);
  c->seconds_ = seconds;
  c->loop_ = loop;
  c->streamed_ = streamed;
  return c;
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
