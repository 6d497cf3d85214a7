/*
 * Converts colours between hex text, float channels and packed 32-bit values.
 */
#include "Engine/Core/Math.h"

#include <algorithm>
#include <cmath>

namespace Kivra {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  int d[8];
  for (size_t i = 0; i < hex.size(); ++i) {
    // The length test comes first, so a ninth digit is rejected before it could be written past d.
    if (i >= 8 || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
  }
  auto byte = [&](int i) { return float(d[i] * 16 + d[i + 1]) / 255.0f; };
  switch (hex.size()) {
    case 3:
      // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88.
      return Color(float(d[0] * 17) / 255, float(d[1] * 17) / 255, float(d[2] * 17) / 255, 1);
    case 6:
      return Color(byte(0), byte(2), byte(4), 1);
    case 8:
      return Color(byte(0), byte(2), byte(4), byte(6));
    default:
      return std::nullopt;
  }
}

uint32_t Color::ToRgba8() const {
  // Channels are clamped before scaling, then rounded. Red lands in the lowest byte, so opaque red
  // is 0xFF0000FF.
  auto c = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace Kivra
