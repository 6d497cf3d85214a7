#include "Engine/UI/Graphics/Text.h"

#include <cmath>
#include <functional>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Text)

TextStyle Text::StyleAt(float size) const {
  TextStyle s;
  s.font = font;
  s.fontSize = size;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = enableWordWrapping;
  s.richText = richText;
  s.color = color;
  s.outlineWidth = outlineWidth;
  s.outlineColor = outlineColor;
  s.sdf = sdf;
  return s;
}

const ShapedText& Text::Shaped(Cache& cache, const TextStyle& style, Vec2 box) const {
  if (cache.valid && cache.text == text && cache.style == style && cache.box == box) return cache.result;
  UISystem& ui = UISystem::Get();
  cache.result = ui.textShaper().Shape(text, style, box);
  ++ui.stats.textShapes;
  cache.text = text;
  cache.style = style;
  cache.box = box;
  cache.valid = true;
  return cache.result;
}

float Text::preferredWidth() const { return Shaped(preferredWide_, StyleAt(fontSize), {0, 0}).size.x; }

float Text::preferredHeight() const {
  float w = rectTransform() ? rectTransform()->rect().width : 0;
  return Shaped(preferredTall_, StyleAt(fontSize), {enableWordWrapping ? w : 0, 0}).size.y;
}

const ShapedText& Text::layout() {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  const Vec2 box{r.width, r.height};
  float size = fontSize;
  if (enableAutoSizing && box.x > 0 && box.y > 0) {
    // The largest whole size that fits, found by halving the range.
    auto fits = [&](float s) {
      const ShapedText& t = Shaped(probe_, StyleAt(s), box);
      return t.size.x <= box.x + 0.5f && t.size.y <= box.y + 0.5f;
    };
    int lo = int(std::ceil(fontSizeMin)), hi = int(std::floor(fontSizeMax));
    if (hi < lo) hi = lo;
    // The last answer first: a text that did not change fits as it did.
    if (usedSize_ >= float(lo) && usedSize_ <= float(hi) && inBox_.valid && inBox_.text == text && inBox_.box == box &&
        inBox_.style == StyleAt(usedSize_)) {
      size = usedSize_;
    } else {
      while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(float(mid)))
          lo = mid;
        else
          hi = mid - 1;
      }
      size = float(lo);
    }
  }
  usedSize_ = size;
  return Shaped(inBox_, StyleAt(size), box);
}

float Text::fontSizeUsed() {
  layout();
  return usedSize_;
}

Vec2 Text::layoutOrigin() const {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  return {r.x, r.y};
}

void Text::HashGeometry(LayoutHasher& h) const {
  h.Add(uint64_t(std::hash<std::string>{}(text)));
  h.Add(uint64_t(std::hash<std::string>{}(font)));
  h.Add(fontSize);
  h.Add(int(alignment));
  h.Add(lineSpacing);
  h.Add(enableWordWrapping);
  h.Add(richText);
  h.Add(enableAutoSizing);
  h.Add(Vec2(fontSizeMin, fontSizeMax));
  h.Add(outlineWidth);
  h.Add(Vec2(outlineColor.r, outlineColor.g));
  h.Add(Vec2(outlineColor.b, outlineColor.a));
  h.Add(Vec2(shadowColor.r, shadowColor.g));
  h.Add(Vec2(shadowColor.b, shadowColor.a));
  h.Add(shadowOffset);
  h.Add(sdf);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  const ShapedText& shaped = layout();
  const Vec2 origin = layoutOrigin();
  auto emit = [&](Vec2 offset, const Color* override) {
    for (const ShapedGlyph& g : shaped.glyphs) {
      vh.BeginPart(g.texture, material);
      Vec2 min = origin + offset + Vec2(g.quad.x, g.quad.y);
      Color c = override ? Color(override->r, override->g, override->b, override->a * g.color.a) : g.color;
      const uint32_t at = uint32_t(vh.vertices.size());
      vh.AddQuad(min, min + Vec2(g.quad.width, g.quad.height), c, {g.uv.x, g.uv.y}, {g.uv.xMax(), g.uv.yMax()});
      for (uint32_t k = at; k < at + 4; ++k) vh.vertices[k].data = g.data;
    }
  };
  if (shadowColor.a > 0) emit(shadowOffset, &shadowColor);
  // Signed-distance glyphs draw their outline in the shader; others get copies
  // of themselves behind, all round.
  if (outlineWidth > 0 && !sdf) {
    const float w = outlineWidth;
    const Vec2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
    for (Vec2 o : offsets) emit(o, &outlineColor);
  }
  emit({0, 0}, nullptr);
}

}  // namespace Kivra
