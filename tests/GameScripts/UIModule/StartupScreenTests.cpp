// The start-up screens run whole under the headless app: logo to home, and
// a new player straight into the first level.
#include "Engine/App/App.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameLoopFixture.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;

TEST_F(GameLoop, TheLogoScreenLeadsToAWorkingHomeScreen) {
  TestApp app(Shipped());
  StartOnLevel(app, 24);
  LogoPanel* logo = Open<LogoPanel>(app);
  ASSERT_TRUE(logo);
  app.Step(5);
  Picture(app, "logo");
  HomePanel* home = Open<HomePanel>(app);
  ASSERT_TRUE(home);
  // Checked as soon as the home screen is found, because the order matters: a home screen that
  // opens first would be built without its tables.
  EXPECT_TRUE(ConfigMgr::S()->loaded()) << "the tables are in before the first screen";
  EXPECT_TRUE(Open<EffectPanel>(app));
  app.Run(1.5);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<LogoPanel>()) << "the logo screen closed 0.5 s later";
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/HomePanel/SafeArea/+Play", 60));
  Picture(app, "home");
  auto* text = app.Find("UIRoot/PanelRoot/HomePanel/SafeArea/+Play/+Level")->GetComponent<Kivra::Text>();
  // Searching for the number alone keeps the check independent of the words around it on the
  // button.
  EXPECT_NE(text->text.find("24"), std::string::npos) << text->text;
  // StartOnLevel starts the app once to put the level in place and then again for the run under
  // test, so per-start events count two. The home screen was shown in the second start only, hence
  // one below.
  EXPECT_EQ(AnalyticsEvents("Loading_Page_Show").size(), 2u) << "one per start";
  EXPECT_EQ(AnalyticsEvents("user_device_info").size(), 2u);
  EXPECT_EQ(AnalyticsEvents("Home_Page_Show").size(), 1u);
}

TEST_F(GameLoop, ThePlayButtonsShineSweepsInAfterTheEntrance) {
  TestApp app(Shipped());
  StartOnLevel(app, 3);
  ASSERT_TRUE(Open<HomePanel>(app));
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/HomePanel/SafeArea/+Play", 60));
  auto* shine =
      app.Find("UIRoot/PanelRoot/HomePanel/SafeArea/+Play/+Mask")->GetComponent<ZorvFramework::UITransitionEffect>();
  ASSERT_TRUE(shine);
  // The factor runs from 0, hidden, to 1, fully revealed. It has to stay near 0 until the button's
  // entrance is over, or the shine would show too early.
  EXPECT_LT(shine->effectFactor, 0.05f) << "hidden while the button pops in";
  ASSERT_TRUE(app.WaitFor([&] { return shine->effectFactor > 0.45f; }, 3, "the reveal"));
  // The wait stops at the first frame above 0.45. A sweep of half a second is then still short of
  // 0.7, whereas a reveal that jumped straight to 1 would fail here.
  EXPECT_LT(shine->effectFactor, 0.7f) << "over half a second, not at once";
  Picture(app, "home-play-reveal");
  app.Run(0.6);
  EXPECT_FLOAT_EQ(shine->effectFactor, 1);
  // Once the factor is 1 the effect gives back the default material, so a finished reveal no
  // longer needs a special one.
  EXPECT_EQ(shine->CurrentMaterial().kind, Kivra::Material::Kind::Default) << "revealed, drawn plain";
}

TEST_F(GameLoop, AtFiveFramesASecondTheHomeScreenStillComesAfterTheTables) {
  TestApp app(Shipped());
  StartOnLevel(app, 7);
  // Slow frames: a fifth of a second of game time each, so the progress clock
  // runs out in four frames, long before the staged start-up reaches the tables.
  Kivra::Clock::Current().timeScale = 12;
  // A latch: it is set in the frame where home is listed while the tables are still out. Checking
  // after the wait alone could miss this, as the tables might have arrived in the meantime.
  bool early = false;
  // Asked for, loaded or not: the open's record.
  const int32_t homeId = ZorvFramework::UIInfoOf<HomePanel>()->hashID;
  ASSERT_TRUE(app.WaitFor(
      [&] {
        // Runs once per check and compares the two states at the same moment. It looks at the list
        // of open records, which names a panel as soon as it is asked for, so a home screen still
        // loading counts too.
        bool home = false;
        for (auto& info : ZorvFramework::UIMgr::S()->activePanelInfoList()) home = home || info->uiID() == homeId;
        early = early || (home && !ConfigMgr::S()->loaded());
        return home;
      },
      60));
  EXPECT_FALSE(early) << "the first screen waited for the tables";
  Kivra::Clock::Current().timeScale = 1;
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/HomePanel/SafeArea/+Play", 60));
}

TEST_F(GameLoop, TheProgressFigureRoundsHalvesUp) {
  EXPECT_EQ(LaunchPanel::PercentText(0), "0%");
  EXPECT_EQ(LaunchPanel::PercentText(0.456f), "46%");
  // 0.125 is exact in binary, so the product 12.5 is a true half. Rounding halves to even would
  // give 12, which this case rules out.
  EXPECT_EQ(LaunchPanel::PercentText(0.125f), "13%") << "half away from zero";
  EXPECT_EQ(LaunchPanel::PercentText(1), "100%");
}

