#include "Atlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace packer {

namespace {

struct Box {
  int x, y, w, h;
};

// Maximal rectangles, best short side fit: free space is kept as overlapping
// maximal boxes, so a placement anywhere leaves the best of the rest.
class MaxRects {
 public:
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  std::optional<Box> Insert(int w, int h) {
    int bestShort = 1 << 30, bestLong = 1 << 30;
    std::optional<Box> best;
    for (auto& f : free_) {
      if (f.w < w || f.h < h) continue;
      int leftH = f.w - w, leftV = f.h - h;
      int s = std::min(leftH, leftV), l = std::max(leftH, leftV);
      if (s < bestShort || (s == bestShort && l < bestLong)) {
        bestShort = s;
        bestLong = l;
        best = Box{f.x, f.y, w, h};
      }
    }
    if (!best) return std::nullopt;
    Place(*best);
    return best;
  }

 private:
  void Place(const Box& used) {
    std::vector<Box> next;
    for (auto& f : free_) {
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop boxes inside others.
    std::vector<Box> kept;
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (size_t j = 0; j < next.size() && !inside; ++j) {
        if (i == j) continue;
        const Box &a = next[i], &b = next[j];
        bool contained = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
        // Of two equal boxes keep the first.
        bool equal = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        inside = contained && (!equal || j < i);
      }
      if (!inside) kept.push_back(next[i]);
    }
    free_ = std::move(kept);
  }
  std::vector<Box> free_;
};

}  // namespace

std::optional<AtlasResult> PackAtlas(const std::vector<AtlasInput>& inputs) {
  // Tallest first, then widest, then by name: the same set packs the same way.
  std::vector<size_t> order(inputs.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto &pa = *inputs[a].pixels, &pb = *inputs[b].pixels;
    if (pa.height != pb.height) return pa.height > pb.height;
    if (pa.width != pb.width) return pa.width > pb.width;
    return inputs[a].name < inputs[b].name;
  });
  int64_t area = 0;
  for (auto& in : inputs)
    area += int64_t(in.pixels->width + kAtlasPadding) * int64_t(in.pixels->height + kAtlasPadding);
  // Candidate pages by area: powers of two, square or twice as tall.
  std::vector<std::pair<int, int>> sizes;
  for (int w = 64; w <= kMaxAtlasSide; w *= 2)
    for (int h : {w, w * 2})
      if (h <= kMaxAtlasSide && int64_t(w) * h >= area) sizes.emplace_back(w, h);
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](auto& a, auto& b) { return int64_t(a.first) * a.second < int64_t(b.first) * b.second; });
  for (auto [pw, ph] : sizes) {
    MaxRects packer(pw, ph);
    std::vector<Box> boxes(inputs.size());
    bool fits = true;
    for (size_t i : order) {
      // Half the padding on each side, so neighbours are `kAtlasPadding` apart
      // and no picture touches the page's edge.
      auto box = packer.Insert(inputs[i].pixels->width + kAtlasPadding, inputs[i].pixels->height + kAtlasPadding);
      if (!box) {
        fits = false;
        break;
      }
      boxes[i] = *box;
    }
    if (!fits) continue;

    // The page ends where its pictures do, to whole blocks of kAtlasBlock
    // pixels: what lies past them was only clear pixels held in memory.
    int usedW = 0, usedH = 0;
    for (const Box& box : boxes) {
      usedW = std::max(usedW, box.x + box.w);
      usedH = std::max(usedH, box.y + box.h);
    }
    auto blocks = [](int used, int side) {
      return std::min(side, (used + kAtlasBlock - 1) / kAtlasBlock * kAtlasBlock);
    };
    AtlasResult result;
    result.page = Kivra::Image(blocks(usedW, pw), blocks(usedH, ph));
    const int pad = kAtlasPadding / 2;
    for (size_t i = 0; i < inputs.size(); ++i) {
      const Kivra::Image& src = *inputs[i].pixels;
      const int x0 = boxes[i].x + pad, y0 = boxes[i].y + pad;  // top-left, rows from the top
      // The picture, then its edges copied outward by `pad`.
      for (int y = -pad; y < src.height + pad; ++y)
        for (int x = -pad; x < src.width + pad; ++x) {
          const int sx = std::clamp(x, 0, src.width - 1), sy = std::clamp(y, 0, src.height - 1);
          std::memcpy(result.page.Row(y0 + y) + size_t(x0 + x) * 4, src.Row(sy) + size_t(sx) * 4, 4);
        }
      result.rects.push_back(Kivra::Rect{float(x0), float(y0), float(src.width), float(src.height)});
    }
    return result;
  }
  return std::nullopt;
}

}  // namespace packer
