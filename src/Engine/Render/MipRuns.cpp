#include "Engine/Render/MipRuns.h"

#include <algorithm>
#include <cmath>

namespace Kivra {

namespace {

// How near a rounding boundary a level is too close to call.
constexpr float kMargin = 0.005f;
constexpr int kAnyLevel = -2;  // covers no pixel

// The nearest level for log2 of the texels a pixel steps over, or kUnknown.
int Nearest(float lod, int lastLevel) {
  if (lod < 0.5f - kMargin) return 0;
  const float f = lod - std::floor(lod);
  if (std::abs(f - 0.5f) < kMargin) return MipRun::kUnknown;
  return std::min(int(std::lround(lod)), lastLevel);
}

int LevelOf(const Vertex& a, const Vertex& b, const Vertex& c, const Mat4& toPixels, Vec2 texels, int lastLevel) {
  auto px = [&](const Vertex& v) { return Vec2(toPixels * Vec4(v.position, 0, 1)); };
  const Vec2 pa = px(a), e1 = px(b) - pa, e2 = px(c) - pa;
  const float det = e1.x * e2.y - e1.y * e2.x;
  if (!(std::abs(det) > 1e-6f)) return kAnyLevel;
  const Vec2 t1 = (b.uv - a.uv) * texels, t2 = (c.uv - a.uv) * texels;
  // Texels per pixel along x and along y.
  const Vec2 dx = (t1 * e2.y - t2 * e1.y) / det;
  const Vec2 dy = (t2 * e1.x - t1 * e2.x) / det;
  // The longer step decides.
  const float rho = std::max(glm::length(dx), glm::length(dy));
  if (!(rho > 0) || !std::isfinite(rho)) return MipRun::kUnknown;
  return Nearest(std::log2(rho), lastLevel);
}

}  // namespace

void FindMipRuns(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const Mat4& toPixels, Vec2 texels,
                 int lastLevel, std::vector<MipRun>& runs) {
  runs.clear();
  int level = kAnyLevel;
  uint32_t first = 0;
  for (uint32_t i = 0; i + 3 <= indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    const int l = a < vertices.size() && b < vertices.size() && c < vertices.size()
                      ? LevelOf(vertices[a], vertices[b], vertices[c], toPixels, texels, lastLevel)
                      : kAnyLevel;
    if (l == kAnyLevel || l == level) continue;
    if (level == kAnyLevel) {
      level = l;
      continue;
    }
    runs.push_back({first, i - first, level});
    first = i;
    level = l;
  }
  if (indices.size() > first)
    runs.push_back({first, uint32_t(indices.size()) - first, level == kAnyLevel ? MipRun::kUnknown : level});
}

}  // namespace Kivra
