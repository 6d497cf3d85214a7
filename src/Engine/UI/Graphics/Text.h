#pragma once
// A text graphic: shaped by the text module, wrapped and aligned in its
// rectangle, optionally shrunk to fit, with outline, shadow and colour tags.
// Its preferred size is known at once; shaping happens only when the string,
// the style or the box changed.
#include <string>

#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/TextShaper.h"

namespace Kivra {

class Text final : public Graphic, public ILayoutElement {
  KIVRA_COMPONENT(Text, Graphic, text, font, fontSize, alignment, lineSpacing, enableWordWrapping, richText,
                  enableAutoSizing, fontSizeMin, fontSizeMax, outlineWidth, outlineColor, shadowColor, shadowOffset,
                  sdf)
 public:
  std::string text;
  std::string font;  // empty: the default font with its fallbacks
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool enableWordWrapping = true;
  bool richText = true;
  // Shrinks (or grows) the size within these bounds until the text fits.
  bool enableAutoSizing = false;
  float fontSizeMin = 10;
  float fontSizeMax = 72;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  Color shadowColor{0, 0, 0, 0};  // transparent: no shadow
  Vec2 shadowOffset{0, 0};
  // Signed-distance-field glyphs stay crisp at any scale.
  bool sdf = false;

  // Unwrapped width, and height when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  // The size used after auto-sizing.
  float fontSizeUsed();
  // The layout in the rectangle, in the node's space.
  const ShapedText& layout();
  // Local origin of the layout's box (its lower left).
  Vec2 layoutOrigin() const;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;

 private:
  struct Cache {
    std::string text;
    TextStyle style;
    Vec2 box{-1, -1};
    bool valid = false;
    ShapedText result;
  };
  TextStyle StyleAt(float size) const;
  const ShapedText& Shaped(Cache& cache, const TextStyle& style, Vec2 box) const;
  mutable Cache preferredWide_, preferredTall_, inBox_, probe_;
  float usedSize_ = 0;
};

}  // namespace Kivra
