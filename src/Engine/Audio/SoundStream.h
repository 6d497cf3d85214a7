#pragma once
// Encoded sound bytes (Ogg Vorbis, WAV) read as 16-bit samples a block at a
// time: all at once for an effect, a quarter second at a time for music.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Kivra {

class SoundStream {
 public:
  // Null, and why, when the bytes are no sound. The bytes must outlive it.
  static std::unique_ptr<SoundStream> Open(std::span<const uint8_t> bytes, std::string* error = nullptr);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }

  // Interleaved frames into `out` (room for frames x channels); answers how
  // many were read, 0 at the end.
  int64_t Read(int16_t* out, int64_t frames);
  void Rewind();

 private:
  struct Source;
  SoundStream() = default;
  std::unique_ptr<Source> source_;
  void* file_ = nullptr;
  int channels_ = 0, rate_ = 0;
  int64_t frames_ = 0;
};

}  // namespace Kivra
