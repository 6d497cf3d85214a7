/*
 * Leaves out the parts of a frame's quads that later opaque drawing hides or that show clear
 * texels alone, so that fewer pixels are blended. Cut copies the list's vertices and runs CutPass
 * on each pass, which walks commands and pieces from last drawn to first over a bit grid of screen
 * blocks. Each quad is tested against the blocks covered so far, then dropped, kept or cut by
 * EmitVisible, and after that Occlude adds its own opaque area. OpacityMap supplies the texture
 * side: Core gives texels sure to be opaque, Shown the texels that may not be clear. Every doubt
 * is settled towards drawing: an unknown block neither covers nor gets trimmed.
 */
#include "Engine/Render/HiddenQuads.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Kivra {

// Rounds the size up to whole blocks, so a partial block at the right or bottom edge has a cell
// too. Cells start at 0, which claims neither opaque nor clear; a negative size gives an empty
// map.
void OpacityMap::Reset(int width, int height) {
  cellsX_ = (std::max(width, 0) + kCell - 1) / kCell;
  cellsY_ = (std::max(height, 0) + kCell - 1) / kCell;
  cells_.assign(size_t(cellsX_) * size_t(cellsY_), 0);
  Forget();
}

// Restarts the blocks that `r` touches and drops the remembered answers, which may have rested on
// them.
void OpacityMap::BeginRegion(IntRect r) {
  Forget();
  const int x0 = std::max(r.x, 0) / kCell, y0 = std::max(r.y, 0) / kCell;
  const int x1 = std::min((r.x + r.width + kCell - 1) / kCell, cellsX_);
  const int y1 = std::min((r.y + r.height + kCell - 1) / kCell, cellsY_);
  for (int cy = y0; cy < y1; ++cy)
    for (int cx = x0; cx < x1; ++cx) {
      // A block wholly inside starts with both flags, to be taken away as texels contradict them.
      // One that `r` merely overlaps gets 0, since its other texels are not part of the region and
      // nothing can be claimed for them.
      const bool inside = cx * kCell >= r.x && cy * kCell >= r.y && (cx + 1) * kCell <= r.x + r.width &&
                          (cy + 1) * kCell <= r.y + r.height;
      cells_[size_t(cy) * size_t(cellsX_) + size_t(cx)] = inside ? kOpaque | kClear : 0;
    }
}

namespace {
// Each of the four numbers gets 16 bits in the key, so rectangles reaching this limit are turned
// away, as are negative positions, whose sign bits would spill over the other fields.
constexpr int kMaxTexels = 1 << 16;
bool Keyable(IntRect t) {
  return t.width > 0 && t.height > 0 && t.x >= 0 && t.y >= 0 && t.x + t.width < kMaxTexels &&
         t.y + t.height < kMaxTexels;
}
uint64_t Key(IntRect t) {
  return uint64_t(t.x) | uint64_t(t.y) << 16 | uint64_t(t.width) << 32 | uint64_t(t.height) << 48;
}
}  // namespace

// The answer is worked out on first use and kept: negative means not known yet, 0 no, positive
// yes. An empty map counts as not opaque.
bool OpacityMap::AllOpaque() const {
  if (allOpaque_ < 0)
    allOpaque_ = !cells_.empty() && std::all_of(cells_.begin(), cells_.end(), [](uint8_t c) { return c & kOpaque; });
  return allOpaque_ > 0;
}

// Bounding rectangle, in texels, of the blocks within `t` that are not known clear, cut back to
// `t`. A rectangle that cannot be keyed comes back whole, which trims nothing.
IntRect OpacityMap::Shown(IntRect t) const {
  if (!Keyable(t)) return t;
  const uint64_t key = Key(t);
  if (auto it = shown_.find(key); it != shown_.end()) return it->second;
  // Every block the rectangle touches; one outside the map is not known clear.
  const int cx0 = t.x / kCell, cy0 = t.y / kCell;
  const int cx1 = (t.x + t.width + kCell - 1) / kCell, cy1 = (t.y + t.height + kCell - 1) / kCell;
  // The bounds start inside out, so if every block is clear they stay that way and the result has
  // no area.
  int x0 = cx1, y0 = cy1, x1 = cx0, y1 = cy0;
  for (int cy = cy0; cy < cy1; ++cy)
    for (int cx = cx0; cx < cx1; ++cx)
      if (!Clear(cx, cy)) {
        x0 = std::min(x0, cx), y0 = std::min(y0, cy);
        x1 = std::max(x1, cx + 1), y1 = std::max(y1, cy + 1);
      }
  IntRect shown;
  if (x1 > x0 && y1 > y0) {
    const int sx0 = std::max(x0 * kCell, t.x), sy0 = std::max(y0 * kCell, t.y);
    const int sx1 = std::min(x1 * kCell, t.x + t.width), sy1 = std::min(y1 * kCell, t.y + t.height);
    shown = {sx0, sy0, sx1 - sx0, sy1 - sy0};
  }
  // Bounds the memory: past 4096 entries the whole cache goes and fills again. The result is
  // returned from a local, so clearing does not touch it.
  if (shown_.size() > 4096) shown_.clear();
  shown_.emplace(key, shown);
  return shown;
}

