#pragma once
// Colour tags: "<color=#ff0000>red</color>" (also #rgb, #rrggbbaa and a few
// names). Unknown or malformed tags stay as text, and so do unmatched closes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"

namespace Kivra {

struct RichText {
  std::string plain;  // the text without tags
  // For each byte of `plain` (and one past the end), its byte in the source.
  std::vector<uint32_t> sourceByte;
  struct Span {
    uint32_t begin, end;  // bytes of `plain`
    Color color;
  };
  std::vector<Span> colors;  // innermost tag wins: later spans override earlier ones

  static RichText Parse(std::string_view source, bool tags = true);
  // The colour a byte of `plain` is given, if any.
  std::optional<Color> ColorAt(uint32_t plainByte) const;
};

}  // namespace Kivra
