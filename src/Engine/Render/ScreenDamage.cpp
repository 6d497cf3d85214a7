/*
 * Compare hashes each triangle of the screen passes, with its command's state, into a 64-bit key
 * and a pixel box, then pairs the keys with those of the call before. Old and new triangles left
 * out of the longest run in unchanged order pass through Mark into boxes_, which MakeRects covers
 * with grid rectangles by way of Rects. A changed surface or pass, or too much damage, sets whole_
 * and leaves rects_ empty. Each call swaps its lists with the last one's, so it must run for every
 * frame drawn, before whole(), rects() or Touches() is read.
 */
#include "Engine/Render/ScreenDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kivra {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 32);
}

// Compares by bit pattern: 0.0 and -0.0 hash apart, which costs a redraw but never misses a
// change.
template <typename T>
uint64_t MixBytes(uint64_t h, const T& value) {
  static_assert(sizeof(T) % 4 == 0);
  uint32_t words[sizeof(T) / 4];
  std::memcpy(words, &value, sizeof(T));
  for (uint32_t w : words) h = Mix(h, w);
  return h;
}

// A texture as sampled now. Its address names it while the frames compared
// hold it (ScreenDamage::Hold).
uint64_t TextureKey(const Texture* t) { return t ? Mix(reinterpret_cast<uintptr_t>(t), t->version()) : 0; }

bool Samples(const Texture* t) { return t && t->isRenderTarget(); }

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void ScreenDamage::Hold(const Own<Texture>& t) {
  if (t && std::find(held_.begin(), held_.end(), t) == held_.end()) held_.push_back(t);
}

// Unknown commands count as touching, so a caller skips only what is known to lie outside. The
// bounds are filled in even when whole() is true.
bool ScreenDamage::Touches(size_t command, const IntRect& rect) const {
  if (command >= commandBounds_.size()) return true;
  const IntRect r = Intersect(commandBounds_[command], rect);
  return r.width > 0 && r.height > 0;
}