// Largest rectangle of opaque blocks inside `t`, in texels, found once and remembered. It rounds
// inwards where Shown rounds outwards, and a rectangle that cannot be keyed gives an empty core,
// which hides nothing.
IntRect OpacityMap::Core(IntRect t) const {
  if (!Keyable(t)) return {};
  const uint64_t key = Key(t);
  if (auto it = cores_.find(key); it != cores_.end()) return it->second;
  // The blocks wholly inside, then the largest rectangle of opaque ones: row
  // by row, each column's run of opaque blocks ending there is a histogram.
  const int cx0 = (t.x + kCell - 1) / kCell, cy0 = (t.y + kCell - 1) / kCell;
  const int cx1 = std::min((t.x + t.width) / kCell, cellsX_), cy1 = std::min((t.y + t.height) / kCell, cellsY_);
  IntRect best;
  if (cx1 > cx0 && cy1 > cy0) {
    const int n = cx1 - cx0;
    // The extra last height stays 0, so reaching it pops every run still open at the end of a row.
    std::vector<int> heights(size_t(n) + 1, 0), stack;
    int bestArea = 0;
    for (int cy = cy0; cy < cy1; ++cy) {
      for (int i = 0; i < n; ++i) heights[size_t(i)] = Opaque(cx0 + i, cy) ? heights[size_t(i)] + 1 : 0;
      stack.clear();
      for (int i = 0; i <= n; ++i) {
        // The stack holds columns of rising height. A column that is not higher closes those
        // before it, and each closed one spans from just after the column below it on the stack up
        // to i. Heights 2, 3, 1: at i = 2 the 3 closes with area 3 * 1, then the 2 with 2 * 2 = 4,
        // and at the end the 1 with 1 * 3, so 4 wins.
        while (!stack.empty() && heights[size_t(stack.back())] >= heights[size_t(i)]) {
          const int h = heights[size_t(stack.back())];
          stack.pop_back();
          const int left = stack.empty() ? 0 : stack.back() + 1;
          if (h * (i - left) > bestArea) {
            bestArea = h * (i - left);
            best = {(cx0 + left) * kCell, (cy - h + 1) * kCell, (i - left) * kCell, h * kCell};
          }
        }
        stack.push_back(i);
      }
    }
  }
  if (cores_.size() > 4096) cores_.clear();
  cores_.emplace(key, best);
  return best;
}

// Turns a clip in device coordinates into viewport pixels, each edge rounded to the nearest one.
// With a viewport 100 wide at origin 0, -0.5..0.5 becomes 25..75. A clip turned inside out gets
// size 0, not a negative one.
IntRect ScissorOf(const Rect& clip, IntRect vp, bool flipped) {
  float y0 = clip.y, y1 = clip.yMax();
  // Mirroring swaps the ends as well as their signs, so y0 stays the lower: 0.2..0.6 becomes
  // -0.6..-0.2.
  if (flipped) std::tie(y0, y1) = std::pair(-y1, -y0);
  auto px = [](float ndc, int origin, int size) { return float(origin) + (ndc + 1) * 0.5f * float(size); };
  const int x0 = int(std::floor(px(clip.x, vp.x, vp.width) + 0.5f));
  const int x1 = int(std::floor(px(clip.xMax(), vp.x, vp.width) + 0.5f));
  const int py0 = int(std::floor(px(y0, vp.y, vp.height) + 0.5f));
  const int py1 = int(std::floor(px(y1, vp.y, vp.height) + 0.5f));
  return {x0, py0, std::max(0, x1 - x0), std::max(0, py1 - py0)};
}

