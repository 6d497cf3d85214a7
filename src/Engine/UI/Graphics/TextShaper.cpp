/*
 * Converts between UTF-8 and code points, and lays text out in boxes sized from the font size
 * alone. Shape works in passes: it decodes the string into items with an advance and a colour,
 * cuts the items into lines, measures those lines, then places quads and caret stops by alignment.
 * Items keep their byte offset in the source, so tags removed on the way do not shift the indices
 * handed back.
 */
#include "Engine/UI/Graphics/TextShaper.h"

#include <algorithm>

namespace Kivra {

// On a bad or cut-off sequence it moves one byte only, so decoding picks up again at the next byte
// and loops over a string still end.
char32_t Utf8::Next(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = byte(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + size_t(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82
  // AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned b = byte(i + size_t(k));
    if ((b >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += size_t(len);
  return cp;
}

// Steps over continuation bytes, whose top two bits are 10, to reach the lead byte; at 0 it stays
// put.
size_t Utf8::PreviousStart(std::string_view s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) >> 6) == 2) --i;
  return i;
}

void Utf8::Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

size_t Utf8::Count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    Next(s, i);
    ++n;
  }
  return n;
}

namespace {
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || c >= 0x1F300;
}
// Scripts written without spaces break between any two characters.
bool BreaksAnywhere(char32_t c) { return Wide(c) || (c >= 0x0E00 && c <= 0x0E7F); }
// These marks sit on the character before them, so Shape gives them no advance and no quad.
bool Combining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

struct Item {
  char32_t c;
  int index;
  float advance;
  Color color;
};

// "<color=#RRGGBB>" .. "</color>" when rich text is on.
bool ParseTag(std::string_view s, size_t i, size_t& end, std::vector<Color>& colors) {
  if (s.substr(i, 7) == "<color=") {
    size_t close = s.find('>', i);
    if (close == std::string_view::npos) return false;
    auto c = Color::FromHex(s.substr(i + 7, close - i - 7));
    if (!c) return false;
    colors.push_back(*c);
    end = close + 1;
    return true;
  }
  if (s.substr(i, 8) == "</color>") {
    // The style's own colour stays at the bottom, so a stray closing tag cannot empty the stack
    // that Shape reads with back().
    if (colors.size() > 1) colors.pop_back();
    end = i + 8;
    return true;
  }
  return false;
}
}  // namespace

ShapedText FallbackTextShaper::Shape(std::string_view text, const TextStyle& style, Vec2 box) {
  const float em = style.fontSize;
  const float lineHeight = em * 1.2f * style.lineSpacing;
  std::vector<Color> colors{style.color};
  std::vector<Item> items;
  for (size_t i = 0; i < text.size();) {
    size_t end = 0;
    if (style.richText && text[i] == '<' && ParseTag(text, i, end, colors)) {
      i = end;
      continue;
    }
    const int at = int(i);
    char32_t c = Utf8::Next(text, i);
    // With a 20 unit font, a wide character advances 20, others 10, and newlines and combining
    // marks 0.
    float adv = c == '\n' || Combining(c) ? 0 : Wide(c) ? em : em * 0.5f;
    items.push_back({c, at, adv, colors.back()});
  }
  // Greedy lines: break at the last space, or between any two characters of a
  // script without spaces, or mid-word when a word alone is too wide.
  const bool wrap = style.wrap && box.x > 0;
  std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) into items
  size_t begin = 0;
  while (begin <= items.size()) {
    float width = 0;
    size_t i = begin, lastBreak = std::string::npos;
    bool hardBreak = false;
    for (; i < items.size(); ++i) {
      if (items[i].c == '\n') {
        hardBreak = true;
        break;
      }
      // Requiring i > begin lets even a box narrower than one character take one per line, so the
      // loop moves forward. The 0.01 absorbs rounding in the sum.
      if (wrap && width + items[i].advance > box.x + 0.01f && i > begin) break;
      width += items[i].advance;
      if (items[i].c == ' ') lastBreak = i + 1;
      if (BreaksAnywhere(items[i].c) && i + 1 < items.size()) lastBreak = i + 1;
    }
    size_t end = i;
    // In a box 50 wide with advances of 10, "ab cdef" overflows at item 5; the last break is 3, so
    // the lines are "ab " and "cdef".
    if (!hardBreak && i < items.size() && lastBreak != std::string::npos && lastBreak > begin) end = lastBreak;
    lines.emplace_back(begin, end);
    if (end >= items.size() && !hardBreak) break;
    // The newline itself belongs to no line. After a final newline begin equals the item count,
    // and one more pass adds the empty last line; an empty string likewise gives one line.
    begin = hardBreak && end == i ? end + 1 : end;
    if (begin > items.size()) break;
  }
  ShapedText out;
  out.lineCount = int(lines.size());
  std::vector<float> widths;
  for (auto [b, e] : lines) {
    float w = 0;
    for (size_t k = b; k < e; ++k) w += items[k].advance;
    // Trailing spaces take no room.
    for (size_t k = e; k > b && items[k - 1].c == ' '; --k) w -= items[k - 1].advance;
    widths.push_back(w);
    out.size.x = std::max(out.size.x, w);
  }
  out.size.y = lineHeight * float(lines.size());
  const int col = int(style.alignment) % 3, row = int(style.alignment) / 3;
  // Without a box height or width, the text's own extent stands in, so alignment still has
  // something to work against.
  const float boxH = box.y > 0 ? box.y : out.size.y;
  const float top = row == 0 ? boxH : row == 1 ? (boxH + out.size.y) * 0.5f : out.size.y;
  const float boxW = box.x > 0 ? box.x : out.size.x;
  for (size_t l = 0; l < lines.size(); ++l) {
    const float x0 = col == 0 ? 0 : col == 1 ? (boxW - widths[l]) * 0.5f : boxW - widths[l];
    // y grows upward and the baseline sits a fifth of the line height above the line's bottom: top
    // 100 and line height 24 put the first at 80.8.
    const float baseline = top - lineHeight * float(l + 1) + lineHeight * 0.2f;
    float x = x0;
    for (size_t k = lines[l].first; k < lines[l].second; ++k) {
      const Item& it = items[k];
      out.carets.push_back({it.index, {x, baseline}, lineHeight});
      // Spaces and zero-width items draw nothing but have already left a caret stop.
      if (it.advance > 0 && it.c != ' ')
        out.glyphs.push_back({{x + it.advance * 0.05f, baseline, it.advance * 0.9f, em * 0.8f},
                              {0, 0, 1, 1},
                              nullptr,
                              0,
                              it.color,
                              it.index,
                              int(l)});
      x += it.advance;
    }
    // The closing stop at the text's end exists even for an empty string, so a caret has somewhere
    // to stand.
    if (l + 1 == lines.size()) out.carets.push_back({int(text.size()), {x, baseline}, lineHeight});
  }
  return out;
}

}  // namespace Kivra