void ScreenDamage::Compare(const DrawList& list, const HiddenQuads& cut, std::span<const HiddenQuads::Pass> passes) {
  const RenderSurface& surface = list.surface();
  screen_ = {0, 0, std::max(surface.width, 1), std::max(surface.height, 1)};
  uint64_t frameKey = MixBytes(Mix(0, uint64_t(screen_.width) << 32 | uint32_t(screen_.height)), surface.viewport);
  std::swap(items_, last_);
  items_.clear();
  std::swap(held_, heldLast_);
  held_.clear();
  commandBounds_.clear();
  // A target's pixels are drawn anew every frame, so what samples one always changes.
  const uint64_t volatileSalt = ++frames_;

  const auto& verts = cut.vertices();
  const auto& indices = cut.indices();
  size_t command = 0;
  int screenPass = 0;
  for (size_t p = 0; p < list.passes().size(); ++p) {
    const DrawList::Pass& pass = list.passes()[p];
    // Commands drawn into a target make no items. They get the whole screen as bounds, and the
    // counter still advances so that cut.ranges() and commandBounds_ keep the same numbering.
    if (pass.target) {
      commandBounds_.resize(commandBounds_.size() + pass.commands.size(), screen_);
      command += pass.commands.size();
      continue;
    }
    const HiddenQuads::Pass& how = passes[p];
    const IntRect vp = how.viewport;
    uint64_t passKey = MixBytes(Mix(uint64_t(++screenPass), 0), how.viewProjection);
    passKey = MixBytes(passKey, vp);
    passKey = Mix(passKey, pass.clear.has_value());
    if (pass.clear) passKey = MixBytes(passKey, *pass.clear);
    // The camera, viewport and clear colour of a pass reach every pixel it draws, so a change in
    // them alters the frame key and redraws everything.
    frameKey = Mix(frameKey, passKey);
    const Mat4& m = how.viewProjection;
    for (const DrawList::Command& c : pass.commands) {
      uint64_t key = Mix(passKey, uint64_t(c.kind) | uint64_t(c.blend) << 8 | uint64_t(c.stencil) << 16 |
                                      uint64_t(c.material.kind) << 24 | uint64_t(c.clipped) << 32);
      Hold(c.texture);
      Hold(c.material.map);
      key = Mix(key, TextureKey(c.texture.Get()));
      key = MixBytes(key, c.material.params);
      key = MixBytes(key, c.material.clip);
      key = Mix(key, TextureKey(c.material.map.Get()));
      key = MixBytes(key, c.alphaCutoff);
      IntRect scissor = vp;
      if (c.clipped) {
        key = MixBytes(key, c.clip);
        scissor = Intersect(ScissorOf(c.clip, vp, false), vp);
      }
      bool changing = Samples(c.texture.Get()) || Samples(c.material.map.Get());
      if (c.softMask) {
        const DrawList::SoftMask& mask = list.softMask(c.softMask);
        Hold(mask.texture);
        key = Mix(key, TextureKey(mask.texture.Get()));
        key = MixBytes(key, mask.toLocalX);
        key = MixBytes(key, mask.toLocalY);
        key = MixBytes(key, mask.uv);
        changing = changing || Samples(mask.texture.Get());
      }
      // The salt differs on every call, so these items find no partner and both their old and new
      // boxes are damaged.
      if (changing) key = Mix(key, volatileSalt);

      IntRect bounds{};
      // Starts inside out, the left edge at the scissor's right and so on, so the first item sets
      // all four. With no visible item it stays inverted and the bounds stay empty.
      int bx0 = scissor.x + scissor.width, by0 = scissor.y + scissor.height, bx1 = scissor.x, by1 = scissor.y;
      const HiddenQuads::Range range = cut.ranges()[command++];
      const uint32_t end = std::min<uint32_t>(range.first + range.count, uint32_t(indices.size()));
      for (uint32_t i = range.first; i + 3 <= end; i += 3) {
        Item item;
        uint64_t k = key;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool anywhere = false;
        for (int j = 0; j < 3; ++j) {
          const uint32_t vi = indices[i + uint32_t(j)];
          if (vi >= verts.size()) {
            anywhere = true;
            k = Mix(k, vi);
            continue;
          }
          const Vertex& v = verts[vi];
          k = MixBytes(k, v);
          const Vec4 clipPos = m * Vec4(v.position, 0, 1);
          // At or behind the eye the division gives no usable position. Written negated so that a
          // NaN w lands here too, and the triangle takes the whole scissor.
          if (!(clipPos.w > 0)) {
            anywhere = true;
            continue;
          }
          const float px = float(vp.x) + (clipPos.x / clipPos.w + 1) * 0.5f * float(vp.width);
          const float py = float(vp.y) + (clipPos.y / clipPos.w + 1) * 0.5f * float(vp.height);
          x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        item.key = k;
        if (anywhere || !(x1 - x0 < 1e6f) || !(y1 - y0 < 1e6f)) {
          item.x0 = scissor.x, item.y0 = scissor.y;
          item.x1 = scissor.x + scissor.width, item.y1 = scissor.y + scissor.height;
        } else {
          // A pixel is drawn when its centre is inside; one more on each side
          // for rounding. Clamped as floats first: a position far off screen
          // (or NaN) must not overflow the conversion.
          const auto clampX = [&](float v) {
            return std::clamp(v, float(scissor.x) - 1, float(scissor.x + scissor.width) + 1);
          };
          const auto clampY = [&](float v) {
            return std::clamp(v, float(scissor.y) - 1, float(scissor.y + scissor.height) + 1);
          };
          // Corners from 10.4 to 12.6 give 9 up to, not including, 14, then cut to the scissor.
          item.x0 = std::max(int(std::floor(clampX(x0))) - 1, scissor.x);
          item.y0 = std::max(int(std::floor(clampY(y0))) - 1, scissor.y);
          item.x1 = std::min(int(std::ceil(clampX(x1))) + 1, scissor.x + scissor.width);
          item.y1 = std::min(int(std::ceil(clampY(y1))) + 1, scissor.y + scissor.height);
        }
        if (item.x1 <= item.x0 || item.y1 <= item.y0) item.x0 = item.y0 = item.x1 = item.y1 = 0;
        if (item.x1 > item.x0) {
          bx0 = std::min(bx0, item.x0), by0 = std::min(by0, item.y0);
          bx1 = std::max(bx1, item.x1), by1 = std::max(by1, item.y1);
        }
        // An item without pixels is kept as well: it can still be paired, and Mark drops its empty
        // box.
        items_.push_back(item);
      }
      if (bx1 > bx0 && by1 > by0) bounds = {bx0, by0, bx1 - bx0, by1 - by0};
      commandBounds_.push_back(bounds);
    }
  }

  heldLast_.clear();
  rects_.clear();
  // The exchange comes first so that forget_ is reset even when the frame key differs too. On the
  // first call it is true, as there is nothing to compare with.
  whole_ = std::exchange(forget_, false) || frameKey != frameKey_;
  frameKey_ = frameKey;
  if (whole_) return;

  // Last frame's items by key; each new item takes the next unclaimed one of its key.
  sorted_.clear();
  for (uint32_t j = 0; j < last_.size(); ++j) sorted_.emplace_back(last_[j].key, j);
  std::sort(sorted_.begin(), sorted_.end());
  std::vector<int32_t>& claimed = claimed_;
  claimed.assign(sorted_.size(), 0);
  partner_.assign(items_.size(), -1);
  for (size_t i = 0; i < items_.size(); ++i) {
    // Index 0 sorts before any other of the same key, so this finds the group's first entry. The
    // group's count of claims is kept at that position: old keys A A B against new A A A pair the
    // first two, and the third runs into B and stays at -1.
    const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair(items_[i].key, uint32_t(0)));
    if (first == sorted_.end() || first->first != items_[i].key) continue;
    const size_t group = size_t(first - sorted_.begin());
    const size_t at = group + size_t(claimed[group]);
    if (at < sorted_.size() && sorted_[at].first == items_[i].key) {
      partner_[i] = int32_t(sorted_[at].second);
      ++claimed[group];
    }
  }
  // The longest run of partners in their old order stays; the rest moved.
  tails_.clear();
  std::vector<int32_t>& back = previous_;
  back.assign(items_.size(), -1);
  // tails_[n] is the new item that ends a run of n + 1 with the smallest old index, and back links
  // each item to the one before it in its run. Partners 2, 0, 1 leave tails_ at items 1 and 2, so
  // those two are kept and item 0 counts as moved.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (partner_[i] < 0) continue;
    const auto at = std::lower_bound(tails_.begin(), tails_.end(), partner_[i],
                                     [this](int32_t t, int32_t value) { return partner_[size_t(t)] < value; });
    if (at != tails_.begin()) back[i] = *(at - 1);
    if (at == tails_.end())
      tails_.push_back(int32_t(i));
    else
      *at = int32_t(i);
  }
  kept_.assign(items_.size(), 0);
  keptLast_.assign(last_.size(), 0);
  for (int32_t i = tails_.empty() ? -1 : tails_.back(); i >= 0; i = back[size_t(i)]) {
    kept_[size_t(i)] = 1;
    keptLast_[size_t(partner_[size_t(i)])] = 1;
  }

  boxes_.clear();
  // Both sides are needed: the new box to draw what appeared, the old one to redraw what lay
  // beneath something gone or moved.
  for (size_t i = 0; i < items_.size(); ++i)
    if (!kept_[i]) Mark(items_[i]);
  for (size_t j = 0; j < last_.size(); ++j)
    if (!keptLast_[j]) Mark(last_[j]);
  MakeRects();
}