namespace {
// Pixels a side of a block of the screen's grid.
constexpr int kBlock = 4;

// This form gives exactly `a` at 0 and exactly `b` at 1, so cut pieces that reach the quad's
// border keep its original corners.
float Lerp(float a, float b, float t) { return a * (1 - t) + b * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
}  // namespace

// `passes` must run parallel to the list's passes, one entry for each. The results stay in
// vertices_, indices_ and ranges_, with one range per command counted through all passes in order.
// The original vertices keep their indices, and those made by cutting follow them.
void HiddenQuads::Cut(const DrawList& list, std::span<const Pass> passes) {
  vertices_.assign(list.vertices().begin(), list.vertices().end());
  indices_.clear();
  ranges_.clear();
  size_t commands = 0;
  for (const auto& p : list.passes()) commands += p.commands.size();
  ranges_.resize(commands);
  size_t first = 0;
  for (size_t i = 0; i < list.passes().size(); ++i) {
    CutPass(list, list.passes()[i], passes[i], first);
    first += list.passes()[i].commands.size();
  }
}

// Accepts six indices as a quad if their two triangles fill one axis-aligned rectangle in pixels
// exactly once. It reads pixels_, so CutPass must have filled that first. Anything refused is
// still drawn, as separate triangles that hide nothing.
bool HiddenQuads::Classify(const DrawList& list, const uint32_t* idx, Quad& q) const {
  const auto& verts = list.vertices();
  uint32_t v[4];
  int n = 0;
  for (int i = 0; i < 6; ++i) {
    if (idx[i] >= verts.size()) return false;
    if (std::find(v, v + n, idx[i]) != v + n) continue;
    if (n == 4) return false;
    v[n++] = idx[i];
  }
  if (n != 4) return false;
  for (int t = 0; t < 2; ++t) {
    const uint32_t* k = idx + 3 * t;
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) return false;
  }
  const Vec2 p[4] = {pixels_[v[0]], pixels_[v[1]], pixels_[v[2]], pixels_[v[3]]};
  q.x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
  q.x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  q.y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
  q.y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
  // Written with a negation so that NaN positions are refused along with empty rectangles.
  if (!(q.x1 > q.x0) || !(q.y1 > q.y0)) return false;
  int seen = 0;
  for (int i = 0; i < 4; ++i) {
    const bool left = p[i].x == q.x0, right = p[i].x == q.x1, low = p[i].y == q.y0, high = p[i].y == q.y1;
    if (!(left || right) || !(low || high)) return false;
    // Corner number: bit 0 for right, bit 1 for high. So 0 is (x0, y0), 1 is (x1, y0), 2 is (x0,
    // y1) and 3 is (x1, y1); EmitVisible and MapTexels rely on this order.
    const int c = (right ? 1 : 0) + (high ? 2 : 0);
    if (seen & (1 << c)) return false;
    seen |= 1 << c;
    q.corner[c] = v[i];
  }
  // The two triangles share a diagonal, so they cover the rectangle once.
  int shared = 0, corners[2] = {};
  for (int i = 0; i < 3; ++i)
    if (std::find(idx + 3, idx + 6, idx[i]) != idx + 6 && shared < 2)
      corners[shared++] = int(std::find(q.corner, q.corner + 4, idx[i]) - q.corner);
  // Opposite corners differ in both bits: 0 ^ 3 and 1 ^ 2 are 3. Triangles sharing a side instead,
  // such as 0 and 1, would overlap and leave part of the rectangle bare.
  if (shared != 2 || (corners[0] ^ corners[1]) != 3) return false;
  const Vertex* c[4];
  for (int i = 0; i < 4; ++i) c[i] = &verts[q.corner[i]];
  // True when u depends on x alone and v on y alone. Then a screen rectangle matches a texel
  // rectangle, and interpolating between four corners agrees with what the two triangles draw.
  q.alongAxes =
      c[0]->uv.x == c[2]->uv.x && c[1]->uv.x == c[3]->uv.x && c[0]->uv.y == c[1]->uv.y && c[2]->uv.y == c[3]->uv.y;
  // Cut pieces copy colour and data from corner 0, so a quad may be cut only if these are equal at
  // all four corners.
  q.even = true;
  q.opaqueColour = true;
  for (int i = 0; i < 4; ++i) {
    q.even = q.even && c[i]->color == c[0]->color && c[i]->data == c[0]->data;
    q.opaqueColour = q.opaqueColour && (c[i]->color >> 24) == 0xff;
  }
  return true;
}

