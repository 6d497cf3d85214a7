#pragma once
// A text graphic on the text module: shaped with font fallback, wrapped and
// aligned in its rectangle, optionally sized to fit, with outline, shadow and
// colour tags, drawn from distance-field glyphs so it stays crisp at any
// scale. Its preferred size is known at once; it is shaped only when the
// string, the style or the rectangle changed.
#include <string>

#include "Engine/Text/TextLayout.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/TextAnchor.h"

namespace Kivra {

class Text : public Graphic, public ILayoutElement {
  KIVRA_COMPONENT(Text, Graphic, text, fontSize, alignment, lineSpacing, enableWordWrapping, richText, enableAutoSizing,
                  fontSizeMin, fontSizeMax, outlineColor, outlineWidth, shadowColor, shadowOffset, shadowSoftness,
                  language)
 public:
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool enableWordWrapping = true;
  bool richText = true;
  // The largest size within these bounds that fits the rectangle.
  bool enableAutoSizing = false;
  float fontSizeMin = 10;
  float fontSizeMax = 72;
  Color outlineColor{0, 0, 0, 0};  // transparent: no outline
  float outlineWidth = 0;          // a share of the font size, up to about 0.15
  Color shadowColor{0, 0, 0, 0};   // transparent: no shadow
  Vec2 shadowOffset{2, -2};
  float shadowSoftness = 0;
  std::string language;  // "ja", "zh-Hans", "th": glyph forms and line breaks; empty: guessed
  // The font; null is the game's font chain.
  Own<Font> font;

  // Unwrapped width, and height when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  // The layout in the rectangle, in the node's space.
  const TextLayout& layout();
  float fontSizeUsed() { return layout().fontSize; }
  // Where a caret before the character at `byte` goes: its foot and height.
  void CaretAt(size_t byte, Vec2& foot, float& height);

  TextSettings settings() const;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;

 private:
  Vec2 Measure(float width) const;
  TextLayoutCache cache_;
  struct Measured {
    std::string text;
    TextSettings settings;
    float width = -1;
    Vec2 size{0, 0};
    bool valid = false;
  };
  mutable Measured wide_, tall_;
};

}  // namespace Kivra
