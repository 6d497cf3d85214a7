#pragma once
// A 32-bit hash of a text that is the same on every run and machine (FNV-1a),
// for names derived from texts: save-data files, downloaded photos.
#include <cstdint>
#include <string_view>

namespace ZorvFramework {

constexpr int32_t StableHash32(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ uint8_t(c)) * 16777619u;
  return int32_t(h);
}

}  // namespace ZorvFramework
