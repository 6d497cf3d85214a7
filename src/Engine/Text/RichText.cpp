/*
 * Turns marked-up text into plain bytes, a list that leads from plain bytes back to source bytes,
 * and colour spans over the plain bytes. Parse walks the source once with a stack of open tags; a
 * close tag pops the newest one and turns it into a span. Spans are sorted by begin before Parse
 * returns, and ColorAt relies on that order.
 */
#include "Engine/Text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Kivra {

namespace {
std::optional<Color> NamedColor(std::string_view v) {
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 10> kNames{{
      {"black", 0x000000},
      {"white", 0xffffff},
      {"red", 0xff0000},
      {"green", 0x008000},
      {"blue", 0x0000ff},
      {"yellow", 0xffff00},
      {"orange", 0xffa500},
      {"grey", 0x808080},
      {"gray", 0x808080},
      {"purple", 0x800080},
  }};
  // Strips one matching pair of quotes. Names are then compared byte for byte, so "Red" is not
  // found.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') return Color::FromHex(v);
  for (auto& [name, rgb] : kNames)
    if (name == v) return Color(float(rgb >> 16) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, 1);
  return std::nullopt;
}
}  // namespace

RichText RichText::Parse(std::string_view src, bool tags) {
  RichText r;
  r.plain.reserve(src.size());
  r.sourceByte.reserve(src.size() + 1);
  struct Open {
    uint32_t begin;
    Color color;
  };
  std::vector<Open> open;
  size_t i = 0;
  auto emit = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      r.plain.push_back(src[k]);
      r.sourceByte.push_back(uint32_t(k));
    }
  };
  while (i < src.size()) {
    if (tags && src[i] == '<') {
      size_t close = src.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = src.substr(i + 1, close - i - 1);
        if (tag.starts_with("color=")) {
          if (auto c = NamedColor(tag.substr(6))) {
            open.push_back({uint32_t(r.plain.size()), *c});
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && !open.empty()) {
          r.colors.push_back({open.back().begin, uint32_t(r.plain.size()), open.back().color});
          open.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    // A '<' that began no accepted tag ends up here as text. Only that one byte is taken, so a tag
    // later in the same stretch is still found.
    emit(i, i + 1);
    ++i;
  }
  // An unclosed tag colours to the end.
  while (!open.empty()) {
    r.colors.push_back({open.back().begin, uint32_t(r.plain.size()), open.back().color});
    open.pop_back();
  }
  // Inner spans close first; sort so that later entries are the inner ones.
  std::stable_sort(r.colors.begin(), r.colors.end(),
                   [](const Span& a, const Span& b) { return a.begin != b.begin ? a.begin < b.begin : a.end > b.end; });
  // With tags on, the letter a, an 11-byte colour tag, b and an 8-byte close give 0, 12, 21.
  r.sourceByte.push_back(uint32_t(src.size()));
  return r;
}

std::optional<Color> RichText::ColorAt(uint32_t b) const {
  std::optional<Color> c;
  for (const Span& s : colors) {
    // No later span can cover the byte, as begins only rise.
    if (s.begin > b) break;
    if (b < s.end) c = s.color;
  }
  return c;
}

}  // namespace Kivra
