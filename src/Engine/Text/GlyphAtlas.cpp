// The glyph atlas. Shapes are stored as signed distance fields, so one
// rasterisation serves every size and scale, outlines and shadows come from
// the same texels, and all text shares a few textures (and batches).
// FreeType's own distance renderer takes 8 to 30 ms a glyph here; a distance
// transform over its plain coverage bitmap takes a fraction of one.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Text/TextCore.h"

namespace Kivra::detail {

namespace {

// Large but finite on purpose: Edt1d subtracts two of these, which gives 0 here but NaN with a
// real infinity.
constexpr float kInf = 1e20f;

// Squared distance transform of one row or column (Felzenszwalb and
// Huttenlocher), in place over f[0], f[stride], ...
void Edt1d(float* f, int n, ptrdiff_t stride, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  // Needs n of at least 1. The scratch vectors are the caller's, so their storage is reused from
  // one row to the next; z has one more slot for the bound that closes the last parabola.
  d.resize(size_t(n));
  v.resize(size_t(n));
  z.resize(size_t(n) + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  // Builds the lower envelope of the parabolas (x - q)^2 + f[q]. v holds the samples that are
  // lowest somewhere, z the point where each takes over. A new one that crosses before the last
  // takes over hides it, so that one is popped; the first is never popped, which keeps k from
  // going below 0. For {0, kInf, kInf}, sample 2 pops sample 1, and the result is {0, 1, 4}.
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int r = v[size_t(k)];
      s = ((f[ptrdiff_t(q) * stride] + float(q * q)) - (f[ptrdiff_t(r) * stride] + float(r * r))) /
          float(2 * q - 2 * r);
      if (s <= z[size_t(k)] && k > 0) {
        --k;
        continue;
      }
      break;
    }
    ++k;
    v[size_t(k)] = q;
    z[size_t(k)] = s;
    z[size_t(k) + 1] = kInf;
  }
  // The bounds in z ascend, so k only moves forward and the pass stays linear. Results go to d
  // first because f[r] is still read for later samples.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[size_t(k) + 1] < float(q)) ++k;
    const int r = v[size_t(k)];
    d[size_t(q)] = float((q - r) * (q - r)) + f[ptrdiff_t(r) * stride];
  }
  for (int q = 0; q < n; ++q) f[ptrdiff_t(q) * stride] = d[size_t(q)];
}

void Edt2d(std::vector<float>& grid, int w, int h) {
  std::vector<float> d;
  std::vector<int> v;
  std::vector<float> z;
  // Squared distances split by axis: columns leave dy^2 in each cell, then rows add dx^2. A texel
  // 3 down and 4 across from the shape holds 9, then 16 + 9 = 25.
  for (int x = 0; x < w; ++x) Edt1d(&grid[size_t(x)], h, w, d, v, z);
  for (int y = 0; y < h; ++y) Edt1d(&grid[size_t(y) * size_t(w)], w, 1, d, v, z);
}

}  // namespace

// Packs in shelves, rows of similar height stacked down a page. The page number counts within the
// list given, so it means nothing without knowing which list that was. False means the page limit
// is reached.
bool GlyphAtlas::Place(std::vector<Page>& pages, bool color, int w, int h, uint16_t& page, int& x, int& y) {
  constexpr int kGap = 2;  // keeps neighbours out of filtering and mip levels
  w += kGap;
  h += kGap;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (auto& shelf : pages[p].shelves) {
      // A shelf takes heights from 70% of its own up to all of it, so small glyphs don't waste
      // tall shelves: one of 40 takes 28 to 40, gap included.
      if (h <= shelf.h && h * 10 >= shelf.h * 7 && shelf.x + w <= kPageSize) {
        page = uint16_t(p);
        x = shelf.x;
        y = shelf.y;
        shelf.x += w;
        return true;
      }
    }
    // Shelves are only appended, so the last one's bottom is where the free space starts.
    int top = pages[p].shelves.empty() ? 0 : pages[p].shelves.back().y + pages[p].shelves.back().h;
    if (top + h <= kPageSize && w <= kPageSize) {
      pages[p].shelves.push_back({top, h, w});
      page = uint16_t(p);
      x = 0;
      y = top;
      return true;
    }
  }
  if (int(pages.size()) >= kMaxPages) return false;
  Page fresh;
  TextureOptions options;
  options.mipmaps = color;
  // A window's device keeps the page; new glyphs go up on their own.
  options.keepPixels = false;
  fresh.texture = Texture::Blank(kPageSize, kPageSize, color ? TextureFormat::Rgba8 : TextureFormat::Distance8, options,
                                 color ? "glyphs-color" : "glyphs");
  pages.push_back(std::move(fresh));
  // The gap comes off again because the call adds it back.
  return Place(pages, color, w - kGap, h - kGap, page, x, y);
}

