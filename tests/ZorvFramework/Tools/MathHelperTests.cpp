/*
 * Pins the exact results of the random, Bezier and general math helpers, so that a change in
 * rounding, wrapping or draw order shows up. The random tests write the generator's state through
 * the reference that seed() returns and then compare draws with values worked out by hand. An
 * engine is created before that state is touched, and each new engine starts it from its own
 * clock. The remaining tests are pure calculations that need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/BezierHelper.h"
#include "ZorvFramework/Scripts/Tools/MathHelper.h"
#include "ZorvFramework/Scripts/Tools/RandomHelper.h"

using namespace ZorvFramework;
using Kivra::Vec2;
using Kivra::Vec3;

namespace {
// The state whose next step is `target`: the inverse of the generator's step.
int32_t StateBefore(uint32_t target) {
  // An odd number is its own inverse modulo 8, so the start value is right in 3 bits. Each round
  // doubles that: 6, 12, 24, 48, so the 32 bits are covered before the loop ends.
  uint32_t inv = 214013u;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inv *= 2u - 214013u * inv;
  // Undoes the step state * 214013 + 2531011 in reverse order: first the addition, then the
  // multiplication. Unsigned arithmetic makes both wrap modulo 2^32.
  return int32_t((target - 2531011u) * inv);
}
}  // namespace

TEST(RandomHelper, LinearCongruentialDrawsAndSeededForms) {
  Kivra::Engine engine;
  int32_t& seed = RandomHelper::seed();
  seed = 12345;
  EXPECT_EQ(RandomHelper::Range(5, 5), 5);
  EXPECT_EQ(seed, RandomHelper::CalSeed(12345)) << "an empty range still advances the state";
  // A width of 1 leaves only the remainder 0, so the upper bound is never returned.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomHelper::Range(0, 1), 0);
  // INT32_MAX - INT32_MIN wraps to -1 in 32 bits, and such a range answers with its lower bound.
  EXPECT_EQ(RandomHelper::Range(INT32_MIN, INT32_MAX), INT32_MIN) << "the width wraps negative";

  // One draw by hand: state 1 steps to 2745024, v = 2745024 ^ (2745024 >> 15).
  seed = 1;
  const int32_t s1 = 214013 + 2531011;
  // 2745024 >> 15 is 83, and 2745024 ^ 83 is 2744979, so the draw is 979.
  EXPECT_EQ(RandomHelper::Range(0, 1000), (s1 ^ (s1 >> 15)) % 1000);
  // The state is now s1, so this draw is made from the step after it. The 64-bit form uses the
  // same 32-bit step and mixing.
  EXPECT_EQ(RandomHelper::Range(int64_t(10), int64_t(20)),
            10 + int64_t(RandomHelper::CalSeed(s1) ^ (RandomHelper::CalSeed(s1) >> 15)) % 10);

  seed = 777;
  const int32_t seeded = RandomHelper::Range(0, 10, 7);
  EXPECT_EQ(RandomHelper::Range(0, 10, 7), seeded);
  EXPECT_EQ(seed, 777) << "the seeded form leaves the state alone";
  const int32_t next = RandomHelper::Range(0, 10);
  seed = 777;
  // Going back to 777 and drawing again gives the same number as before, so the two seeded draws
  // in between used up nothing of the shared sequence.
  EXPECT_EQ(RandomHelper::Range(0, 10), next);

  // Upper 16 bits all ones: the factor rounds to exactly 1.
  EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f, StateBefore(0xFFFF0000u)), 1.0f);
  // The upper 16 bits are zero here, so the factor is 0 whatever the lower 16 hold.
  EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f, StateBefore(0x0000FFFFu)), 0.0f);
  // A reversed range, or one with NaN as its upper bound, answers with the lower bound.
  EXPECT_EQ(RandomHelper::Range(2.0f, 1.0f), 2.0f);
  EXPECT_EQ(RandomHelper::Range(1.0f, NAN), 1.0f);
}

TEST(RandomHelper, EachEngineSeedsFromItsClock) {
  auto draws = [](int64_t wallMs) {
    Kivra::Engine engine;
    // Both sources are replaced before the first draw, so the state depends on wallMs alone and
    // not on the machine's time or offset. One millisecond more is enough to change the sequence.
    engine.clock.wallSource = [wallMs] { return wallMs; };
    engine.clock.offsetSource = [](int64_t) { return 0; };
    std::vector<int32_t> out;
    for (int i = 0; i < 4; ++i) out.push_back(RandomHelper::Range(0, 1000000));
    return out;
  };
  EXPECT_EQ(draws(1'700'000'000'000), draws(1'700'000'000'000));
  EXPECT_NE(draws(1'700'000'000'000), draws(1'700'000'000'001));
}

TEST(BezierHelper, PointsCurvesAndTheFlightControlPoint) {
  Vec3 p0(0, 0, 0), p1(10, 20, 0), p2(30, 0, 5), p3(40, 40, 0);
  EXPECT_EQ(BezierHelper::Calculate2OrderPoint(0.5f, p0, p1, p2), p0 * 0.25f + p1 * 0.5f + p2 * 0.25f);
  Vec3 curve[] = {p0, p1, p2};
  EXPECT_EQ(BezierHelper::BesselCurve(curve, 0.5f), p0 * 0.25f + p1 * 0.5f + p2 * 0.25f);
  EXPECT_EQ(BezierHelper::Get3OrderPoints(p0, p1, p2, p3, 1), std::vector<Vec3>{p3});
  auto four = BezierHelper::Get2OrderPoints(p0, p1, p2, 4);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four.back(), p2) << "ends on the end point, leaves out the start";
  // This form takes the number of points from the array's length, here four, and must agree with
  // the form that returns a vector.
  Vec3 filled[4];
  BezierHelper::Get2OrderPoints(p0, p1, p2, filled);
  EXPECT_EQ(filled[0], four[0]);
  Vec3 cubic[] = {p0, p1, p2, p3};
  EXPECT_EQ(BezierHelper::BesselCurve(cubic, 1.0f), p3);

  // b = e: no direction, so the point is b scaled by mid and by (1 + pow / 2).
  EXPECT_EQ(BezierHelper::DefaultMidPos(Vec2(4, -2), Vec2(4, -2), 0.5f, true, 1.0f), Vec3(3, -1.5f, 0));
  // From (0, 0) to (10, 0): M = (5, 0), the clockwise side N = (0, -10).
  EXPECT_EQ(BezierHelper::DefaultMidPos(Vec2(0, 0), Vec2(10, 0), 0.5f, true, 1.0f), Vec3(7.5f, -5, 0));
  // The other side turns N into (0, 10), so y changes its sign while x stays at 5 * 1.5 = 7.5.
  EXPECT_EQ(BezierHelper::DefaultMidPos(Vec2(0, 0), Vec2(10, 0), 0.5f, false, 1.0f), Vec3(7.5f, 5, 0));
}

TEST(MathHelper, AnglesDirectionsGroupingRectanglesAndIntVectors) {
  EXPECT_FLOAT_EQ(MathHelper::AngleOfVector(Vec3(0, 1, 9)), 90.0f);
  // The angle is that of the second point seen from the first: (0, 1) - (1, 1) = (-1, 0), which
  // points left.
  EXPECT_FLOAT_EQ(MathHelper::AngleFrom2Position(Vec3(1, 1, 0), Vec3(0, 1, 0)), 180.0f);
  // The values sit on and just past the sector limits 30, 90, 150, -45, -90 and -135. A limit
  // belongs to the sector nearer to 0 degrees, and NaN, which fails every comparison, ends up as
  // left.
  struct {
    float angle;
    eMovingDir dir;
  } dirs[] = {{30, eMovingDir::kRight},          {30.5f, eMovingDir::kUp_Right}, {-45, eMovingDir::kRight},
              {90, eMovingDir::kUp_Right},       {150, eMovingDir::kUp_Left},    {151, eMovingDir::kLeft},
              {-45.5f, eMovingDir::kDown_Right}, {-90, eMovingDir::kDown_Right}, {-135, eMovingDir::kDown_Left},
              {-136, eMovingDir::kLeft},         {NAN, eMovingDir::kLeft}};
  for (auto& d : dirs) EXPECT_EQ(MathHelper::Angle2AnimDir(d.angle), d.dir) << d.angle;

  EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat("1234567", 3), "1,234,567");
  // Groups are counted from the right. With groups of one, the comma before the 3 is left out, so
  // "1,2,3" does not appear.
  EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat("123", 1), "1,23") << "never before the last character";
  EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat("1234567", 0), "1234567");

  Rect2D r(0, 0, 2, 2);
  // The rectangle is given by its centre and size, so it spans -1 to 1 and its edges count as
  // inside.
  EXPECT_TRUE(r.IsInRect(1, 1));
  EXPECT_FALSE(r.IsInRect(1.01f, 0));
  r.SetWidth(4);
  // A new width keeps the centre: 4 around x = 0 gives -2 to 2.
  EXPECT_EQ(r.xMin(), -2);
  EXPECT_EQ(r.xMax(), 2);

  // Integer division cuts towards zero, so -7 / 2 is -3 and not -4.
  EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
  EXPECT_EQ(Vector2Int(7, -7) / 0, Vector2Int::zero());
  // Overflow wraps in 32 bits (clean under the sanitizers).
  EXPECT_EQ(Vector2Int(INT32_MAX, INT32_MIN) + Vector2Int(1, -1), Vector2Int(INT32_MIN, INT32_MAX));
  // The quotient 2147483648 does not fit in 32 bits and wraps back to INT32_MIN, where a plain int
  // division would be undefined.
  EXPECT_EQ(Vector2Int(INT32_MIN, 1) / -1, Vector2Int(INT32_MIN, -1));
  // Negating INT32_MIN wraps to itself, and doubling it gives 2^32 in magnitude, which is 0 in 32
  // bits.
  EXPECT_EQ(-Vector3Int(INT32_MIN, 0, 0) * 2, Vector3Int(0, 0, 0));
  EXPECT_EQ(-Vector3Int(1, 2, 3) * 2 + 3 * Vector3Int(1, 1, 1), Vector3Int(1, -1, -3));
  Vector3Int v(1, 2, 3);
  v.SetAt(5, 9);
  // An index outside the vector reads as 0, and the write to it above changed no component.
  EXPECT_EQ(v[5], 0);
  EXPECT_EQ(v, Vector3Int(1, 2, 3));
}
