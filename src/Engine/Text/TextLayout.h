#pragma once
// Text layout as a pure function of (text, settings, rect), in the rect's
// units with y up. Shaping is cached by paragraph, so a new rect or size
// does not shape again; a caller keeps the result in a TextLayoutCache,
// so a frame in which nothing changed lays nothing out.
//
//   TextSettings s;
//   s.size = 48;
//   s.outline = {Color(0.42f, 0.25f, 0.11f), 0.12f};
//   const TextLayout& t = cache.Get("<color=#ff0000>Level</color> 24", s, rect);
//   for (auto& part : t.mesh) list.DrawQuads({part.texture.Get()}, part.vertices);
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Text/Font.h"

namespace Kivra {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };
KIVRA_ENUM_NAMES(TextAlign, Left, Center, Right)
KIVRA_ENUM_NAMES(TextVAlign, Top, Middle, Bottom)

struct TextOutline {
  Color color{0, 0, 0, 0};  // alpha 0: none
  float width = 0;          // a fraction of the font size, up to about 0.15
  friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

struct TextShadow {
  Color color{0, 0, 0, 0};  // alpha 0: none
  Vec2 offset{2, -2};       // in the rect's units
  float softness = 0;       // 0 sharp .. 1 very soft
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

struct TextSettings {
  Own<Font> font;  // null: Font::Default()
  float size = 36;
  bool autoSize = false;  // the largest size in [minSize, maxSize] that fits the rect
  float minSize = 10;
  float maxSize = 72;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;  // times the font's line height
  Color color = Color::White();
  TextOutline outline;
  TextShadow shadow;
  // BCP 47 ("ja", "zh-Hans", "ko", "th"): picks Han glyph forms and line
  // breaking rules. Empty: guessed from the text.
  std::string language;

  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct GlyphQuad {
  // Corners in the rect's units: top-left, top-right, bottom-right, bottom-left.
  Vec2 corners[4];
  Vec2 uvMin{0, 0}, uvMax{0, 0};  // top-left and bottom-right in the atlas
  Color color;
  uint32_t sourceByte = 0;  // first byte of the character in the source text (tags included)
  uint32_t sourceChar = 0;  // its index among the source's code points
  uint16_t line = 0;
  bool colored = false;  // an emoji picture rather than a shape
};

struct TextLine {
  float baseline = 0;                       // y
  float left = 0;                           // x of the first glyph's pen position
  float width = 0;                          // without trailing spaces
  uint32_t sourceBegin = 0, sourceEnd = 0;  // bytes of the source
};

// Ready to submit: DrawQuads each part in order with the default material.
struct TextMeshPart {
  Own<Texture> texture;
  std::vector<Vertex> vertices;  // 4 a quad: shadows first, then outlines, then faces
};

struct TextLayout {
  float fontSize = 0;             // after auto-size
  std::vector<GlyphQuad> glyphs;  // in text order, faces only
  std::vector<TextLine> lines;
  std::vector<TextMeshPart> mesh;
  Rect bounds;            // of all glyph boxes
  Vec2 preferredSize;     // width unwrapped, height wrapped at the rect's width
  bool fits = true;       // everything inside the rect
  int missingGlyphs = 0;  // characters no face of the chain has (drawn as boxes)
  uint64_t atlasGeneration = 0;

  bool IsStale() const { return atlasGeneration != FontLibrary::Current().atlasGeneration(); }
};

TextLayout LayoutText(std::string_view text, const TextSettings& settings, Rect rect);
// The preferred size alone: width unwrapped, height wrapped at `width`.
Vec2 MeasureText(std::string_view text, const TextSettings& settings,
                 float width = std::numeric_limits<float>::infinity());

// Keeps a layout and redoes it only when its inputs change.
class TextLayoutCache {
 public:
  const TextLayout& Get(std::string_view text, const TextSettings& settings, Rect rect);
  bool IsCurrent(std::string_view text, const TextSettings& settings, Rect rect) const;
  void Invalidate() { valid_ = false; }
  const TextLayout& layout() const { return layout_; }

 private:
  std::string text_;
  TextSettings settings_;
  Rect rect_;
  TextLayout layout_;
  bool valid_ = false;
};

}  // namespace Kivra
