/*
 * Shapes a string, measures the room it wants and turns its glyphs into mesh quads. The
 * component's fields are gathered into one settings value, which measuring and layout each compare
 * with what they last used, so shaping repeats only on a difference. Caret placement and mesh
 * building both go through layout(), so they work from the same glyph positions.
 */
#include "Engine/UI/Graphics/Text.h"

#include <functional>
#include <limits>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Text)

namespace {
void CountShape() {
  if (auto* ui = UISystem::TryGet()) ++ui->stats.textShapes;
}
Color Unpack(uint32_t c) {
  // Red sits in the lowest byte and alpha in the highest: 0xFF0000FF gives opaque red.
  return {float(c & 255) / 255, float((c >> 8) & 255) / 255, float((c >> 16) & 255) / 255, float(c >> 24) / 255};
}
}  // namespace

TextSettings Text::settings() const {
  TextSettings s;
  s.font = font;
  s.size = fontSize;
  s.autoSize = enableAutoSizing;
  s.minSize = fontSizeMin;
  s.maxSize = fontSizeMax;
  // The anchor counts along rows of three, so 5 splits into column 2 and row 1.
  const int a = int(alignment);
  s.align = TextAlign(a % 3);
  s.valign = TextVAlign(a / 3);
  s.wrap = enableWordWrapping;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  s.color = color;
  s.outline = {outlineColor, outlineWidth};
  s.shadow = {shadowColor, shadowOffset, shadowSoftness};
  s.language = language;
  return s;
}

Vec2 Text::Measure(float width) const {
  // Unwrapped and wrapped results have separate slots; with one, asking for width and then height
  // would evict the other's result and reshape each time.
  Measured& m = width == std::numeric_limits<float>::infinity() ? wide_ : tall_;
  TextSettings s = settings();
  // Preferred size is taken at fontSize itself, since a size fitted to the rectangle would make
  // the answer depend on the space already given.
  s.autoSize = false;
  if (!m.valid || m.text != text || m.width != width || !(m.settings == s)) {
    m.size = MeasureText(text, s, width);
    m.text = text;
    m.settings = s;
    m.width = width;
    m.valid = true;
    CountShape();
  }
  return m.size;
}

float Text::preferredWidth() const { return Measure(std::numeric_limits<float>::infinity()).x; }

float Text::preferredHeight() const {
  const float w = rectTransform() ? rectTransform()->rect().width : 0;
  return Measure(enableWordWrapping && w > 0 ? w : std::numeric_limits<float>::infinity()).y;
}

const TextLayout& Text::layout() {
  const Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  const TextSettings s = settings();
  if (!cache_.IsCurrent(text, s, r) || cache_.layout().IsStale()) {
    // A stale layout can still match on text, settings and rectangle, so it is dropped explicitly
    // before Get.
    if (cache_.layout().IsStale()) cache_.Invalidate();
    CountShape();
  }
  return cache_.Get(text, s, r);
}

void Text::CaretAt(size_t byte, Vec2& foot, float& height) {
  const TextLayout& t = layout();
  const Font* f = font ? font.Get() : nullptr;
  const float lineHeight = t.fontSize * lineSpacing * (f ? f->lineHeight() : 1.2f);
  height = lineHeight;
  const Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  const int a = int(alignment);
  // Used when there are no glyphs: the caret stands one line below the top, at the left, centre or
  // right by alignment.
  foot = {a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + r.width / 2 : r.xMax(), r.yMax() - lineHeight};
  const GlyphQuad* last = nullptr;
  for (const GlyphQuad& g : t.glyphs) {
    // The first glyph at or past the byte wins, so an offset that has no glyph of its own lands on
    // the next one.
    if (g.sourceByte >= byte) {
      const float base = g.line < t.lines.size() ? t.lines[g.line].baseline : g.corners[3].y;
      foot = {g.corners[0].x, base - lineHeight * 0.2f};
      return;
    }
    last = &g;
  }
  // Past the last glyph's start, the caret goes to that glyph's right edge.
  if (last) {
    const float base = last->line < t.lines.size() ? t.lines[last->line].baseline : last->corners[3].y;
    foot = {last->corners[1].x, base - lineHeight * 0.2f};
  }
}

void Text::HashGeometry(LayoutHasher& h) const {
  h.Add(uint64_t(std::hash<std::string>{}(text)));
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(font.Get())));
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
  h.Add(shadowSoftness);
  h.Add(uint64_t(std::hash<std::string>{}(language)));
  // Glyphs laid out on an atlas that has since started over must be redone.
  h.Add(FontLibrary::Current().atlasGeneration());
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  const TextLayout& t = layout();
  for (const TextMeshPart& part : t.mesh) {
    vh.BeginPart(part.texture.Get(), material);
    for (size_t q = 0; q + 4 <= part.vertices.size(); q += 4) {
      // Indices count from the helper's whole vertex list, so the base is read before this quad's
      // four vertices are added.
      const uint32_t at = uint32_t(vh.vertices.size());
      for (size_t k = 0; k < 4; ++k) {
        const Vertex& v = part.vertices[q + k];
        vh.vertices.push_back({Vec3(v.position, 0), Unpack(v.color), v.uv, v.data});
      }
      vh.AddTriangle(at, at + 1, at + 2);
      vh.AddTriangle(at + 2, at + 3, at);
    }
  }
}

}  // namespace Kivra