void ScreenDamage::Mark(const Item& item) {
  if (item.x1 > item.x0 && item.y1 > item.y0)
    boxes_.push_back({item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0});
}

void ScreenDamage::MakeRects() {
  // No boxes means nothing changed: whole_ is already false and rects_ empty.
  if (boxes_.empty()) return;
  // Cells of the screen, coarser until few rectangles cover them.
  for (int cell = 16; cell <= 128; cell *= 2)
    if (Rects(cell)) {
      // The rectangles don't overlap, so their areas add up to the pixels redrawn. On 1080 by 1920
      // the limit is about 1.45 million.
      double area = 0;
      for (const IntRect& r : rects_) area += double(r.width) * double(r.height);
      whole_ = area > kMostShare * double(screen_.width) * double(screen_.height);
      if (whole_) rects_.clear();
      return;
    }
  // Even cells of 128 pixels needed more than kMostRects rectangles.
  whole_ = true;
  rects_.clear();
}

// Returns false once more than kMostRects are needed, leaving rects_ partly filled; the next try
// or MakeRects clears it.
bool ScreenDamage::Rects(int cell) {
  rects_.clear();
  // Rounded up so a partial cell at the edge counts: 1080 pixels in cells of 16 make 68 columns,
  // the last reaching to 1088.
  const int cx = (screen_.width + cell - 1) / cell, cy = (screen_.height + cell - 1) / cell;
  cells_.assign(size_t(cx) * size_t(cy), 0);
  for (const IntRect& b : boxes_) {
    // Keeps the cell indices below inside cells_, whatever the viewport was.
    const IntRect r = Intersect(b, screen_);
    if (r.width <= 0 || r.height <= 0) continue;
    for (int y = r.y / cell; y <= (r.y + r.height - 1) / cell; ++y)
      std::memset(&cells_[size_t(y) * size_t(cx) + size_t(r.x / cell)], 1,
                  size_t((r.x + r.width - 1) / cell - r.x / cell + 1));
  }
  // Greedy: a run along the row, grown down while the rows below hold it whole.
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      // 0 is undamaged, 1 damaged and not yet covered, 2 covered by a rectangle. Only 1 starts or
      // extends one, which keeps the rectangles disjoint.
      if (cells_[size_t(y) * size_t(cx) + size_t(x)] != 1) continue;
      int x1 = x;
      while (x1 < cx && cells_[size_t(y) * size_t(cx) + size_t(x1)] == 1) ++x1;
      int y1 = y + 1;
      for (; y1 < cy; ++y1) {
        const uint8_t* row = &cells_[size_t(y1) * size_t(cx)];
        if (!std::all_of(row + x, row + x1, [](uint8_t v) { return v == 1; })) break;
      }
      for (int yy = y; yy < y1; ++yy) std::memset(&cells_[size_t(yy) * size_t(cx) + size_t(x)], 2, size_t(x1 - x));
      if (rects_.size() == kMostRects) return false;
      // Cut at the screen's edge, so the 68th column above ends at 1080.
      rects_.push_back(Intersect({x * cell, y * cell, (x1 - x) * cell, (y1 - y) * cell}, screen_));
    }
  return true;
}

}  // namespace Kivra
