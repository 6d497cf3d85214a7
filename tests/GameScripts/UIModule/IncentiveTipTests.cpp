// The idle item hint on the game screen: when it slides in, how long it
// stands, the rest after it, and its advertisement's free solve.
#include <cmath>

#include "Engine/Scene/Node.h"
#include "GameLoopFixture.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "Host/Desktop/Ads/DesktopAds.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;
using State = ItemIncentiveTip_Handle::State;

TEST_F(GameLoop, TheIdleHintShowsAfterFiveQuietSecondsStandsEightRestsThirtyAndSolvesForAnAdvertisement) {
  TestApp app(Shipped());
  ReachHome(app, 13);
  // This group shows the hint whatever the tray holds.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 3);
  Host::Desktop::DesktopAds::Running().script.defaults.closeAt = 3.5;
  ASSERT_TRUE(app.WaitFor([] { return AdsHelper::S().IsRewardReady(); }, 30, "a rewarded advertisement"));
  app.Run(1);
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Play"));
  GamePanel* game = Open<GamePanel>(app);
  ASSERT_TRUE(game);
  ItemIncentiveTip* tip = game->incentiveTip();
  ASSERT_TRUE(tip) << "the game screen carries the hint";
  ASSERT_TRUE(app.WaitFor([&] { return game->Board() && game->gameState == GameState::Gaming; }, 60));
  ItemIncentiveTip_Handle* handle = ItemIncentiveTip_Handle::S();
  ASSERT_EQ(handle->currentstate, State::Listen) << "the opening starts the listening";

  // A tap on the level's title restarts the quiet count.
  app.Run(3);
  app.TapAt({540, 80});
  app.Run(4.5);
  EXPECT_FALSE(tip->node()->activeSelf()) << "4.5 s after the tap";
  EXPECT_EQ(handle->currentstate, State::Listen);
  ASSERT_TRUE(app.WaitFor([&] { return handle->currentstate == State::Show; }, 1.5, "the hint"));
  app.Run(0.7);
  EXPECT_TRUE(tip->node()->activeSelf());
  EXPECT_NEAR(tip->node()->localPosition().x, -443, 1) << "slid in from the left edge";
  Picture(app, "idle_hint");

  // Untapped, it slides out within 8 s, and rests for 30.
  app.Run(7.9);
  EXPECT_EQ(handle->currentstate, State::Wait);
  EXPECT_FALSE(tip->node()->activeSelf());
  app.Run(28);
  EXPECT_EQ(handle->currentstate, State::Wait);
  ASSERT_TRUE(app.WaitFor([&] { return handle->currentstate == State::Listen; }, 3, "listening again"));

  // Shown again, its button plays the advertisement, whose reward solves a triple for free.
  ASSERT_TRUE(app.WaitFor([&] { return handle->currentstate == State::Show; }, 7, "the second hint"));
  app.Run(0.7);
  const size_t tiles = game->Board()->BoardTiles().size();
  const int solves = SaveData::SolveCount();
  const int coins = UserMgr::S().Coins();
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/GamePanel/+Content/+IncentiveTip/+Ad"));
  EXPECT_EQ(handle->currentstate, State::Wait);
  EXPECT_EQ(AnalyticsEvents("props_tips_click").size(), 1u);
  ASSERT_TRUE(app.WaitFor([&] { return game->Board()->BoardTiles().size() + 3 <= tiles; }, 15, "the free solve"));
  EXPECT_EQ(SaveData::SolveCount(), solves) << "nothing paid";
  EXPECT_EQ(UserMgr::S().Coins(), coins);
  app.Run(1);
  EXPECT_FALSE(tip->node()->activeSelf());

  // Level 12 never listens.
  handle->StopListen();
  SaveData::SetGameLevel(12);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  handle->StartListen();
  EXPECT_EQ(handle->currentstate, State::Idle);
}