// Marks the blocks from (cx0, cy0) up to but not including (cx1, cy1), after clamping them to the
// grid; an empty range does nothing.
void HiddenQuads::Cover(int cx0, int cy0, int cx1, int cy1) {
  cx0 = std::max(cx0, 0), cy0 = std::max(cy0, 0), cx1 = std::min(cx1, cellsX_), cy1 = std::min(cy1, cellsY_);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  for (int cy = cy0; cy < cy1; ++cy) {
    uint64_t* row = &covered_[size_t(cy) * size_t(words_)];
    for (int w = cx0 / 64; w <= (cx1 - 1) / 64; ++w) {
      const int a = std::max(cx0 - w * 64, 0), b = std::min(cx1 - w * 64, 64);
      // Sets bits a up to b of one word. Blocks 60..69 set bits 60..63 of word 0 and bits 0..5 of
      // word 1. A full word is handled apart because shifting a 64-bit value by 64 is undefined.
      row[w] |= (b == 64 ? ~0ull : (1ull << b) - 1) & ~((1ull << a) - 1);
    }
  }
}

// Unlike Cover, this and AllCovered do not clamp: the caller passes a range that is not empty and
// lies within the grid.
bool HiddenQuads::AnyCovered(int cx0, int cy0, int cx1, int cy1) const {
  for (int cy = cy0; cy < cy1; ++cy) {
    const uint64_t* row = &covered_[size_t(cy) * size_t(words_)];
    for (int w = cx0 / 64; w <= (cx1 - 1) / 64; ++w) {
      const int a = std::max(cx0 - w * 64, 0), b = std::min(cx1 - w * 64, 64);
      if (row[w] & (b == 64 ? ~0ull : (1ull << b) - 1) & ~((1ull << a) - 1)) return true;
    }
  }
  return false;
}

bool HiddenQuads::AllCovered(int cx0, int cy0, int cx1, int cy1) const {
  for (int cy = cy0; cy < cy1; ++cy) {
    const uint64_t* row = &covered_[size_t(cy) * size_t(words_)];
    for (int w = cx0 / 64; w <= (cx1 - 1) / 64; ++w) {
      const int a = std::max(cx0 - w * 64, 0), b = std::min(cx1 - w * 64, 64);
      const uint64_t mask = (b == 64 ? ~0ull : (1ull << b) - 1) & ~((1ull << a) - 1);
      if ((row[w] & mask) != mask) return false;
    }
  }
  return true;
}

// Appends triangles for the part of the quad inside `w` that lies in uncovered blocks. The quad
// must be even and have its texture along the axes, because new vertices take just position and uv
// by interpolation. The block range must already be clamped to the grid.
void HiddenQuads::EmitVisible(const Quad& q, const PixelRect& w, int cx0, int cy0, int cx1, int cy1,
                              std::vector<uint32_t>& out) {
  // Copies: the list grows below.
  const Vertex base = vertices_[q.corner[0]], v10 = vertices_[q.corner[1]];
  const Vertex v01 = vertices_[q.corner[2]], v11 = vertices_[q.corner[3]];
  // Fractions across the whole quad of a point kept within `w`.
  auto frac = [](float p, float lo, float hi, float wlo, float whi) {
    // Block lines can lie outside the window, so they are pulled to its edge first. The ends
    // return exact 0 and 1 rather than a rounded quotient.
    p = std::clamp(p, wlo, whi);
    return p <= lo ? 0.0f : p >= hi ? 1.0f : (p - lo) / (hi - lo);
  };
  auto add = [&](float fx, float fy) {
    Vertex v = base;
    v.position = Lerp(Lerp(base.position, v10.position, fx), Lerp(v01.position, v11.position, fx), fy);
    v.uv = Lerp(Lerp(base.uv, v10.uv, fx), Lerp(v01.uv, v11.uv, fx), fy);
    vertices_.push_back(v);
    return uint32_t(vertices_.size() - 1);
  };
  // Rows of blocks with the same runs of uncovered blocks make one band;
  // each run of a band is one quad.
  auto flush = [&](int r0, int r1) {
    const float fy0 = frac(float(r0 * kBlock), q.y0, q.y1, w.y0, w.y1);
    const float fy1 = frac(float(r1 * kBlock), q.y0, q.y1, w.y0, w.y1);
    // Runs are stored as pairs of first block and block after the last. If two rows leave 0..10
    // free and a third leaves 0..4 and 6..10, the result is one quad two rows high and two quads
    // below it.
    for (size_t i = 0; i + 1 < lastRuns_.size(); i += 2) {
      const float fx0 = frac(float(lastRuns_[i] * kBlock), q.x0, q.x1, w.x0, w.x1);
      const float fx1 = frac(float(lastRuns_[i + 1] * kBlock), q.x0, q.x1, w.x0, w.x1);
      if (!(fx1 > fx0) || !(fy1 > fy0)) continue;
      const uint32_t a = add(fx0, fy0), b = add(fx0, fy1), c = add(fx1, fy1), d = add(fx1, fy0);
      out.insert(out.end(), {a, b, c, c, d, a});
    }
  };
  lastRuns_.clear();
  int bandStart = cy0;
  for (int cy = cy0; cy < cy1; ++cy) {
    runs_.clear();
    const uint64_t* row = &covered_[size_t(cy) * size_t(words_)];
    for (int cx = cx0; cx < cx1;) {
      if (row[cx / 64] >> (cx % 64) & 1) {
        ++cx;
        continue;
      }
      const int from = cx;
      while (cx < cx1 && !(row[cx / 64] >> (cx % 64) & 1)) ++cx;
      runs_.push_back(uint16_t(from));
      runs_.push_back(uint16_t(cx));
    }
    // flush reads lastRuns_, which still describes the band above, so it must come before the swap
    // that puts this row's runs there.
    if (cy > cy0 && runs_ != lastRuns_) {
      flush(bandStart, cy);
      bandStart = cy;
    }
    std::swap(runs_, lastRuns_);
  }
  // The last band has no differing row after it to close it.
  flush(bandStart, cy1);
}

