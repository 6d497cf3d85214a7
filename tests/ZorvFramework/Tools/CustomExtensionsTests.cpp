/*
 * Covers the general helpers for lists, maps, texts and enums, with attention to what they do at
 * their limits. Random orders draw on the engine's current random source, so the first test
 * creates an engine and can fix the seed. The other tests work on plain values and pin down
 * returned defaults, thrown exception types and exact output text.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"

using namespace CustomExtensions;

namespace {
enum class Fruit { Apple, Pear };
KIVRA_ENUM_NAMES(Fruit, Apple, Pear)
}  // namespace

TEST(CustomExtensions, EngineRandomOrders) {
  Kivra::Engine engine;
  std::array<int, 2> arr{1, 2};
  for (int i = 0; i < 20; ++i) {
    SortRandom(std::span<int>(arr));
    // Starting from {1, 2}, the first call must give {2, 1} and the next {1, 2} again, so the
    // forbidden first value alternates. A shuffle that could leave the pair alone would almost
    // surely fail within 20 rounds.
    EXPECT_NE(arr[0], i % 2 ? 2 : 1) << "the array form always exchanges a pair";
  }
  std::array<int, 6> six{0, 1, 2, 3, 4, 5};
  SortRandom(std::span<int>(six));
  for (int i = 0; i < 6; ++i) EXPECT_NE(six[size_t(i)], i) << "one cycle: nobody stays";
  std::vector<int> one{7};
  SortRandom(one);
  EXPECT_EQ(one, std::vector<int>{7});

  std::vector<int> ten(10);
  std::iota(ten.begin(), ten.end(), 0);
  auto picked = GetRandomChilds(ten, 4);
  EXPECT_EQ(picked.size(), 4u);
  // Sorting puts equal items side by side, which is where adjacent_find looks for a repeat.
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end()) << "distinct items";
  EXPECT_EQ(ten[9], 9) << "the source is untouched";
  EXPECT_THROW(GetRandomChilds(ten, 11), std::out_of_range);
  EXPECT_EQ(GetRandomChilds(std::span<const int>(ten), 10).size(), 10u);

  // The same seed of the engine's source gives the same order: tests can fix it.
  auto order = [&](uint64_t seed) {
    Kivra::Random::Current().Seed(seed);
    // Works on a copy, so both calls shuffle the same starting order and differ in nothing but the
    // seed.
    std::vector<int> v = ten;
    return SortRandom(v);
  };
  EXPECT_EQ(order(5), order(5));
}

TEST(CustomExtensions, SwapsSlicesAndRangeErrors) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7};
  Swap(v, 0, 6);
  EXPECT_EQ(v.front(), 7);
  EXPECT_THROW(Swap(v, 0, 7), std::out_of_range);
  EXPECT_EQ(v.front(), 7) << "nothing changed before the error";
  EXPECT_EQ(SubArray(v, 2, 3), (std::vector<int>{3, 4, 5}));
  // Starting at 5, three items would need index 7, one past the end; the range is refused, not
  // shortened.
  EXPECT_THROW(SubArray(v, 5, 3), std::out_of_range);
  auto runs = SliceList(v, 3);
  ASSERT_EQ(runs.size(), 3u);
  // Seven items in runs of three give 3, 3 and 1. The last run holds 1 because the swap above
  // moved it to the end.
  EXPECT_EQ(runs[2], std::vector<int>{1});
  EXPECT_EQ(runs[0].size(), 3u);
  EXPECT_TRUE(SliceList(std::vector<int>{}, 3).empty());
  EXPECT_THROW(SliceList(v, 0), std::invalid_argument);
}

TEST(CustomExtensions, MapsTextsAndEnums) {
  Kivra::OrderedMap<int, std::string> m;
  // The result tells whether the key was already there: false for a new key, true when a value is
  // replaced.
  EXPECT_FALSE(AddAndCover(m, 3, std::string("c")));
  EXPECT_FALSE(AddAndCover(m, 1, std::string("a")));
  EXPECT_FALSE(AddAndCover(m, 2, std::string("a")));
  EXPECT_TRUE(AddAndCover(m, 3, std::string("z")));
  EXPECT_EQ(m.get(3), "z");
  EXPECT_EQ(GetKey(m, std::string("a")), 2) << "the last in iteration order";
  // A value that isn't found gives the default key, so 0 can't be told from a real key 0.
  EXPECT_EQ(GetKey(m, std::string("none")), 0);
  EXPECT_EQ(TryGetValue(m, 9), "");
  EXPECT_EQ(GetValue(m, 1), "a");
  std::vector<int> keys;
  // The flag asks for descending order. The keys went in as 3, 1, 2, so neither expected order is
  // just the insertion order.
  for (auto& [k, v] : SortDictionary(m, false)) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  keys.clear();
  for (auto& [k, v] : SortDictionary(m, true)) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{3, 2, 1}));

  EXPECT_EQ(ToStr(std::vector<int>{}), "List ToString:");
  // The separator follows each item, the last one too.
  EXPECT_EQ(ToStr(std::vector<std::string>{"a", "b"}, ";"), "List ToString:a;b;");
  EXPECT_EQ(ToStr(std::vector<const char*>{"x", nullptr}), "List ToString:x,,") << "null is empty text";
  EXPECT_EQ(ToStr(std::span<const double>(std::vector<double>{1.5, 2})), "List ToString:1.5,2,");
  EXPECT_EQ(ToStr(Kivra::OrderedMap<std::string, Fruit>{{"k", Fruit::Pear}}), "k:Pear,");
  // Maps get no heading, so an empty map gives empty text where an empty list still gives its
  // heading.
  EXPECT_EQ(ToStr(Kivra::OrderedMap<int, int>{}), "");

  EXPECT_EQ(GetStringEnum<Fruit>("Pear"), Fruit::Pear);
  EXPECT_THROW(GetStringEnum<Fruit>("pear"), std::invalid_argument) << "case-sensitive";
}
