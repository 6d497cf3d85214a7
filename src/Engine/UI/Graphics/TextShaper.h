#pragma once
// How the Text component reaches the text module: one call lays a string out
// in a box and answers positioned glyph quads that know their source index.
// The built-in shaper gives every character a box of a fixed share of the
// font size, so layout works, and is measurable, before fonts are loaded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"

namespace Kivra {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
KIVRA_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                 LowerCenter, LowerRight)

struct TextStyle {
  std::string font;
  float fontSize = 36;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  Color color;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  bool sdf = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct ShapedGlyph {
  Rect quad;  // in the box's space: origin at its lower left
  Rect uv;
  class Texture* texture = nullptr;  // null: plain white (the built-in shaper)
  uint32_t data = 0;                 // distance-field edge and softness
  Color color;                       // the style's, or a colour tag's
  int sourceIndex;                   // byte offset of the first character it draws
  int line = 0;
};

struct ShapedText {
  std::vector<ShapedGlyph> glyphs;
  Vec2 size{0, 0};  // of the laid-out lines, before alignment in the box
  int lineCount = 0;
  // Caret stops: for each source byte offset that starts a character, and the
  // end, the caret's x, its line's baseline y and height, in the box's space.
  struct Caret {
    int sourceIndex;
    Vec2 position;
    float height;
  };
  std::vector<Caret> carets;
};

class TextShaper {
 public:
  virtual ~TextShaper() = default;
  // Lays `text` out in a box of `box` size (a width of 0 or less: no wrapping).
  virtual ShapedText Shape(std::string_view text, const TextStyle& style, Vec2 box) = 0;
};

// Fixed boxes per character; wide scripts take a full em, others half of one.
class FallbackTextShaper final : public TextShaper {
 public:
  ShapedText Shape(std::string_view text, const TextStyle& style, Vec2 box) override;
};

namespace Utf8 {
// Decodes the character at `i` and moves past it; U+FFFD for bad bytes.
char32_t Next(std::string_view s, size_t& i);
size_t PreviousStart(std::string_view s, size_t i);
void Append(std::string& out, char32_t c);
size_t Count(std::string_view s);
}  // namespace Utf8

}  // namespace Kivra
