#pragma once
// What a later opaque picture covers need not be drawn. A software rasteriser
// pays for every pixel of every layer, and a board of tiles drawn bottom layer
// first covers most of itself several times over. A pass's quads are tested
// back to front against the blocks of 4x4 pixels that later opaque pixels
// cover: a quad wholly behind them is left out, one partly behind them is cut
// to the blocks that show. What is drawn is the same, pixel for pixel: a
// hidden pixel's colour is replaced whatever it was.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/Surface.h"

namespace Kivra {

// Which blocks of 4x4 texels of a texture are wholly opaque, and which
// wholly clear, as uploaded.
class OpacityMap {
 public:
  static constexpr int kCell = 4;

  // Nothing known opaque or clear.
  void Reset(int width, int height);
  // Before `texels` are sent again: the blocks wholly inside are opaque and
  // clear until their texels say otherwise (`See`); blocks it cuts are
  // neither.
  void BeginRegion(IntRect texels);
  // The blocks of a row of texels, for `See`; null outside the map.
  uint8_t* Row(int texelY) {
    return texelY >= 0 && texelY / kCell < cellsY_ ? &cells_[size_t(texelY / kCell) * size_t(cellsX_)] : nullptr;
  }
  // A texel's alpha, into its block of `row`.
  void See(uint8_t* row, int texelX, unsigned alpha) const {
    if (row && texelX >= 0 && texelX / kCell < cellsX_)
      row[texelX / kCell] &= uint8_t((alpha == 255 ? kOpaque : 0) | (alpha == 0 ? kClear : 0));
  }
  bool Opaque(int cellX, int cellY) const { return Is(cellX, cellY, kOpaque); }
  bool Clear(int cellX, int cellY) const { return Is(cellX, cellY, kClear); }
  // The largest rectangle of wholly opaque blocks inside `texels`, in texels
  // (empty when there is none); kept until the map changes.
  IntRect Core(IntRect texels) const;
  // The bounds of what is not wholly clear within `texels`, in texels
  // (empty when all of it is); kept until the map changes.
  IntRect Shown(IntRect texels) const;
  // Whether every block is opaque (and there is one); kept until the map changes.
  bool AllOpaque() const;

 private:
  static constexpr uint8_t kOpaque = 1, kClear = 2;
  bool Is(int cx, int cy, uint8_t what) const {
    return cx >= 0 && cy >= 0 && cx < cellsX_ && cy < cellsY_ &&
           (cells_[size_t(cy) * size_t(cellsX_) + size_t(cx)] & what);
  }
  void Forget() const {
    cores_.clear();
    shown_.clear();
    allOpaque_ = -1;
  }

  int cellsX_ = 0, cellsY_ = 0;
  std::vector<uint8_t> cells_;
  mutable std::unordered_map<uint64_t, IntRect> cores_, shown_;
  mutable int8_t allOpaque_ = -1;  // -1: not yet known
};

// The window's pixel rectangle a clip of -1..1 device coordinates leaves
// within `viewport`; `flipped` for passes drawn upside down into a target.
IntRect ScissorOf(const Rect& clip, IntRect viewport, bool flipped);

class HiddenQuads {
 public:
  struct Pass {
    Mat4 viewProjection{1.0f};  // as drawn, a target's flip included
    IntRect viewport;
    bool flipped = false;
    bool oneLevel = false;  // mipmaps sampled at the nearest level alone
  };
  struct Range {
    uint32_t first = 0, count = 0;
  };

  // Cuts `list`; `passes` says how each of its passes is drawn.
  void Cut(const DrawList& list, std::span<const Pass> passes);
  // The list's vertices and those of cut quads after them; the indices of
  // every command, and each command's range of them, in the list's order.
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Range>& ranges() const { return ranges_; }

 private:
  struct Quad {
    bool valid = false;                    // else a lone triangle
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the viewport's corner
    uint32_t corner[4] = {};               // vertices at (x0, y0), (x1, y0), (x0, y1), (x1, y1)
    bool alongAxes = false;                // u follows x alone and v y alone
    bool even = false;                     // one colour and one data at every corner
    bool opaqueColour = false;             // every corner's alpha is full
  };
  struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // A quad's texture coordinates in texels, at its (x0, y0) and (x1, y1)
  // corners, the texels it spans, and how far a filtered sample reaches.
  struct Texels {
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    IntRect span;
    int reach = 2;
    float ToX(const Quad& q, float u) const { return q.x0 + (u - u0) / (u1 - u0) * (q.x1 - q.x0); }
    float ToY(const Quad& q, float v) const { return q.y0 + (v - v0) / (v1 - v0) * (q.y1 - q.y0); }
  };
  void CutPass(const DrawList& list, const DrawList::Pass& pass, const Pass& how, size_t firstRange);
  bool Classify(const DrawList& list, const uint32_t* idx, Quad& q) const;
  // Blocks of the grid: covered by later opaque pixels.
  void Cover(int cx0, int cy0, int cx1, int cy1);
  bool AnyCovered(int cx0, int cy0, int cx1, int cy1) const;
  bool AllCovered(int cx0, int cy0, int cx1, int cy1) const;
  // The pieces of `q` within `w` that the blocks cx0..cx1, cy0..cy1 leave uncovered.
  void EmitVisible(const Quad& q, const PixelRect& w, int cx0, int cy0, int cx1, int cy1, std::vector<uint32_t>& out);
  bool MapTexels(const DrawList::Command& c, const Quad& q, bool oneLevel, Texels& m) const;
  // Whether `q` draws less than its whole: then `shown` is the part that is
  // not wholly clear, empty when none is.
  bool Trim(const DrawList::Command& c, const Quad& q, const Texels& m, PixelRect& shown) const;
  void CoverPixels(float x0, float y0, float x1, float y1, IntRect scissor);
  void Occlude(const DrawList::Command& c, const Quad& q, const Texels* m, IntRect scissor);

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Range> ranges_;
  // Per command of the pass being cut, its indices back to front by piece.
  std::vector<std::vector<uint32_t>> pieces_;
  std::vector<uint32_t> pieceStarts_;
  std::vector<Quad> quads_;
  int cellsX_ = 0, cellsY_ = 0, words_ = 0;
  std::vector<uint64_t> covered_;  // a row of bits per row of blocks
  std::vector<uint16_t> runs_, lastRuns_;
  std::vector<Vec2> pixels_;  // where each vertex of the pass lands
  std::vector<uint32_t> scratch_;
  std::vector<Range> blocks_;
};

}  // namespace Kivra