// Both page lists go, even if only one was full, since glyphs_ indexes both. References returned
// by Get die here.
void GlyphAtlas::Reset(TextCounters& counters) {
  glyphs_.clear();
  sdf_.clear();
  color_.clear();
  ++generation_;
  ++counters.atlasResets;
}

const AtlasGlyph& GlyphAtlas::Get(Face& face, uint32_t glyph, TextCounters& counters) {
  // Face id in the high half, glyph index in the low: glyph 65 of face 3 is (3 << 32) | 65.
  const uint64_t key = (uint64_t(face.id) << 32) | glyph;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  AtlasGlyph g = face.color ? RasterizeColor(face, glyph) : RasterizeShape(face, glyph);
  if (g.page == UINT16_MAX) {
    // Every page is full: start over. Layouts made before see a new
    // generation and lay out again.
    Reset(counters);
    g = face.color ? RasterizeColor(face, glyph) : RasterizeShape(face, glyph);
    // Still no room in an empty atlas: a default entry is cached, so asking for this glyph again
    // doesn't reset everything each time.
    if (g.page == UINT16_MAX) g = AtlasGlyph{};
  }
  ++counters.glyphsRasterized;
  return glyphs_.emplace(key, g).first->second;
}

AtlasGlyph GlyphAtlas::RasterizeShape(Face& face, uint32_t glyph) {
  AtlasGlyph out;
  FT_Set_Pixel_Sizes(face.ft, 0, kBasePixels);
  // Hinting would bend the outline to the base size's pixel grid, but the field is drawn at other
  // sizes; embedded bitmaps are skipped in favour of the outline.
  if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
  FT_GlyphSlot slot = face.ft->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0) return out;
  const int pad = kSpread;
  const int w = int(bm.width) + 2 * pad, h = int(bm.rows) + 2 * pad;
  // outer becomes the distance to the shape, inner the distance to the background. The starting
  // values describe empty space, which is right for the padding the loop below never touches.
  std::vector<float> outer(size_t(w) * size_t(h), kInf), inner(size_t(w) * size_t(h), 0);
  for (unsigned y = 0; y < bm.rows; ++y) {
    const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
    for (unsigned x = 0; x < bm.width; ++x) {
      // Coverage 0.25 gives outer 0.0625 and inner 0, so 0.25 texels outside; 0.75 gives the
      // reverse; 0.5 is right on the edge.
      const float a = float(row[x]) / 255.0f;
      const size_t i = (size_t(y) + size_t(pad)) * size_t(w) + size_t(x) + size_t(pad);
      // Partly covered texels put the edge inside themselves.
      outer[i] = a >= 1 ? 0 : a <= 0 ? kInf : std::pow(std::max(0.0f, 0.5f - a), 2.0f);
      inner[i] = a >= 1 ? kInf : a <= 0 ? 0 : std::pow(std::max(0.0f, a - 0.5f), 2.0f);
    }
  }
  Edt2d(outer, w, h);
  Edt2d(inner, w, h);
  std::vector<uint8_t> field(size_t(w) * size_t(h));
  for (size_t i = 0; i < field.size(); ++i) {
    const float d = std::sqrt(outer[i]) - std::sqrt(inner[i]);  // > 0 outside
    // The edge lands on 128, kSpread texels inside on 255, kSpread outside on 1; anything farther
    // is clamped.
    field[i] = uint8_t(std::clamp(128.0f - d * (127.0f / float(kSpread)), 0.0f, 255.0f));
  }
  uint16_t page;
  int x, y;
  if (!Place(sdf_, false, w, h, page, x, y)) {
    out.page = UINT16_MAX;
    return out;
  }
  sdf_[page].texture->Write(x, y, w, h, field.data(), w);
  const float em = 1.0f / float(kBasePixels);
  out.empty = false;
  out.page = page;
  // In ems from the glyph origin, y up, padding included, so the quad matches the padded texels.
  out.boxMin = {float(slot->bitmap_left - pad) * em, float(slot->bitmap_top - int(bm.rows) - pad) * em};
  out.boxMax = {float(slot->bitmap_left + int(bm.width) + pad) * em, float(slot->bitmap_top + pad) * em};
  const float s = 1.0f / float(kPageSize);
  // Texture rows run down while the box runs up, so uvMin.y belongs to boxMax.y.
  out.uvMin = {float(x) * s, float(y) * s};
  out.uvMax = {float(x + w) * s, float(y + h) * s};
  return out;
}

