#pragma once
// Assets that are bytes to their users: texts and tables, binary files (level
// files), encoded sounds, and data documents such as animation clips.
#include <string>
#include <string_view>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Value.h"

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

// An encoded sound (Ogg). Its length is known without decoding it.
class AudioClip final : public Asset {
 public:
  static Own<AudioClip> Create(std::string name, std::string bytes, float seconds, bool loop, bool streamed);

  AssetKind kind() const override { return AssetKind::Audio; }
  const std::string& bytes() const { return bytes_; }
  float seconds() const { return seconds_; }
  bool loop() const { return loop_; }
  // Music streams; effects are decoded whole.
  bool streamed() const { return streamed_; }

 private:
  AudioClip() = default;
  std::string bytes_;
  float seconds_ = 0;
  bool loop_ = false;
  bool streamed_ = false;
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