// Works out which texels the quad shows and how far around a sample point the filter may read.
// False means nothing can be said about its texels, and then the quad is neither trimmed nor, when
// it blends a texture, used to hide others.
bool HiddenQuads::MapTexels(const DrawList::Command& c, const Quad& q, bool oneLevel, Texels& m) const {
  // What the map says of a picture written since its upload no longer holds.
  const Texture* t = c.texture.Get();
  if (!t || !q.alongAxes || t->format() != TextureFormat::Rgba8 || t->isRenderTarget() || !t->opacity() ||
      t->gpu().version != t->version())
    return false;
  const Vertex& a = vertices_[q.corner[0]];
  const Vertex& d = vertices_[q.corner[3]];
  // u0 and v0 belong to the low pixel corner and may be the larger ones when the picture is
  // mirrored, hence the min and max wherever they are used.
  m.u0 = a.uv.x * float(t->width()), m.u1 = d.uv.x * float(t->width());
  m.v0 = a.uv.y * float(t->height()), m.v1 = d.uv.y * float(t->height());
  if (m.u0 == m.u1 || m.v0 == m.v1) return false;
  // The whole texels inside the quad. The small tolerance stops rounding from losing one: a left
  // edge at 10.0004 still starts at texel 10, not 11.
  m.span = {int(std::ceil(std::min(m.u0, m.u1) - 1e-3f)), int(std::ceil(std::min(m.v0, m.v1) - 1e-3f)), 0, 0};
  m.span.width = int(std::floor(std::max(m.u0, m.u1) + 1e-3f)) - m.span.x;
  m.span.height = int(std::floor(std::max(m.v0, m.v1) + 1e-3f)) - m.span.y;
  // A filtered sample reads texels around it, and a smaller mip level
  // averages over more of them.
  const float texelsPerPixel = std::max(std::abs(m.u1 - m.u0) / (q.x1 - q.x0), std::abs(m.v1 - m.v0) / (q.y1 - q.y0));
  m.reach = 2;
  if (t->options().nearest) {
    m.reach = 1;
  } else if (t->options().mipmaps && texelsPerPixel > 1) {
    const float lod = std::log2(texelsPerPixel);
    // With one level sampled, the nearest counts; otherwise two are blended and the smaller
    // picture decides. At 2.5 texels a pixel lod is about 1.32, so level 1 and a reach of 6 in the
    // first case, level 2 and a reach of 12 in the second.
    const int level = std::min(int(std::floor(oneLevel ? lod + 0.5f : lod + 1)), 12);
    m.reach = 3 << level;
  }
  return true;
}