AtlasGlyph GlyphAtlas::RasterizeColor(Face& face, uint32_t glyph) {
  AtlasGlyph out;
  // Bitmap-only fonts can't be scaled by FreeType, so a size they carry is selected, the first
  // one.
  if (face.ft->num_fixed_sizes > 0)
    FT_Select_Size(face.ft, 0);
  else
    FT_Set_Pixel_Sizes(face.ft, 0, kBasePixels);
  if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_COLOR) != 0) return out;
  FT_GlyphSlot slot = face.ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_BGRA) return out;
  const int w = int(bm.width), h = int(bm.rows);
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + ptrdiff_t(x) * 4;
      uint8_t* o = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // Dividing by alpha undoes the premultiplication, with a / 2 for rounding: c = 64 at a = 128
      // gives 16384 / 128 = 128. Zero alpha gives 0 instead of a division by zero.
      const unsigned a = p[3];
      // FreeType's colour bitmaps are premultiplied BGRA; textures are straight RGBA.
      auto un = [a](unsigned c) { return uint8_t(a ? std::min(255u, (c * 255u + a / 2) / a) : 0); };
      o[0] = un(p[2]);
      o[1] = un(p[1]);
      o[2] = un(p[0]);
      o[3] = uint8_t(a);
    }
  }
  uint16_t page;
  int x, y;
  if (!Place(color_, true, w, h, page, x, y)) {
    out.page = UINT16_MAX;
    return out;
  }
  color_[page].texture->Write(x, y, w, h, rgba.data(), w * 4);
  // The selected size may differ from kBasePixels, so ems come from the face's actual pixels per
  // em: at 100, a bitmap 120 high with its top at 90 spans -0.3 to 0.9.
  const float ppem = float(face.ft->size->metrics.y_ppem > 0 ? face.ft->size->metrics.y_ppem : kBasePixels);
  const float em = 1.0f / ppem;
  out.empty = false;
  out.color = true;
  out.page = page;
  out.boxMin = {float(slot->bitmap_left) * em, float(slot->bitmap_top - h) * em};
  out.boxMax = {float(slot->bitmap_left + w) * em, float(slot->bitmap_top) * em};
  const float s = 1.0f / float(kPageSize);
  out.uvMin = {float(x) * s, float(y) * s};
  out.uvMax = {float(x + w) * s, float(y + h) * s};
  return out;
}

}  // namespace Kivra::detail
