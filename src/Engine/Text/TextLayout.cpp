/*
 * Places shaped text in a rectangle and builds the quads and vertices to draw it. Prepare strips
 * the tags and shapes the plain text, BreakLines fills lines from its segments, and LayoutText
 * turns their glyphs into quads and then into one mesh part per atlas page. Shaping and line
 * breaking work in em; sizes enter by dividing the available width and multiplying the results, so
 * trying another size needs no new shaping. MeasureText stops after line breaking, and
 * TextLayoutCache repeats a layout only when its inputs change or it has gone stale.
 */
#include "Engine/Text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "Engine/Text/RichText.h"
#include "Engine/Text/TextCore.h"

namespace Kivra {

namespace {

using detail::Segment;
using detail::ShapedParagraph;

struct LineSpan {
  uint32_t glyphBegin, glyphEnd;  // glyphs of the paragraph
  float width;                    // em, without trailing spaces
  uint32_t byteBegin, byteEnd;
};

struct Broken {
  std::vector<LineSpan> lines;
  float widest = 0;       // em
  bool overflow = false;  // a piece was wider than the line
};

// Greedy filling: pieces go on the line while they fit, spaces at a line's
// end hang. A piece wider than a whole line is cut between glyph clusters.
Broken BreakLines(const ShapedParagraph& p, float maxWidth) {
  Broken out;
  LineSpan line{0, 0, 0, 0, 0};
  // Decides whether the next piece fits. Spaces that end the line so far turn into inner spaces
  // once another piece follows, so they must count here though line.width leaves them out.
  float lineFull = 0;  // with trailing spaces
  bool empty = true;
  auto finish = [&](uint32_t glyphEnd, uint32_t byteEnd) {
    line.glyphEnd = glyphEnd;
    line.byteEnd = byteEnd;
    out.widest = std::max(out.widest, line.width);
    out.lines.push_back(line);
    // The next line starts at the glyph and byte where this one ended, so lines cover the
    // paragraph without gaps.
    line = {glyphEnd, glyphEnd, 0, byteEnd, byteEnd};
    lineFull = 0;
    empty = true;
  };
  for (const Segment& s : p.segments) {
    const float visible = s.width - s.trailingSpace;
    // Only the visible part has to fit. At maxWidth 3, a piece of 2 and then one of 1.25 with 0.25
    // of trailing space share a line, as 2 + 1 is 3. The small margin absorbs float rounding.
    if (!empty && lineFull + visible > maxWidth + 1e-4f) finish(s.glyphBegin, s.byteBegin);
    if (empty && visible > maxWidth + 1e-4f) {
      // Cut the piece itself.
      out.overflow = true;
      uint32_t g = s.glyphBegin;
      while (g < s.glyphEnd) {
        float w = 0;
        uint32_t cut = g;
        while (cut < s.glyphEnd) {
          // Glyphs of one cluster stay together.
          uint32_t next = cut + 1;
          float cw = p.glyphs[cut].advance;
          while (next < s.glyphEnd && p.glyphs[next].cluster == p.glyphs[cut].cluster) cw += p.glyphs[next++].advance;
          // The cut > g test puts at least one cluster on a line even when it is too wide; without
          // it the outer loop would never advance.
          if (cut > g && w + cw > maxWidth + 1e-4f) break;
          w += cw;
          cut = next;
        }
        // The rest of the cut piece stays on an open line, so following pieces may still join it.
        if (cut >= s.glyphEnd) {
          line.width = w - s.trailingSpace;
          lineFull = w;
          empty = false;
          break;
        }
        line.width = w;
        // The line ends at the byte of the first glyph that did not fit.
        finish(cut, p.glyphs[cut].cluster);
        g = cut;
      }
    } else {
      line.width = lineFull + visible;
      lineFull += s.width;
      empty = false;
    }
    if (s.hardBreak) finish(s.glyphEnd, s.byteEnd);
  }
  // What is left, an empty text, or the empty line after a final line break.
  if (!empty || out.lines.empty() || p.segments.back().hardBreak)
    finish(uint32_t(p.glyphs.size()), p.segments.empty() ? 0 : p.segments.back().byteEnd);
  return out;
}

// In em. The first line counts from ascent to descent and further lines add the spaced line
// height: 3 lines with line height 1.2, spacing 1, ascent 0.8 and descent -0.2 give 2 * 1.2 + 1 =
// 3.4.
float BlockHeight(const Font& font, size_t lines, float spacing) {
  if (lines == 0) return 0;
  return float(lines - 1) * font.lineHeight() * spacing + (font.ascent() - font.descent());
}

// Without a font, shaped stays null; callers check both before use.
struct Prepared {
  Own<Font> font;
  RichText rich;
  std::shared_ptr<const ShapedParagraph> shaped;
};

Prepared Prepare(std::string_view text, const TextSettings& s) {
  Prepared p;
  p.font = s.font ? s.font : Font::Default();
  p.rich = RichText::Parse(text, s.richText);
  // The plain text is shaped, so clusters are offsets into rich.plain and need sourceByte to get
  // back to the source.
  if (p.font) p.shaped = FontLibrary::Current().core().Shape(*p.font, p.rich.plain, s.language);
  return p;
}

// The largest size that fits, to half a unit.
float FitSize(const Prepared& p, const TextSettings& s, Rect rect) {
  auto fits = [&](float size) {
    Broken b = BreakLines(*p.shaped, s.wrap ? rect.width / size : std::numeric_limits<float>::infinity());
    // A size at which a piece had to be cut is refused, even if the cut lines would fit the
    // rectangle.
    if (b.overflow || b.widest * size > rect.width + 1e-3f) return false;
    return BlockHeight(*p.font, b.lines.size(), s.lineSpacing) * size <= rect.height + 1e-3f;
  };
  // The floor of 0.5 keeps the division by size away from zero, and hi is never below lo.
  float lo = std::max(s.minSize, 0.5f), hi = std::max(s.maxSize, lo);
  if (fits(hi)) return hi;
  // When even the smallest size is too big it is returned anyway; LayoutText then reports the
  // misfit in fits.
  if (!fits(lo)) return lo;
  // lo has passed and hi has failed throughout. From 10 and 20 with a limit of 13.3, the tries 15,
  // 12.5, 13.75, 13.125 and 13.4375 leave lo at 13.125, which is returned as 13.
  while (hi - lo > 0.5f) {
    const float mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return std::floor(lo * 2) / 2;
}

// Converts an outline width to a distance threshold, where 128 is the glyph's own edge and lower
// values lie further out. 0.05 em is 3.2 atlas pixels, giving 128 - 40.64, cut to 87. From 10
// pixels (0.15625 em) on, the result stays at 1.
uint32_t EdgeByte(float widthEm) {
  const float px = widthEm * float(detail::GlyphAtlas::kBasePixels);
  return uint32_t(std::clamp(128.0f - px * 127.0f / float(detail::GlyphAtlas::kSpread), 1.0f, 255.0f));
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s, Rect rect) {
  auto& lib = FontLibrary::Current();
  auto& core = lib.core();
  ++core.counters.layouts;
  TextLayout out;
  Prepared p = Prepare(text, s);
  // Without a font the result is the default layout, with no lines or glyphs.
  if (!p.font || !p.shaped) return out;
  const Font& font = *p.font;
  const float size = s.autoSize ? FitSize(p, s, rect) : s.size;
  out.fontSize = size;
  const float maxWidth = s.wrap ? rect.width / size : std::numeric_limits<float>::infinity();
  Broken broken = BreakLines(*p.shaped, maxWidth);
  // The preferred width is that of the text broken only at hard breaks, while the preferred height
  // follows the wrapped lines.
  const Broken unwrapped = s.wrap ? BreakLines(*p.shaped, std::numeric_limits<float>::infinity()) : broken;
  const float blockHeight = BlockHeight(font, broken.lines.size(), s.lineSpacing) * size;
  out.preferredSize = {unwrapped.widest * size, blockHeight};
  out.fits = !broken.overflow && broken.widest * size <= rect.width + 1e-3f && blockHeight <= rect.height + 1e-3f;

  // y points up, so top is the block's upper edge and lines go down from it. A block of 40 centred
  // in a rectangle from 0 to 100 has its top at 70.
  float top = rect.yMax();
  if (s.valign == TextVAlign::Middle) top = rect.y + rect.height / 2 + blockHeight / 2;
  if (s.valign == TextVAlign::Bottom) top = rect.y + blockHeight;

  // Source indices of code points, for quads that know where they came from.
  std::vector<uint32_t> charIndex(text.size() + 1, 0);
  {
    // Continuation bytes get the index of their lead byte. For "aéb" the first pass writes 0, 1,
    // 2, 2, as n has already moved on after the lead; the second lowers the continuation byte,
    // giving 0, 1, 1, 2, and the end entry is 3.
    uint32_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      charIndex[i] = n;
      if ((uint8_t(text[i]) & 0xC0) != 0x80) ++n;
    }
    for (size_t i = 0; i < text.size(); ++i)
      if ((uint8_t(text[i]) & 0xC0) == 0x80) charIndex[i] = charIndex[i] - 1;
    charIndex[text.size()] = n;
  }

  const auto& glyphs = p.shaped->glyphs;
  const auto& faces = font.faces();
  std::vector<Own<Texture>> pageOf;  // per glyph quad
  float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  for (size_t li = 0; li < broken.lines.size(); ++li) {
    const LineSpan& ls = broken.lines[li];
    TextLine line;
    line.baseline = top - font.ascent() * size - float(li) * font.lineHeight() * s.lineSpacing * size;
    const float w = ls.width * size;
    // The width used for alignment leaves out hanging spaces, so they do not shift centred or
    // right-aligned lines.
    line.left = rect.x;
    if (s.align == TextAlign::Center) line.left = rect.x + (rect.width - w) / 2;
    if (s.align == TextAlign::Right) line.left = rect.xMax() - w;
    line.width = w;
    line.sourceBegin = p.rich.sourceByte[std::min<size_t>(ls.byteBegin, p.rich.sourceByte.size() - 1)];
    line.sourceEnd = p.rich.sourceByte[std::min<size_t>(ls.byteEnd, p.rich.sourceByte.size() - 1)];
    float pen = 0;
    for (uint32_t gi = ls.glyphBegin; gi < ls.glyphEnd; ++gi) {
      const detail::ShapedGlyph& sg = glyphs[gi];
      const float penX = line.left + pen * size;
      // The pen moves before the skips below, so glyphs that draw nothing, such as spaces, still
      // take their room.
      pen += sg.advance;
      if (sg.glyph == UINT32_MAX) continue;
      // Glyph 0 is the font's missing-glyph box: it is counted and drawn.
      if (sg.glyph == 0) ++out.missingGlyphs;
      const detail::AtlasGlyph& ag = core.atlas.Get(*faces[sg.face], sg.glyph, core.counters);
      if (ag.empty) continue;
      GlyphQuad q;
      const float x0 = penX + (sg.offset.x + ag.boxMin.x) * size, x1 = penX + (sg.offset.x + ag.boxMax.x) * size;
      const float y0 = line.baseline + (sg.offset.y + ag.boxMin.y) * size;
      const float y1 = line.baseline + (sg.offset.y + ag.boxMax.y) * size;
      // Corners run clockwise from the top left, and emit pairs them with texture coordinates in
      // the same order, uvMin at the top left.
      q.corners[0] = {x0, y1};
      q.corners[1] = {x1, y1};
      q.corners[2] = {x1, y0};
      q.corners[3] = {x0, y0};
      q.uvMin = ag.uvMin;
      q.uvMax = ag.uvMax;
      q.colored = ag.color;
      const auto tagged = p.rich.ColorAt(sg.cluster);
      q.color = tagged ? *tagged : s.color;
      // Picture glyphs keep their own colours; only the opacity of the text or tag colour applies.
      if (q.colored) q.color = Color(1, 1, 1, q.color.a);
      q.sourceByte = p.rich.sourceByte[std::min<size_t>(sg.cluster, p.rich.sourceByte.size() - 1)];
      q.sourceChar = charIndex[std::min<size_t>(q.sourceByte, text.size())];
      q.line = uint16_t(li);
      minX = std::min(minX, x0);
      maxX = std::max(maxX, x1);
      minY = std::min(minY, y0);
      maxY = std::max(maxY, y1);
      out.glyphs.push_back(q);
      Own<Texture> page = core.atlas.page(ag.color, ag.page);
      if (std::none_of(out.mesh.begin(), out.mesh.end(), [&](const TextMeshPart& m) { return m.texture == page; }))
        out.mesh.push_back({page, {}});
      // Pushed together with out.glyphs, so index k means the same quad in both lists when the
      // vertices are built.
      pageOf.push_back(std::move(page));
    }
    out.lines.push_back(line);
  }
  // Covers the glyph boxes only, without outline or shadow. With nothing drawn it is an empty
  // rectangle at the top left of the block.
  out.bounds = out.glyphs.empty() ? Rect{rect.x, top, 0, 0} : Rect{minX, minY, maxX - minX, maxY - minY};

  // Vertices: per page, shadows, then outlines, then faces, so that no
  // outline covers a neighbouring letter.
  const bool outline = s.outline.color.a > 0 && s.outline.width > 0;
  const bool shadow = s.shadow.color.a > 0;
  const uint32_t faceEdge = 128;
  // The shadow uses this edge too, so outlined text casts a shadow as wide as its outline.
  const uint32_t outlineEdge = outline ? EdgeByte(s.outline.width) : faceEdge;
  // At most 96, to fit the byte above the edge in the vertex data: softness 0.5 gives 48, and with
  // edge 128 the data is 128 + 48 * 256 = 12416.
  const uint32_t softness = uint32_t(std::clamp(s.shadow.softness, 0.0f, 1.0f) * 96.0f);
  auto emit = [](std::vector<Vertex>& v, const GlyphQuad& q, Vec2 shift, uint32_t rgba, uint32_t data) {
    const Vec2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
    for (int k = 0; k < 4; ++k) v.push_back({q.corners[k] + shift, uv[k], rgba, data});
  };
  for (auto& part : out.mesh) {
    const bool colorPage = part.texture->format() == TextureFormat::Rgba8;
    const int layers = colorPage ? 1 : 1 + int(outline) + int(shadow);
    // An upper bound, as it counts the glyphs of the other pages as well.
    part.vertices.reserve(out.glyphs.size() * 4 * size_t(layers));
    if (!colorPage && shadow)
      for (size_t k = 0; k < out.glyphs.size(); ++k)
        if (pageOf[k] == part.texture) {
          Color c = s.shadow.color;
          // Scaled by the glyph's own alpha, so faded text fades its shadow with it.
          c.a *= out.glyphs[k].color.a;
          emit(part.vertices, out.glyphs[k], s.shadow.offset, c.ToRgba8(), outlineEdge | (softness << 8));
        }
    if (!colorPage && outline)
      for (size_t k = 0; k < out.glyphs.size(); ++k)
        if (pageOf[k] == part.texture) {
          Color c = s.outline.color;
          c.a *= out.glyphs[k].color.a;
          emit(part.vertices, out.glyphs[k], {0, 0}, c.ToRgba8(), outlineEdge);
        }
    for (size_t k = 0; k < out.glyphs.size(); ++k)
      if (pageOf[k] == part.texture)
        emit(part.vertices, out.glyphs[k], {0, 0}, out.glyphs[k].color.ToRgba8(), faceEdge);
  }
  // Shapes first, pictures over them.
  std::stable_partition(out.mesh.begin(), out.mesh.end(),
                        [](const TextMeshPart& m) { return m.texture->format() == TextureFormat::Distance8; });
  out.atlasGeneration = lib.atlasGeneration();
  return out;
}

Vec2 MeasureText(std::string_view text, const TextSettings& s, float width) {
  ++FontLibrary::Current().core().counters.layouts;
  Prepared p = Prepare(text, s);
  if (!p.font || !p.shaped) return {0, 0};
  const float size = s.size;
  const Broken unwrapped = BreakLines(*p.shaped, std::numeric_limits<float>::infinity());
  // An endless width or wrapping turned off would give the same lines again, so the first result
  // is reused.
  const Broken wrapped = s.wrap && std::isfinite(width) ? BreakLines(*p.shaped, width / size) : unwrapped;
  // The width ignores wrapping, but the height counts the lines wrapped at the given width. The
  // size is s.size even when autoSize is set.
  return {unwrapped.widest * size, BlockHeight(*p.font, wrapped.lines.size(), s.lineSpacing) * size};
}

bool TextLayoutCache::IsCurrent(std::string_view text, const TextSettings& settings, Rect rect) const {
  return valid_ && rect_ == rect && text_ == text && settings_ == settings && !layout_.IsStale();
}

// The reference points into the cache, and the next call with other inputs overwrites what it
// refers to.
const TextLayout& TextLayoutCache::Get(std::string_view text, const TextSettings& settings, Rect rect) {
  if (IsCurrent(text, settings, rect)) return layout_;
  text_.assign(text);
  settings_ = settings;
  rect_ = rect;
  layout_ = LayoutText(text, settings, rect);
  valid_ = true;
  return layout_;
}

}  // namespace Kivra
