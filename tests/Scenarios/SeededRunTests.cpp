// Short roads from a new install, one for each of a few seeds: the groups
// drawn at the first start differ between them, so together they play every
// group of the experiments that change what a player meets in the first
// levels (level files, board art, win screen, revive, extra slot, prop hints,
// effects, loading, music).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/SaveData.h"
#include "Scenarios/RoadApp.h"
#include "Scenarios/RoadPlayer.h"
#include "support/FirstScreen.h"

using namespace Scenarios;
using MainGame::ABTestMgr;

namespace {

constexpr uint64_t kSeeds[] = {1, 2, 10, 13, 15, 20, 28, 38, 56, 58};
constexpr int kLevels = 20;

// Each experiment with every group a new install of this country can draw.
const std::map<std::string, std::set<int>>& Experiments() {
  static const std::map<std::string, std::set<int>> all{
      {ABTestMgr::TEST_Oldfriendly1, {1, 5, 6, 7, 8, 9}},
      {ABTestMgr::TEST_Wood_826, {1, 2, 3, 4, 5, 6, 7}},
      {ABTestMgr::TEST_Turntable, {1, 2, 4, 6}},
      {ABTestMgr::TEST_Revive_Skip, {1, 2, 3}},
      {ABTestMgr::TEST_SpaceRv, {0, 1, 2, 3, 4, 5}},
      {ABTestMgr::TEST_PropsTips, {1, 2, 3, 4, 5}},
      {ABTestMgr::TEST_FlyEffect, {1, 2, 3, 4}},
      {ABTestMgr::TEST_Loading, {1, 2}},
      {ABTestMgr::TEST_Level5_Inter, {1, 2}},
      {ABTestMgr::TEST_Death_Reduction_color, {1, 2}},
      {ABTestMgr::TestSegmentation1, {0, 1, 2}},
      {ABTestMgr::TEST_Syllabic_905, {1, 2, 3, 4, 5}},
      {ABTestMgr::TEST_BGM, {1, 2}},
  };
  return all;
}

struct SeededRun : ::testing::TestWithParam<uint64_t> {};

}  // namespace

// The groups are drawn from the seed at the first start: these seeds between
// them meet every group, so the runs below play each one.
TEST(SeededRuns, TheSeedsDrawEveryGroupBetweenThem) {
  std::map<std::string, std::set<int>> drawn;
  for (uint64_t seed : kSeeds) {
    Kivra::Testing::TestApp app(Shipped(seed));
    ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app)) << "seed " << seed;
    for (auto& [key, groups] : Experiments()) drawn[key].insert(ABTestMgr::S().GetABTestGroup(key));
  }
  for (auto& [key, groups] : Experiments()) EXPECT_EQ(drawn[key], groups) << key;
}

TEST_P(SeededRun, ANewInstallPlaysItsFirstTwentyLevelsThroughTheScreens) {
  Kivra::Testing::TestApp app(Shipped(GetParam()));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  RoadPlayer player(app);
  // Halfway, a night away and a new start on the same data.
  ASSERT_TRUE(player.PlayUntil([] { return MainGame::SaveData::GameLevel() > kLevels / 2; }, kLevels * 600.0));
  app.AdvanceWallClock(14 * 3600);
  app.Restart();
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  RoadPlayer again(app);
  ASSERT_TRUE(again.PlayUntil([] { return MainGame::SaveData::GameLevel() > kLevels; }, kLevels * 600.0));
  EXPECT_GT(player.stats().boardsChecked + again.stats().boardsChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededRun, ::testing::ValuesIn(kSeeds));
