#include <gtest/gtest.h>

#include "GameScripts/Rules/ColorReduction.h"

namespace {

LevelGroups Groups(std::initializer_list<std::pair<int32_t, int32_t>> list) {
  LevelGroups g;
  for (auto [k, v] : list) g.set(k, v);
  return g;
}

std::vector<std::pair<int32_t, int32_t>> Items(const LevelGroups& g) { return {g.begin(), g.end()}; }

TEST(ColorReduction, PlanTable) {
  struct Case {
    int32_t i, n, base;
    bool death, segmentation;
    int32_t step, floor, keep, remove;
  };
  const Case cases[] = {
      {0, 3, 0, false, false, 0, -3, 4, 0},    // first attempt: nothing asked
      {0, 3, -2, true, false, 0, -3, 4, 2},    // the base alone
      {3, 1, 0, false, false, -2, -3, 4, 2},   // ratio 3
      {2, 1, 0, false, false, -1, -3, 4, 1},   // ratio 2
      {3, 3, 0, false, false, 0, -3, 4, 0},    // ratio exactly 1
      {3, 1, 0, true, false, -4, -4, 5, 4},    // death reduction, ratio 3
      {3, 2, 0, true, false, -2, -4, 5, 2},    // death reduction, ratio 1.5
      {3, 1, -3, false, false, -2, -3, 4, 3},  // floored
      {3, 1, -3, false, true, -2, -5, 5, 5},   // segmentation lowers the floor
  };
  for (const Case& c : cases) {
    const auto plan = Rules::PlanReduction(c.i, c.n, {c.base, c.death, c.segmentation});
    EXPECT_EQ(plan.step, c.step) << c.i << "/" << c.n;
    EXPECT_EQ(plan.floor, c.floor) << c.i << "/" << c.n;
    EXPECT_EQ(plan.keep, c.keep) << c.i << "/" << c.n;
    EXPECT_EQ(plan.remove, c.remove) << c.i << "/" << c.n;
  }
}

TEST(ColorReduction, RemovesSmallestAndSpreadsTheirTriples) {
  // 8 groups, attempt 3 of 1 seed: two groups go, six stay, triples kept.
  const auto eight = Groups({{1, 4}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}});
  const auto six = Rules::HandlerGroups(eight, 3, 1, {});
  EXPECT_EQ(Items(six), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {2, 3}, {3, 3}, {4, 2}, {5, 3}, {6, 3}}));

  // Five groups with keep 4: at most one goes.
  EXPECT_EQ(Rules::HandlerGroups(Groups({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}), 3, 1, {}).size(), 4u);
  // Four groups stay exactly as they are, order included.
  const auto four = Groups({{3, 1}, {1, 2}, {2, 1}, {4, 1}});
  EXPECT_EQ(Items(Rules::HandlerGroups(four, 3, 1, {})), Items(four));
}

TEST(ColorReduction, NothingRemovedStillReorders) {
  const auto groups = Groups({{5, 2}, {1, 2}, {3, 2}, {2, 2}, {4, 2}});
  const auto out = Rules::HandlerGroups(groups, 3, 3, {});
  EXPECT_EQ(Items(out), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

TEST(ColorReduction, FixGroupsWrapsAndTiesGoLastFirst) {
  // Equal counts: the later of two equal groups goes first.
  auto out = Rules::FixGroups(Groups({{1, 2}, {2, 2}, {3, 2}}), 1);
  EXPECT_EQ(Items(out), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}}));
  // The freed triple goes to the smallest group left.
  out = Rules::FixGroups(Groups({{1, 3}, {2, 1}, {3, 5}}), 1);
  EXPECT_EQ(Items(out), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {3, 5}}));
  // Three freed triples over two groups: last, first, then wrap to the last.
  out = Rules::FixGroups(Groups({{1, 3}, {2, 3}, {3, 2}, {4, 1}}), 2);
  EXPECT_EQ(Items(out), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {2, 5}}));
}

TEST(ColorReduction, SeedOfAttempt) {
  LevelSeed a{11, Groups({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}})};
  LevelSeed b{22, Groups({{2, 3}, {1, 3}, {3, 3}, {4, 3}, {5, 3}})};
  const std::vector<LevelSeed> seeds{a, b};
  EXPECT_EQ(Items(Rules::SeedOfAttempt(seeds, 1, {}).groups), Items(b.groups));  // first pass: as stored
  const auto again = Rules::SeedOfAttempt(seeds, 3, {});                         // ratio 1.5: one colour less
  EXPECT_EQ(again.seed, 22);
  EXPECT_EQ(again.groups.size(), 4u);
  const auto based = Rules::SeedOfAttempt(seeds, 0, {-1, false, false});  // a base change reduces at once
  EXPECT_EQ(based.groups.size(), 5u);
  EXPECT_THROW(Rules::SeedOfAttempt({}, 0, {}), std::invalid_argument);
}

}  // namespace
