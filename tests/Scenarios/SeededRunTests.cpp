// Short roads from a new install, one for each of a few seeds: the groups
// drawn at the first start differ between them, so together they play every
// group of the experiments that change what a player meets in the first
// levels (level files, board art, win screen, revive, extra slot, prop hints,
// effects, loading, music, sounds, advertisements), outside the United States
// and in them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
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

// A phone's locale, and so its country, with the seeds that draw every group
// of its experiments between them.
struct Country {
  const char* locale;
  std::vector<uint64_t> seeds;
  std::map<std::string, std::set<int>> experiments;
};

constexpr int kLevels = 20;

// Outside the United States, and in them, where some experiments draw only.
const std::vector<Country>& Countries() {
  static const std::vector<Country> all{
      {"C.UTF-8",
       {1, 2, 10, 13, 15, 20, 28, 38, 56, 58},
       {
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
           {ABTestMgr::TEST_VaskABC_V2, {2, 4, 5}},
           {ABTestMgr::TEST_Int_Bef_Revive_Two, {1, 2}},
           {ABTestMgr::TEST_Syllabic_814_2, {1, 3}},
       }},
      {"en_US.UTF-8",
       {1, 10, 2, 16, 3, 14, 31},
       {
           {ABTestMgr::TestTileBg, {1, 2, 3, 4, 5}},
           {ABTestMgr::TEST_CoinBack_NEW, {1, 2, 3, 4}},
           {ABTestMgr::TEST_First_Fail_V2, {1, 2}},
           {ABTestMgr::TEST_USPush_Times, {1, 2, 3}},
           {ABTestMgr::TEST_Oldfriendly1, {1, 5, 6, 7, 8, 9}},
           {ABTestMgr::TEST_VaskABC_V2, {1, 2, 3}},
       }},
  };
  return all;
}

struct Run {
  const char* locale;
  uint64_t seed;
};
void PrintTo(const Run& run, std::ostream* out) { *out << run.locale << " seed " << run.seed; }

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (const Country& c : Countries())
    for (uint64_t seed : c.seeds) runs.push_back({c.locale, seed});
  return runs;
}

struct SeededRun : ::testing::TestWithParam<Run> {};

}  // namespace

// The groups are drawn from the seed at the first start: these seeds between
// them meet every group, so the runs below play each one.
TEST(SeededRuns, TheSeedsDrawEveryGroupBetweenThem) {
  for (const Country& country : Countries()) {
    std::map<std::string, std::set<int>> drawn;
    for (uint64_t seed : country.seeds) {
      Kivra::Testing::TestApp app(Shipped(seed, country.locale));
      ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app)) << country.locale << " seed " << seed;
      for (auto& [key, groups] : country.experiments) drawn[key].insert(ABTestMgr::S().GetABTestGroup(key));
    }
    for (auto& [key, groups] : country.experiments) EXPECT_EQ(drawn[key], groups) << country.locale << " " << key;
  }
}

TEST_P(SeededRun, ANewInstallPlaysItsFirstTwentyLevelsThroughTheScreens) {
  Kivra::Testing::TestApp app(Shipped(GetParam().seed, GetParam().locale));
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

INSTANTIATE_TEST_SUITE_P(Seeds, SeededRun, ::testing::ValuesIn(Runs()), [](const auto& info) {
  const std::string locale = info.param.locale;
  return locale.substr(0, locale.find('.')) + "_seed" + std::to_string(info.param.seed);
});