// The whole loop, as a player goes: home, a level, its win, the gift, the
// next level on the same screen.
TEST_F(GameLoop, HomeToALevelToItsWinToTheNextLevel) {
  TestApp app(Shipped());
  // The first visit only brings the tables in, so that the gift's level can be read from them. The
  // second puts the player on that level, where the win pays the gift.
  ReachHome(app, 2);
  const RewardInfo gift = ConfigMgr::S()->GetRewardInfo(3);
  ReachHome(app, gift.level);
  const int coins = UserMgr::S().Coins();
  app.Run(1);
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Play"));
  GamePanel* game = Open<GamePanel>(app);
  ASSERT_TRUE(game);
  // Both conditions are needed: the board is used right below, and solving it makes sense only
  // once the level accepts play.
  ASSERT_TRUE(app.WaitFor([&] { return game->Board() && game->gameState == GameState::Gaming; }, 60));
  app.Run(1);
  Picture(app, "loop_level");
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<HomePanel>()) << "home closed behind the game";

  // Solve triple after triple until the board is clear.
  for (int i = 0; i < 200 && game->gameState == GameState::Gaming; ++i) {
    // One call solves one triple, and the second that follows lets the move play out and the state
    // change. The limit of 200 rounds makes a board that stops clearing fail at the win check
    // below and not loop for ever.
    game->Board()->SolveGame();
    app.Run(1);
  }
  GameSucceedPanel* win = Open<GameSucceedPanel>(app);
  ASSERT_TRUE(win) << "the win opened the level-passed screen";
  app.Run(2);
  Picture(app, "loop_win");
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+New_NextBtn", 10));
  // The gift is already in the balance before Next is tapped. This holds for a coin gift, which
  // the third reward row has to be.
  EXPECT_EQ(UserMgr::S().Coins(), coins + gift.count);
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+New_NextBtn"));
  app.Run(3);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<GameSucceedPanel>());
  // The old game pointer is used again on purpose: the next level plays on the same panel, which
  // must have lived through the win screen.
  ASSERT_TRUE(app.WaitFor([&] { return game->Level() == gift.level + 1 && game->gameState == GameState::Gaming; }, 30));
  Picture(app, "loop_next_level");
}

TEST_F(GameLoop, TheLaunchScreenShowsATipAndItsFigureAndLeavesAfterThreeSeconds) {
  TestApp app(Shipped());
  // The manager does not exist in the first frames, so it is tested for null before it is asked
  // whether it has started. The save is written only after that.
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }));
  SaveData::SetGameLevel(9);
  SaveData::SetGameRealLevel(9);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Loading, 2);
  app.Step(2);
  // The level and the group have to be set before this restart, because the choice of first screen
  // is made during the start.
  app.Restart();
  LaunchPanel* launch = Open<LaunchPanel>(app);
  ASSERT_TRUE(launch);
  const std::string tip = launch->tex_content->text;
  bool known = false;
  // The tip is one of 39, and which one is not fixed, so the shown text is compared with every
  // translated entry from loading_1 to loading_39.
  for (int n = 1; n <= 39; ++n)
    known = known || tip == ZorvFramework::I18NMgr::GetCurStr(Kivra::Format("loading_{0}", n));
  EXPECT_TRUE(known) << tip;
  const int32_t homeId = ZorvFramework::UIInfoOf<HomePanel>()->hashID;
  // Asks whether an open was requested, not whether the panel is built, so loading time does not
  // blur the moment the launch screen hands over.
  auto homeAsked = [&] {
    for (auto& info : ZorvFramework::UIMgr::S()->activePanelInfoList())
      if (info->uiID() == homeId) return true;
    return false;
  };
  app.Run(1.5);
  Picture(app, "launch");
  EXPECT_FALSE(homeAsked()) << "halfway through its three seconds";
  EXPECT_NE(launch->tex_progress->text, "0%");
  ASSERT_TRUE(app.WaitFor(homeAsked, 60));
  // Read through the old pointer after home was asked for, so the launch screen must still be
  // there at that moment and show its full figure.
  EXPECT_EQ(launch->tex_progress->text, "100%");
}

// A screen wholly under another's opaque background lets its picture go (a
// background is 8 MB decoded), and a home screen made again has its picture
// from the first frame it shows.
TEST_F(GameLoop, ABackgroundUnderAnotherScreenIsLetGoAndBackBeforeItShows) {
  TestApp app(Shipped());
  ReachHome(app, 24);
  app.Run(1);
  auto* image = app.Find("UIRoot/PanelRoot/HomePanel/Background")->GetComponent<Kivra::UIImage>();
  ASSERT_TRUE(image && image->sprite);
  // This handle watches the texture without keeping it alive, and turns false when the texture is
  // freed. An owning reference here would itself hold the picture, and the wait below could not
  // succeed.
  const Kivra::Ref<Kivra::Texture> picture(image->sprite.texture.Get());
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Play"));
  GamePanel* game = Open<GamePanel>(app);
  ASSERT_TRUE(game);
  ASSERT_TRUE(app.WaitFor([&] { return game->Board() && game->gameState == GameState::Gaming; }, 60));
  EXPECT_TRUE(app.WaitFor([&] { return !picture; }, 5)) << "nothing holds the home screen's picture under the game";

  game->ToHome();
  HomePanel* home = nullptr;
  // One frame at a time, so that the loop stops in the very first frame in which the home screen
  // is active.
  for (int i = 0; i < 600 && !home; ++i) {
    app.Step();
    home = ZorvFramework::UIMgr::S()->FindPanel<HomePanel>();
    // A home screen that exists but is still inactive is not visible yet. Dropping the pointer
    // makes the loop go on until it shows.
    if (home && !home->node()->activeInHierarchy()) home = nullptr;
  }
  ASSERT_TRUE(home);
  // Looked up afresh, because this is a newly made home screen and the earlier image pointer
  // belonged to the closed one.
  auto* again = home->node()->Find("Background")->GetComponent<Kivra::UIImage>();
  EXPECT_TRUE(again->enabled() && again->sprite) << "the picture is there in the home screen's first frame";
  app.Run(1);
  EXPECT_TRUE(again->enabled() && again->sprite);
}
