/*
 * Fixes the number sequence of the seeded generator and the permutations that Shuffle makes with
 * it. Raw values and orders are compared with constants, so any change to seeding, scaling or the
 * number of draws breaks them. Shuffle with a seed depends on that seed alone, while without one
 * it takes its start from the engine's current Random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Engine/Core/Random.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"
#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

namespace {

TEST(SubtractiveRandom, KnownRawValues) {
  SubtractiveRandom zero(0);
  EXPECT_EQ(zero.Next(), 1559595546);
  EXPECT_EQ(zero.Next(), 1755192844);
  EXPECT_EQ(zero.Next(), 1649316166);
  EXPECT_EQ(SubtractiveRandom(42).Next(), 1434747710);

  SubtractiveRandom one(1);
  std::vector<int32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(one.Next(100));
  EXPECT_EQ(got, (std::vector<int32_t>{24, 11, 46, 77, 65}));
}

TEST(SubtractiveRandom, SeedSignAndMinimum) {
  // Only the magnitude counts, and the most negative seed folds onto MBIG.
  for (int32_t seed : {7, 123456789, 2000000000}) {
    // -seed is a valid int32_t for the values listed; INT32_MIN, whose negation does not fit, is
    // tested separately below.
    SubtractiveRandom a(seed), b(-seed);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Next(), b.Next()) << seed;
  }
  SubtractiveRandom lowest(INT32_MIN), highest(INT32_MAX);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(lowest.Next(), highest.Next());
}

TEST(SubtractiveRandom, BoundsAndErrors) {
  SubtractiveRandom r(5);
  // A bound of 0 is allowed and gives 0, although no number lies below it; only a negative bound
  // throws.
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_THROW(r.Next(-1), std::invalid_argument);
  for (int i = 0; i < 1000; ++i) {
    const double s = r.Sample();
    ASSERT_GE(s, 0.0);
    // The sample must stay below 1, or scaling it to a bound n could yield n itself, one past the
    // last valid index.
    ASSERT_LT(s, 1.0);
  }
}

TEST(Shuffle, SeededPermutationsRepeat) {
  struct Case {
    int32_t seed;
    std::vector<int> expected;
  };
  for (const Case& c : {Case{1, {6, 8, 4, 1, 9, 7, 5, 3, 0, 2}}, Case{12345, {1, 7, 2, 8, 5, 4, 3, 6, 9, 0}}}) {
    // Shuffle works in place, so each case starts from a fresh list of 0 to 9.
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    EXPECT_EQ(CustomExtensions::Shuffle(list, c.seed), c.expected) << c.seed;
  }
}

TEST(Shuffle, ShortListsAndPairs) {
  std::vector<int> empty, single{4};
  EXPECT_TRUE(CustomExtensions::Shuffle(empty, 3).empty());
  EXPECT_EQ(CustomExtensions::Shuffle(single, 3), std::vector<int>{4});
  for (int32_t seed = 0; seed < 50; ++seed) {
    std::vector<int> pair{0, 1};
    CustomExtensions::Shuffle(pair, seed);
    // A pair takes one draw from 0 and 1: on 0 the last item changes places with the first, on 1
    // it stays where it is.
    const bool swapped = SubtractiveRandom(seed).Next(2) == 0;
    EXPECT_EQ(pair, swapped ? (std::vector<int>{1, 0}) : (std::vector<int>{0, 1})) << seed;
  }
}

TEST(Shuffle, UnseededKeepsTheItems) {
  std::vector<int> list(30);
  std::iota(list.begin(), list.end(), 0);
  auto copy = list;
  CustomExtensions::Shuffle(copy);
  std::sort(copy.begin(), copy.end());
  EXPECT_EQ(copy, list);
  // Two unseeded generators in a row start from different seeds...
  EXPECT_NE(SubtractiveRandom().Next(), SubtractiveRandom().Next());
  // ...and seeding the engine's randomness repeats them.
  Kivra::Random random;
  // The Random is a local object set as the current one, so it must be unset again before the test
  // returns and destroys it.
  Kivra::Random::SetCurrent(&random);
  random.Seed(99);
  std::vector<int> again(list.size());
  std::iota(again.begin(), again.end(), 0);
  auto first = again;
  CustomExtensions::Shuffle(first);
  // Seeding again with 99 rewinds the source, so the second shuffle starts from the same seed as
  // the first.
  random.Seed(99);
  CustomExtensions::Shuffle(again);
  Kivra::Random::SetCurrent(nullptr);
  EXPECT_EQ(first, again);
}

}  // namespace
