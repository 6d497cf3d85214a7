#pragma once
// Assets that are bytes to their users (texts, tables, level files), data
// documents (animation clips), and sprites as objects.
#include <string>
#include <string_view>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/Sprite.h"

namespace Kivra {

class TextAsset final : public Asset {
 public:
  static Own<TextAsset> Create(std::string name, std::string bytes, AssetKind kind = AssetKind::Text);

  AssetKind kind() const override { return kind_; }
  // UTF-8 for a text; any bytes for a binary file.
  std::string_view text() const { return bytes_; }
  const std::string& bytes() const { return bytes_; }

 private:
  TextAsset() = default;
  std::string bytes_;
  AssetKind kind_ = AssetKind::Text;
};

// A sprite as an object, for code that holds any asset (a sprite itself is a
// value that owns its texture).
class SpriteAsset final : public Asset {
 public:
  static Own<SpriteAsset> Create(Sprite sprite);

  AssetKind kind() const override { return AssetKind::Sprite; }
  const Sprite& sprite() const { return sprite_; }

 private:
  SpriteAsset() = default;
  Sprite sprite_;
};

// A JSON document that one engine module reads (an animation clip, a skeleton,
// a particle system).
class DataAsset final : public Asset {
 public:
  static Own<DataAsset> Create(std::string name, Value data);

  AssetKind kind() const override { return AssetKind::Clip; }
  const Value& data() const { return data_; }

 private:
  DataAsset() = default;
  Value data_;
};

}  // namespace Kivra
