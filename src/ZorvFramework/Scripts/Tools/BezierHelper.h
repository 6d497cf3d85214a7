#pragma once
// Bezier points and the control point of the curved flight the game gives
// flying tiles. Point arrays leave out the start (t = 0) and end with the end
// point (t = 1); t is computed in single precision.
#include <span>
#include <vector>

#include "Engine/Core/Math.h"

namespace ZorvFramework {

class BezierHelper {
 public:
  static Kivra::Vec3 Calculate2OrderPoint(float t, Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2);
  static std::vector<Kivra::Vec3> Get2OrderPoints(Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2, int segmentNum);
  static void Get2OrderPoints(Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2, std::span<Kivra::Vec3> outData);
  static Kivra::Vec3 Calculate3OrderPoint(float t, Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2, Kivra::Vec3 p3);
  static std::vector<Kivra::Vec3> Get3OrderPoints(Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2, Kivra::Vec3 p3,
                                                  int segmentNum);
  static void Get3OrderPoints(Kivra::Vec3 p0, Kivra::Vec3 p1, Kivra::Vec3 p2, Kivra::Vec3 p3,
                              std::span<Kivra::Vec3> outData);
  // The end point scaled by `mid` toward the origin of its space, moved by
  // half of `pow` times the sum of that point and the side vector (clockwise
  // when `defaultdir`). Tile flights pass local positions and rely on this
  // exact arithmetic. z is 0.
  static Kivra::Vec3 DefaultMidPos(Kivra::Vec2 beginPos, Kivra::Vec2 endPos, float mid, bool defaultdir, float pow);
  // Any order, by repeated interpolation. One point gives itself, none zero.
  static Kivra::Vec3 BesselCurve(std::span<const Kivra::Vec3> pos, float t);
};

}  // namespace ZorvFramework
