#include "ZorvFramework/Scripts/Tools/BezierHelper.h"

#include <cmath>

namespace ZorvFramework {

using Kivra::Vec2;
using Kivra::Vec3;

Vec3 BezierHelper::Calculate2OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

std::vector<Vec3> BezierHelper::Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, int segmentNum) {
  std::vector<Vec3> out;
  for (int i = 1; i <= segmentNum; ++i) out.push_back(Calculate2OrderPoint(float(i) / float(segmentNum), p0, p1, p2));
  return out;
}

void BezierHelper::Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, std::span<Vec3> outData) {
  for (size_t i = 0; i < outData.size(); ++i)
    outData[i] = Calculate2OrderPoint(float(i + 1) / float(outData.size()), p0, p1, p2);
}

Vec3 BezierHelper::Calculate3OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

std::vector<Vec3> BezierHelper::Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, int segmentNum) {
  std::vector<Vec3> out;
  for (int i = 1; i <= segmentNum; ++i)
    out.push_back(Calculate3OrderPoint(float(i) / float(segmentNum), p0, p1, p2, p3));
  return out;
}

void BezierHelper::Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> outData) {
  for (size_t i = 0; i < outData.size(); ++i)
    outData[i] = Calculate3OrderPoint(float(i + 1) / float(outData.size()), p0, p1, p2, p3);
}

Vec3 BezierHelper::DefaultMidPos(Vec2 b, Vec2 e, float mid, bool defaultdir, float pow) {
  const float dx = e.x - b.x, dy = e.y - b.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  Vec2 dir(0, 0);
  if (d > 9.99999975e-06f) dir = Vec2(dx / d, dy / d);
  const Vec2 p(b.x + dir.x * d, b.y + dir.y * d);
  const Vec2 m(p.x * mid, p.y * mid);
  const Vec2 n = defaultdir ? Vec2(d * dir.y, -d * dir.x) : Vec2(-d * dir.y, d * dir.x);
  return Vec3(m.x + 0.5f * pow * (m.x + n.x), m.y + 0.5f * pow * (m.y + n.y), 0);
}

Vec3 BezierHelper::BesselCurve(std::span<const Vec3> pos, float t) {
  if (pos.empty()) return Vec3(0);
  std::vector<Vec3> level(pos.begin(), pos.end());
  while (level.size() > 1) {
    for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = level[i] * (1 - t) + level[i + 1] * t;
    level.pop_back();
  }
  return level[0];
}

}  // namespace ZorvFramework