// Adds to the grid the area where this quad surely replaces what lies under it. A stencil or soft
// mask may leave pixels partly or wholly undrawn, and another material may change the alpha, so
// those quads hide nothing. Blend Opaque hides whatever its alpha; other blends than Opaque and
// Alpha let the background through.
void HiddenQuads::Occlude(const DrawList::Command& c, const Quad& q, const Texels* m, IntRect scissor) {
  if (c.stencil != 0 || c.softMask != 0 || c.material.kind != Material::Kind::Default) return;
  float x0 = q.x0, y0 = q.y0, x1 = q.x1, y1 = q.y1;
  const Texture* t = c.texture.Get();
  if (c.blend == BlendMode::Alpha && t) {
    if (!q.opaqueColour || !m || !t->opacity()) return;
    // Keep a filter's reach inside the opaque blocks. Past a clamped edge of
    // the texture, samples read the edge's texels.
    const IntRect core = t->opacity()->Core(m->span);
    const bool clamped = !t->options().repeat;
    const int margin = m->reach;
    // A core of texels 8..40 with a reach of 2 gives 10..38. A core starting at texel 0 of a
    // clamped texture loses nothing on that side.
    const float cu0 = float(core.x + (clamped && core.x == 0 ? 0 : margin));
    const float cv0 = float(core.y + (clamped && core.y == 0 ? 0 : margin));
    const float cu1 = float(core.x + core.width - (clamped && core.x + core.width == t->width() ? 0 : margin));
    const float cv1 = float(core.y + core.height - (clamped && core.y + core.height == t->height() ? 0 : margin));
    if (core.width <= 0 || core.height <= 0 || cu1 <= cu0 || cv1 <= cv0) return;
    const float px0 = m->ToX(q, cu0), px1 = m->ToX(q, cu1), py0 = m->ToY(q, cv0), py1 = m->ToY(q, cv1);
    CoverPixels(std::max(x0, std::min(px0, px1)), std::max(y0, std::min(py0, py1)), std::min(x1, std::max(px0, px1)),
                std::min(y1, std::max(py0, py1)), scissor);
    return;
  } else if (c.blend == BlendMode::Alpha) {
    if (!q.opaqueColour) return;  // no texture: plain colour
  } else if (c.blend != BlendMode::Opaque) {
    return;
  }
  CoverPixels(x0, y0, x1, y1, scissor);
}

// Finds the part of the quad outside which its texels are clear, and returns whether cutting to it
// pays. `m` must come from a successful MapTexels, which also guarantees a texture with a map.
// `shown` may be narrowed even when the answer is false, and CutPass goes on with the narrowed
// window.
bool HiddenQuads::Trim(const DrawList::Command& c, const Quad& q, const Texels& m, PixelRect& shown) const {
  // A clear texel adds nothing to what a blend leaves, whatever the tint,
  // greyed or not; drawn opaque it would replace, and a repeated texture
  // wraps its samples round.
  const Texture* t = c.texture.Get();
  if (c.kind != DrawList::CommandKind::Draw || (c.blend != BlendMode::Alpha && c.blend != BlendMode::Additive) ||
      (c.material.kind != Material::Kind::Default && c.material.kind != Material::Kind::Grey) || !q.even ||
      t->options().repeat)
    return false;
  // Every texel a sample within the quad may read.
  const int x0 = std::max(int(std::floor(std::min(m.u0, m.u1))) - m.reach, 0);
  const int y0 = std::max(int(std::floor(std::min(m.v0, m.v1))) - m.reach, 0);
  const int x1 = std::min(int(std::ceil(std::max(m.u0, m.u1))) + m.reach, t->width());
  const int y1 = std::min(int(std::ceil(std::max(m.v0, m.v1))) + m.reach, t->height());
  if (x1 <= x0 || y1 <= y0) return false;
  const IntRect s = t->opacity()->Shown({x0, y0, x1 - x0, y1 - y0});
  // Every texel is clear, so the window is empty and CutPass drops the quad.
  if (s.width <= 0 || s.height <= 0) {
    shown = {};
    return true;
  }
  // Grown by the reach, because a sample that far outside still picks up some of the shown texels:
  // 16..48 with a reach of 2 keeps 14..50.
  const float su0 = float(s.x - m.reach), su1 = float(s.x + s.width + m.reach);
  const float sv0 = float(s.y - m.reach), sv1 = float(s.y + s.height + m.reach);
  const float px0 = m.ToX(q, su0), px1 = m.ToX(q, su1), py0 = m.ToY(q, sv0), py1 = m.ToY(q, sv1);
  shown = {std::max(q.x0, std::min(px0, px1)), std::max(q.y0, std::min(py0, py1)), std::min(q.x1, std::max(px0, px1)),
           std::min(q.y1, std::max(py0, py1))};
  // Less than a pixel off each side is not worth new corners.
  return shown.x0 > q.x0 + 1 || shown.y0 > q.y0 + 1 || shown.x1 < q.x1 - 1 || shown.y1 < q.y1 - 1 ||
         !(shown.x1 > shown.x0) || !(shown.y1 > shown.y0);
}

