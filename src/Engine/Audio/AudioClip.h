#pragma once
// A decoded or streamable sound. Its length is known without a sound device.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

class AudioClip final : public Object {
 public:
  // A sound effect's samples, decoded on any thread.
  struct Decoded {
    int channels = 0, rate = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;
  };
  // Null, and why, when the bytes are no sound.
  static std::optional<Decoded> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);

  // Decodes Ogg Vorbis or WAV bytes. Short clips are decoded at once; longer
  // ones (music) keep their bytes and are decoded while they play.
  static Own<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream = false);
  // A sound effect decoded before.
  static Own<AudioClip> FromDecoded(std::string name, Decoded decoded);
  // Null and a log line when the file is missing or damaged.
  static Own<AudioClip> FromFile(const std::string& path, bool stream = false);

  const std::string& name() const { return name_; }
  float length() const { return frames_ ? float(double(frames_) / rate_) : 0.0f; }
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }
  bool streamed() const { return stream_; }
  // Interleaved 16-bit samples; empty for a streamed clip.
  const std::vector<int16_t>& samples() const { return samples_; }
  const std::vector<uint8_t>& encoded() const { return encoded_; }

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 0, rate_ = 0;
  int64_t frames_ = 0;
  bool stream_ = false;
  std::vector<int16_t> samples_;
  std::vector<uint8_t> encoded_;
};

}  // namespace Kivra
