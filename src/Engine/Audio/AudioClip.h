#pragma once
// A decoded or streamable sound. Its length is known without a sound device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

class AudioClip final : public Object {
 public:
  // Decodes Ogg Vorbis or WAV bytes. Short clips are decoded at once; longer
  // ones (music) keep their bytes and are decoded while they play.
  static Own<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream = false);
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
