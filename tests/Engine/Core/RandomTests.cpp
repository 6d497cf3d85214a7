/*
 * Draws many numbers from seeded generators and checks their bounds, their spread and that equal
 * seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/Random.h"

using namespace Kivra;

TEST(Random, IntegersFallInMinToMaxLeavingMaxOut) {
  Random r;
  r.Seed(7);
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{-2147483647 - 1, 2147483647}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // The widest case spans 4294967295, too much for an int, hence the 64-bit subtraction. Only
    // ranges of up to 8 values are expected to come up whole in 2000 draws.
    if (int64_t(c.max) - c.min <= 8) EXPECT_EQ(int64_t(seen.size()), int64_t(c.max) - c.min) << "every value comes up";
  }
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4) << "min when max <= min";
}

TEST(Random, ASeedRepeatsItsDrawsAndFloatsStayInRange) {
  Random a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
  for (int i = 0; i < 1000; ++i) {
    // The float range may return either end, whereas Value never reaches 1.
    const float v = a.Range(-1.0f, 1.0f), u = a.Value();
    ASSERT_TRUE(v >= -1 && v <= 1) << v;
    ASSERT_TRUE(u >= 0 && u < 1) << u;
  }
}
