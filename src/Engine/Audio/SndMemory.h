#pragma once
// libsndfile reading from a byte buffer (private to the audio module).
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Kivra {

struct SndMemory {
  const uint8_t* data;
  size_t size;
  sf_count_t pos;

  SNDFILE* Open(SF_INFO& info) { return sf_open_virtual(&Io(), SFM_READ, &info, this); }

  static SF_VIRTUAL_IO& Io() {
    static SF_VIRTUAL_IO io{
        [](void* u) -> sf_count_t { return sf_count_t(static_cast<SndMemory*>(u)->size); },
        [](sf_count_t offset, int whence, void* u) -> sf_count_t {
          auto* m = static_cast<SndMemory*>(u);
          sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : sf_count_t(m->size);
          m->pos = std::clamp<sf_count_t>(base + offset, 0, sf_count_t(m->size));
          return m->pos;
        },
        [](void* ptr, sf_count_t count, void* u) -> sf_count_t {
          auto* m = static_cast<SndMemory*>(u);
          sf_count_t n = std::min<sf_count_t>(count, sf_count_t(m->size) - m->pos);
          if (n > 0) std::memcpy(ptr, m->data + m->pos, size_t(n));
          m->pos += std::max<sf_count_t>(n, 0);
          return std::max<sf_count_t>(n, 0);
        },
        [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
        [](void* u) -> sf_count_t { return static_cast<SndMemory*>(u)->pos; }};
    return io;
  }
};

}  // namespace Kivra
