#include "Engine/Audio/SoundStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace Kivra {

// libsndfile reads through these callbacks and keeps the source's address.
struct SoundStream::Source {
  std::span<const uint8_t> bytes;
  sf_count_t pos = 0;

  static SF_VIRTUAL_IO& Io() {
    static SF_VIRTUAL_IO io{[](void* u) -> sf_count_t { return sf_count_t(static_cast<Source*>(u)->bytes.size()); },
                            [](sf_count_t offset, int whence, void* u) -> sf_count_t {
                              auto* s = static_cast<Source*>(u);
                              const sf_count_t size = sf_count_t(s->bytes.size());
                              const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : size;
                              s->pos = std::clamp<sf_count_t>(base + offset, 0, size);
                              return s->pos;
                            },
                            [](void* ptr, sf_count_t count, void* u) -> sf_count_t {
                              auto* s = static_cast<Source*>(u);
                              const sf_count_t n =
                                  std::max<sf_count_t>(0, std::min(count, sf_count_t(s->bytes.size()) - s->pos));
                              if (n > 0) std::memcpy(ptr, s->bytes.data() + s->pos, size_t(n));
                              s->pos += n;
                              return n;
                            },
                            [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
                            [](void* u) -> sf_count_t { return static_cast<Source*>(u)->pos; }};
    return io;
  }
};

std::unique_ptr<SoundStream> SoundStream::Open(std::span<const uint8_t> bytes, std::string* error) {
  std::unique_ptr<SoundStream> s(new SoundStream());
  s->source_ = std::make_unique<Source>(Source{bytes, 0});
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&Source::Io(), SFM_READ, &info, s->source_.get());
  if (!f) {
    if (error) *error = sf_strerror(nullptr);
    return nullptr;
  }
  s->file_ = f;
  s->channels_ = info.channels;
  s->rate_ = info.samplerate;
  s->frames_ = info.frames;
  return s;
}

SoundStream::~SoundStream() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

int64_t SoundStream::Read(int16_t* out, int64_t frames) {
  return frames > 0 ? int64_t(sf_readf_short(static_cast<SNDFILE*>(file_), out, frames)) : 0;
}

void SoundStream::Rewind() { sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET); }

}  // namespace Kivra
