// Short roads from a new install, each on another seed, so the experiment
// groups drawn at the first start differ between them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "GameScripts/SaveData.h"
#include "Scenarios/RoadApp.h"
#include "Scenarios/RoadPlayer.h"
#include "support/FirstScreen.h"

using namespace Scenarios;

TEST(SeededRun, Explore) {
  Kivra::Testing::TestApp app(Shipped(1));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  RoadPlayer player(app);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(player.PlayUntil([] { return MainGame::SaveData::GameLevel() > 20; }, 20 * 600));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("level %d, game time %.0f s, wall %.1f s, taps %d tiles %d props %d ads %d\n",
              MainGame::SaveData::GameLevel(), app.engine().clock.timeExact(), wall, player.stats().taps,
              player.stats().tileTaps, player.stats().props, player.stats().adsWatched);
  for (auto& [k, n] : player.stats().presses) std::printf("  %s x%d\n", k.c_str(), n);
}


#include "GameScripts/ABTest/ABTestMgr.h"
TEST(SeededRun, DISABLED_Groups) {
  const char* keys[] = {"TEST_Oldfriendly1", "TEST_Wood_826", "TEST_Turntable", "TEST_Revive_Skip", "TEST_SpaceRv", "TEST_PropsTips", "TEST_FlyEffect", "TEST_Loading", "TEST_Level5_Inter", "TEST_Death_Reduction_color", "test_segmentation1", "TEST_Syllabic_905", "TEST_BGM"};
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Kivra::Testing::TestApp app(Shipped(seed));
    ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
    std::printf("seed %llu:", (unsigned long long)seed);
    for (const char* k : keys) std::printf(" %d", MainGame::ABTestMgr::S().GetABTestGroup(k));
    std::printf("\n");
  }
}

#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
TEST(SeededRun, DISABLED_DebugAward) {
  Kivra::Testing::TestApp app(Shipped(20250314));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  RoadPlayer player(app);
  ASSERT_TRUE(player.PlayUntil([] { return ZorvFramework::UIMgr::S()->FindPanel<MainGame::DailyawardPanel>() != nullptr; }, 3000));
  player.PlayUntil([] { return ZorvFramework::UIMgr::S()->FindPanel<MainGame::DailyawardPanel>() == nullptr; }, 60);
  for (auto& [k, n] : player.stats().presses) std::printf("  %s x%d\n", k.c_str(), n);
  std::printf("ads %d\n", player.stats().adsWatched);
  for (auto& l : app.log().lines()) if (l.level >= Kivra::LogLevel::Info) std::printf("log: %s\n", l.text.c_str());
}
