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