// Marks the blocks wholly inside the rectangle after cutting it to the scissor, since nothing is
// drawn beyond that.
void HiddenQuads::CoverPixels(float x0, float y0, float x1, float y1, IntRect scissor) {
  x0 = std::max(x0, float(scissor.x));
  y0 = std::max(y0, float(scissor.y));
  x1 = std::min(x1, float(scissor.x + scissor.width));
  y1 = std::min(y1, float(scissor.y + scissor.height));
  // Blocks wholly inside: every pixel centre in them is drawn opaque. (Half
  // a pixel from any centre, a block's edge may be a rounding error off.)
  constexpr float e = 1e-3f;
  // Rounds inwards, so a block covered in part is not marked: pixels 3..17 mark blocks 1 to 3,
  // which are pixels 4..16.
  Cover(int(std::ceil((x0 - e) / kBlock)), int(std::ceil((y0 - e) / kBlock)), int(std::floor((x1 + e) / kBlock)),
        int(std::floor((y1 + e) / kBlock)));
}

// Cuts one pass and writes its commands' ranges from `firstRange` on. The list itself is not
// changed.
void HiddenQuads::CutPass(const DrawList& list, const DrawList::Pass& pass, const Pass& how, size_t firstRange) {
  const auto& cmds = pass.commands;
  const Mat4& m = how.viewProjection;
  const IntRect vp = how.viewport;
  // With these terms the transformed w is 1 for points at z = 0, so pixel positions need no
  // division. A pass with any other matrix is copied as it is.
  const bool affine = m[0][3] == 0 && m[1][3] == 0 && m[3][3] == 1;
  // Grows but does not shrink, so the inner lists keep their memory from pass to pass.
  pieces_.resize(std::max(pieces_.size(), cmds.size()));
  cellsX_ = (std::max(vp.width, 0) + kBlock - 1) / kBlock;
  cellsY_ = (std::max(vp.height, 0) + kBlock - 1) / kBlock;
  words_ = (cellsX_ + 63) / 64;
  // Each pass starts with nothing covered: its grid has its own size, and hiding holds within one
  // pass.
  covered_.assign(size_t(words_) * size_t(cellsY_), 0);

  // Pixel positions of the vertices this pass draws, in place of their own
  // (the copies are what is sent; cut quads' new vertices get world ones).
  std::vector<Vec2>& px = pixels_;
  px.assign(list.vertices().size(), Vec2(0));
  const auto& verts = list.vertices();
  for (const auto& c : cmds) {
    if (c.kind != DrawList::CommandKind::Draw) continue;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount && i < list.indices().size(); ++i) {
      const uint32_t vi = list.indices()[i];
      if (vi >= verts.size()) continue;
      const Vec4 ndc = m * Vec4(verts[vi].position, 0, 1);
      px[vi] = {(ndc.x + 1) * 0.5f * float(vp.width), (ndc.y + 1) * 0.5f * float(vp.height)};
    }
  }

  // From the last command to the first, so covered_ holds just what is drawn after the piece being
  // tested.
  for (size_t k = cmds.size(); k-- > 0;) {
    const auto& c = cmds[k];
    auto& out = pieces_[k];
    out.clear();
    const uint32_t* idx = list.indices().data() + c.firstIndex;
    // Copied through untouched, and hiding nothing. Stencil pushes and pops must keep their whole
    // shape, or the mask depth would come out wrong.
    if (c.kind != DrawList::CommandKind::Draw || !affine || c.indexCount % 3 != 0) {
      out.assign(idx, idx + c.indexCount);
      continue;
    }
    IntRect scissor{0, 0, vp.width, vp.height};
    if (c.clipped) {
      scissor = ScissorOf(c.clip, vp, how.flipped);
      // Pixel positions here count from the viewport's corner, whereas ScissorOf includes its
      // origin.
      scissor.x -= vp.x;
      scissor.y -= vp.y;
    }
    // Pieces front to back, each written to `out` as a block; the blocks
    // are put back in order at the end.
    pieceStarts_.clear();
    quads_.clear();
    for (uint32_t i = 0; i < c.indexCount;) {
      pieceStarts_.push_back(i);
      Quad& q = quads_.emplace_back();
      // If six indices are not a quad, one triangle is taken and the search goes on after it, so
      // quads behind a lone triangle are still found at index 3.
      q.valid = i + 6 <= c.indexCount && Classify(list, idx + i, q);
      i += q.valid ? 6 : 3;
    }
    blocks_.clear();
    scratch_.clear();
    for (size_t p = pieceStarts_.size(); p-- > 0;) {
      const uint32_t at = pieceStarts_[p];
      const uint32_t len = (p + 1 < pieceStarts_.size() ? pieceStarts_[p + 1] : c.indexCount) - at;
      const size_t begin = scratch_.size();
      const Quad& q = quads_[p];
      if (q.valid) {
        Texels m;
        const bool mapped = c.kind == DrawList::CommandKind::Draw && MapTexels(c, q, how.oneLevel, m);
        // Only what is not wholly clear is drawn.
        PixelRect w{q.x0, q.y0, q.x1, q.y1};
        const bool trimmed = mapped && Trim(c, q, m, w);
        const int cx0 = std::max(int(std::floor(w.x0 / kBlock)), 0);
        const int cy0 = std::max(int(std::floor(w.y0 / kBlock)), 0);
        const int cx1 = std::min(int(std::ceil(w.x1 / kBlock)), cellsX_);
        const int cy1 = std::min(int(std::ceil(w.y1 / kBlock)), cellsY_);
        // Coverage is asked last, because AllCovered needs a clamped range with something in it.
        if (!(w.x1 > w.x0) || !(w.y1 > w.y0) || cx1 <= cx0 || cy1 <= cy0 || AllCovered(cx0, cy0, cx1, cy1)) {
          // Clear, off the viewport, or behind what is drawn later.
        } else if (!trimmed && (!AnyCovered(cx0, cy0, cx1, cy1) || !q.even || !q.alongAxes)) {
          // Kept whole with its original vertices: either nothing hides it, or it is partly hidden
          // but cannot be cut without changing its colours or texture.
          scratch_.insert(scratch_.end(), idx + at, idx + at + 6);
        } else {
          // Trim and MapTexels accept just even quads with their texture along the axes, so a
          // trimmed quad can always be cut.
          EmitVisible(q, w, cx0, cy0, cx1, cy1, scratch_);
        }
        // After the test, or the quad would hide itself. A dropped quad may still add its area,
        // which is already behind later drawing wherever that dropped it.
        Occlude(c, q, mapped ? &m : nullptr, scissor);
      } else {
        // Loose triangles are judged by their bounding box, which may keep a hidden one but does
        // not drop one that shows. They are not cut and cover nothing.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (uint32_t j = 0; j < len; ++j) {
          const uint32_t vi = idx[at + j];
          if (vi >= px.size()) continue;
          x0 = std::min(x0, px[vi].x);
          x1 = std::max(x1, px[vi].x);
          y0 = std::min(y0, px[vi].y);
          y1 = std::max(y1, px[vi].y);
        }
        const int cx0 = std::max(int(std::floor(x0 / kBlock)), 0), cy0 = std::max(int(std::floor(y0 / kBlock)), 0);
        const int cx1 = std::min(int(std::ceil(x1 / kBlock)), cellsX_);
        const int cy1 = std::min(int(std::ceil(y1 / kBlock)), cellsY_);
        if (cx1 > cx0 && cy1 > cy0 && !AllCovered(cx0, cy0, cx1, cy1))
          scratch_.insert(scratch_.end(), idx + at, idx + at + len);
      }
      if (scratch_.size() > begin) blocks_.push_back({uint32_t(begin), uint32_t(scratch_.size() - begin)});
    }
    // Reading the blocks backwards restores drawing order, which blending depends on.
    for (size_t b = blocks_.size(); b-- > 0;)
      out.insert(out.end(), scratch_.begin() + blocks_[b].first,
                 scratch_.begin() + blocks_[b].first + blocks_[b].count);
  }
  // A second, forward loop, since the pieces were made from the last command back. A command that
  // is wholly hidden keeps its range with count 0, so ranges still match commands by position.
  for (size_t k = 0; k < cmds.size(); ++k) {
    ranges_[firstRange + k] = {uint32_t(indices_.size()), uint32_t(pieces_[k].size())};
    indices_.insert(indices_.end(), pieces_[k].begin(), pieces_[k].end());
  }
}

}  // namespace Kivra
