/*
 * Fills each command's triangles in list order, so a later one overwrites an earlier one without
 * blending. Paint hands triangles to Triangle, which tests coverage, clip and stencil for each
 * pixel before writing its colour, and At looks up the result. Sizes are in pixels, but vertices,
 * clips and the points given to At are in screen units and get multiplied by the scale. Nothing is
 * cleared between calls, so a second Paint draws over the first.
 */
#pragma once
// Paints a UI draw list into a small colour buffer the way a renderer would:
// vertex colours only, clips as scissors, stencil masks counted per pixel.
// Tests read pixels back to see what ends up on top.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra::Testing {

class DrawListRaster {
 public:
  DrawListRaster(int w, int h, float scale)
      : w_(w), h_(h), scale_(scale), color_(size_t(w * h), 0), stencil_(size_t(w * h), 0) {}

  void Paint(const UIDrawList& list) {
    for (const UIDrawCommand& c : list.commands) {
      if (c.kind == UIDrawCommand::Kind::External) continue;
      // Stops before an incomplete triangle at the end of the range.
      for (uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3)
        Triangle(c, list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                 list.vertices[list.indices[i + 2]]);
    }
  }
  // The colour at a screen point (RGBA8, red low), 0 where nothing was drawn.
  uint32_t At(float x, float y) const {
    int px = int(x * scale_), py = int(y * scale_);
    if (px < 0 || py < 0 || px >= w_ || py >= h_) return 0;
    return color_[size_t(py * w_ + px)];
  }

 private:
  void Triangle(const UIDrawCommand& c, const Vertex& a, const Vertex& b, const Vertex& d) {
    Vec2 p0 = a.position * scale_, p1 = b.position * scale_, p2 = d.position * scale_;
    // Twice the signed area: the sign tells the winding, and a sliver near zero covers nothing.
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(area) < 1e-9f) return;
    int x0 = std::max(0, int(std::floor(std::min({p0.x, p1.x, p2.x})))),
        x1 = std::min(w_ - 1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    int y0 = std::max(0, int(std::floor(std::min({p0.y, p1.y, p2.y})))),
        y1 = std::min(h_ - 1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Coverage is judged at the pixel's centre.
        Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
        float w0 = (p1.x - p.x) * (p2.y - p.y) - (p2.x - p.x) * (p1.y - p.y);
        float w1 = (p2.x - p.x) * (p0.y - p.y) - (p0.x - p.x) * (p2.y - p.y);
        float w2 = area - w0 - w1;
        // Turns the weights positive for the other winding, so both windings are filled.
        if (area < 0) w0 = -w0, w1 = -w1, w2 = -w2;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        Vec2 s = p / scale_;
        if (c.clipped && !(s.x >= c.clip.x && s.y >= c.clip.y && s.x <= c.clip.xMax() && s.y <= c.clip.yMax()))
          continue;
        uint8_t& st = stencil_[size_t(y * w_ + x)];
        using K = UIDrawCommand::Kind;
        if (c.kind == K::StencilPush || c.kind == K::StencilPop) {
          // Nested masks count up: a push with ref 0 leaves 1 in its shape, where content and
          // inner pushes with ref 1 then pass.
          if (st != c.stencilRef) continue;
          st = uint8_t(c.kind == K::StencilPush ? st + 1 : st - 1);
          if (!c.colorWrite || c.kind == K::StencilPop) continue;
        } else if (c.kind == K::Mesh && st != c.stencilRef) {
          continue;
        }
        // Alpha is the top byte; the first vertex's colour stands for the whole triangle.
        if ((a.color >> 24) == 0) continue;
        color_[size_t(y * w_ + x)] = a.color;
      }
  }
  int w_, h_;
  float scale_;
  std::vector<uint32_t> color_;
  std::vector<uint8_t> stencil_;
};

}  // namespace Kivra::Testing
