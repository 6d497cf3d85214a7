#pragma once
// A sound effect or a piece of music. Its length is known from its header,
// without a sound device and without decoding it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

class AudioClip final : public Object {
 public:
  // A sound's header, and its samples when they were asked for; made on any
  // thread.
  struct Decoded {
    int channels = 0, rate = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;
  };
  // Null, and why, when the bytes are no sound. Without `samples` only the
  // header is read.
  static std::optional<Decoded> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                       bool samples = true);

  // Ogg Vorbis or WAV bytes, of which only the header is read here. An
  // effect keeps its bytes and is decoded when a device first needs its
  // samples; music is decoded while it plays.
  static Own<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream = false);
  // A sound read before (its header, an effect maybe its samples) with its
  // bytes.
  static Own<AudioClip> FromDecoded(std::string name, Decoded decoded, std::vector<uint8_t> bytes = {},
                                    bool stream = false);
  // Null and a log line when the file is missing or damaged.
  static Own<AudioClip> FromFile(const std::string& path, bool stream = false);

  const std::string& name() const { return name_; }
  float length() const { return frames_ ? float(double(frames_) / rate_) : 0.0f; }
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }
  bool streamed() const { return stream_; }
  const std::vector<uint8_t>& encoded() const { return *encoded_; }

  // An effect's samples are ready to read without waiting.
  bool decoded() const { return pcm_->ready.load(std::memory_order_acquire); }
  // Interleaved 16-bit samples, decoded here first when they are not yet
  // (waiting for a decode under way); empty for a streamed clip.
  const std::vector<int16_t>& samples() const;
  // The work of decoding the samples, for another thread; it holds what it
  // needs, not the clip, and does nothing once they are decoded.
  std::function<void()> DecodeJob() const;
  // Lets the samples go (main thread): a device that copied them keeps its
  // own. They are decoded again when next asked for.
  void DropSamples();
  // Bytes held: encoded, and decoded while they are.
  size_t sampleBytes() const { return decoded() ? pcm_->samples.size() * sizeof(int16_t) : 0; }

 private:
  // What a decode on another thread shares with the clip.
  struct Pcm {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::mutex lock;
    std::vector<int16_t> samples;
    std::atomic<bool> ready{false};
    int64_t frames = 0;
    int channels = 0;
    void Fill();
  };
  AudioClip() = default;
  std::string name_;
  int channels_ = 0, rate_ = 0;
  int64_t frames_ = 0;
  bool stream_ = false;
  std::shared_ptr<const std::vector<uint8_t>> encoded_ = std::make_shared<const std::vector<uint8_t>>();
  std::shared_ptr<Pcm> pcm_ = std::make_shared<Pcm>();
};

}  // namespace Kivra
