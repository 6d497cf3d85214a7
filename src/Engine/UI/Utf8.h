#pragma once
// Stepping through UTF-8 by character, as text fields edit it.
#include <string>
#include <string_view>

namespace Kivra::Utf8 {
// Decodes the character at `i` and moves past it; U+FFFD for bad bytes.
char32_t Next(std::string_view s, size_t& i);
size_t PreviousStart(std::string_view s, size_t i);
void Append(std::string& out, char32_t c);
size_t Count(std::string_view s);
}  // namespace Kivra::Utf8
