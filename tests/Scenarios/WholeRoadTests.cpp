// The whole road: a new install played through level 610 on the shipped
// levels, by taps on the real screens alone. Days pass between sittings (the
// set clock moves on) and the app starts again on the same data, sometimes in
// the middle of a level. Any error line fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "Scenarios/RoadApp.h"
#include "Scenarios/RoadPlayer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/FirstScreen.h"

using namespace Scenarios;
using MainGame::SaveData;

namespace {

constexpr int kLastLevel = 610;
// Levels in one sitting.
constexpr int kSitting = 30;

// The game screen with tiles in the tray: a moment to leave mid-level.
bool MidLevel() {
  auto* ui = ZorvFramework::UIMgr::Existing();
  auto* game = ui ? ui->FindPanel<MainGame::GamePanel>() : nullptr;
  return game && game->Board() && game->Board()->IsBuilt() && game->gameState == MainGame::GameState::Gaming &&
         game->Board()->MatchCount() >= 2;
}

}  // namespace

TEST(WholeRoad, ANewInstallPlaysThroughLevel610WithDaysAndRestartsBetween) {
  Kivra::Testing::TestApp app(Shipped(20250314));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  const auto started = std::chrono::steady_clock::now();
  double gameSeconds = 0;
  RoadStats total;
  for (int sitting = 0; SaveData::GameLevel() <= kLastLevel; ++sitting) {
    RoadPlayer player(app);
    const int from = SaveData::GameLevel();
    const int to = std::min(kLastLevel + 1, from + kSitting);
    ASSERT_TRUE(player.PlayUntil([to] { return SaveData::GameLevel() >= to; }, kSitting * 900.0))
        << "sitting " << sitting << " from level " << from;
    // Every third sitting ends in the middle of the next level.
    if (sitting % 3 == 1 && to <= kLastLevel) ASSERT_TRUE(player.PlayUntil(MidLevel, 600));
    gameSeconds += app.engine().clock.timeExact();
    total.taps += player.stats().taps;
    total.tileTaps += player.stats().tileTaps;
    total.props += player.stats().props;
    total.adsWatched += player.stats().adsWatched;
    for (auto& [k, n] : player.stats().presses) total.presses[k] += n;
    // Away for most of a day, or for three days now and then.
    app.AdvanceWallClock(sitting % 4 == 3 ? 3 * 86400 : 20 * 3600);
    app.Restart();
    ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app)) << "the start after sitting " << sitting;
  }
  EXPECT_GT(SaveData::GameLevel(), kLastLevel);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("the road: %.0f s of game time in %.0f s (%.0fx), %d taps (%d tiles, %d props), %d advertisements\n",
              gameSeconds, wall, gameSeconds / wall, total.taps, total.tileTaps, total.props, total.adsWatched);
  for (auto& [k, n] : total.presses) std::printf("  %s x%d\n", k.c_str(), n);
}
