// Every entry of the home and game screens, tapped as a player taps it, opens
// the screen it names, and that screen's own buttons lead back to where the
// player came from. A player far enough on, with the features' experiments on,
// sees every entry.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/ProfilePicturePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/TrophyPanel.h"
#include "Scenarios/ScreenWays.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"

using namespace MainGame;
using Kivra::Testing::Found;
using Kivra::Testing::TestApp;
using ZorvFramework::AbstractPanel;
using ZorvFramework::UIMgr;

namespace {

struct Entries : Kivra::Testing::ShippedGame {};

// The button at `inside` of `from` takes a real tap and brings up a P.
template <class P>
P* Opens(TestApp& app, AbstractPanel* from, std::string_view inside) {
  Kivra::Node* button = from ? from->node()->Find(inside) : nullptr;
  if (!button) {
    ADD_FAILURE() << "no " << inside;
    return nullptr;
  }
  EXPECT_TRUE(app.Tap(button->PathFrom())) << inside << " is covered";
  P* opened = Found<P>(app);
  EXPECT_TRUE(opened) << inside << " opened nothing";
  return opened;
}

// The button at `inside` of the open P closes it.
template <class P>
bool Closes(TestApp& app, P* panel, std::string_view inside) {
  Kivra::Node* button = panel ? panel->node()->Find(inside) : nullptr;
  if (!button) {
    ADD_FAILURE() << "no " << inside;
    return false;
  }
  EXPECT_TRUE(app.Tap(button->PathFrom())) << inside << " is covered";
  return app.WaitFor([] { return !UIMgr::S()->FindPanel<P>(); }, 10, inside);
}

// The ranking closes by the button of the face it shows.
bool ClosesRanking(TestApp& app, RankingListPanel* ranking) {
  for (const char* close : {"+RankListView/Top/+RankClose", "+Content/+ContentClose"})
    if (Kivra::Node* n = ranking ? ranking->node()->Find(close) : nullptr; n && n->activeInHierarchy())
      return Closes(app, ranking, close);
  ADD_FAILURE() << "the ranking shows no close button";
  return false;
}

HomePanel* Home(TestApp& app) {
  app.Run(1.0);
  EXPECT_TRUE(Scenarios::HomeOrBoard()) << "over home: " << Scenarios::ActiveScreens(app);
  return UIMgr::S()->FindPanel<HomePanel>();
}

// A player on level 60 with every feature's experiment on, a cake event
// running an hour and the day's daily level open, at home.
void EveryFeatureOn(TestApp& app) {
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  SaveData::SetGameLevel(60);
  SaveData::SetGameRealLevel(60);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  LevelMgr::S()->LoadLevelData();
  for (auto [test, group] : {std::pair{ABTestMgr::TEST_Cake_Challenge, 2},
                             {ABTestMgr::TEST_Turntable, 4},
                             {ABTestMgr::TEST_DailyReward, 2},
                             {ABTestMgr::TEST_PassLevelBonus, 2},
                             {ABTestMgr::TEST_Challenge, 2}})
    ABTestMgr::S().SetAbTestGroup(test, group);
  CakeChallenge_Handle::S()->OpenCake();
  CakeChallenge_Handle::S()->GetLeveCache();
  app.AdvanceWallClock(3600);
  ASSERT_TRUE(DailyMgr::S().CheckHasDailyMode());
}

// Inside the daily challenge's window of dates.
constexpr int64_t kJuly15 = 1752572400000;  // 2025-07-15 09:40 UTC

}  // namespace

TEST_F(Entries, EveryEntryOfHomeAndTheGameOpensItsScreenAndItsButtonsLeadBack) {
  TestApp app(Kivra::Testing::Shipped({.wallClockMs = kJuly15}));
  ASSERT_NO_FATAL_FAILURE(EveryFeatureOn(app));
  UIMgr::S()->ClosePanel<HomePanel>();
  PanelHelper::ShowHomePanel();

  // The cake ranking comes up first when the event has news for the player.
  app.Run(1.5);
  if (RankingListPanel* ranking = UIMgr::S()->FindPanel<RankingListPanel>()) {
    app.Run(1.0);
    ASSERT_TRUE(ClosesRanking(app, ranking));
  }
  // The login award comes up by itself on the day's first visit; after the
  // free claim and the advertisement button's entrance its close leads home.
  DailyawardPanel* award = Found<DailyawardPanel>(app);
  ASSERT_TRUE(award) << "no login award on the first visit";
  ASSERT_TRUE(app.Tap(award->node()->Find("Content/+Clanim")->PathFrom()));
  app.Run(3.5);
  ASSERT_TRUE(Closes(app, award, "Content/Top/+Close"));
  HomePanel* home = Home(app);
  ASSERT_TRUE(home);
  // The avatar and the cake icon are the real widgets, with their parts to fill.
  ASSERT_TRUE(home->PictureItem_PictureItem && home->CakeHomeIconBtn_CakeHomeIcon);
  EXPECT_TRUE(home->PictureItem_PictureItem->iconImage) << "the avatar cannot show the player's picture";
  EXPECT_TRUE(home->CakeHomeIconBtn_CakeHomeIcon->TimeText) << "the cake icon has no countdown";

  SettingsPanel* settings = Opens<SettingsPanel>(app, home, "SafeArea/+Settings");
  ASSERT_TRUE(settings);
  // Language and skin each go back to the settings dialog they came from.
  ASSERT_TRUE(Closes(app, Opens<LanguagePanel>(app, settings, "+Content/+Language"), "Content/+Close"));
  settings = Found<SettingsPanel>(app);
  ASSERT_TRUE(settings) << "the language dialog did not lead back to the settings";
  ASSERT_TRUE(Closes(app, Opens<SkinPanel>(app, settings, "+Content/+Skin"), "Content/+Close"));
  settings = Found<SettingsPanel>(app);
  ASSERT_TRUE(settings) << "the skin dialog did not lead back to the settings";
  ASSERT_TRUE(Closes(app, settings, "+Content/+Close"));

  ASSERT_TRUE(home = Home(app));
  EXPECT_TRUE(Closes(app, Opens<ShopPanel>(app, home, "SafeArea/+Coins"), "SafeArea/+Back"));
  ASSERT_TRUE(home = Home(app));
  if (const char* shot = std::getenv("TERCET_ENTRIES_SHOT")) app.Screenshot(shot);
  EXPECT_TRUE(Closes(app, Opens<TurnTablePanel>(app, home, "SafeArea/RightTop/+TurnTableActivity/+btn_turntable"),
                     "Content/btn_close"));
  ASSERT_TRUE(home = Home(app));
  EXPECT_TRUE(Closes(app, Opens<ProfilePicturePanel>(app, home, "+PictureItem"), "Content/+Close"));
  ASSERT_TRUE(home = Home(app));
  // Its close waits for the advertisement button's entrance.
  award = Opens<DailyawardPanel>(app, home, "SafeArea/RightTop/+DailyawardBtn");
  app.Run(1.0);
  EXPECT_TRUE(Closes(app, award, "Content/Top/+Close"));
  ASSERT_TRUE(home = Home(app));
  EXPECT_TRUE(Closes(app, Opens<DailyRushPanel>(app, home, "SafeArea/LeftTop/+DailIconBtn"), "Content/+Close"));

  ASSERT_TRUE(home = Home(app));
  RankingListPanel* ranking = Opens<RankingListPanel>(app, home, "SafeArea/LeftTop/+CakeHomeIconBtn");
  app.Run(1.0);
  EXPECT_TRUE(ClosesRanking(app, ranking));

  // The daily challenge takes home's place; the trophy shelf goes back to it, and its back leads home.
  ASSERT_TRUE(home = Home(app));
  DailyChallengePanel* daily = Opens<DailyChallengePanel>(app, home, "SafeArea/+Daily");
  ASSERT_TRUE(daily);
  ASSERT_TRUE(app.WaitFor([] { return !UIMgr::S()->FindPanel<HomePanel>(); }, 5, "home to close"));
  ASSERT_TRUE(Closes(app, Opens<TrophyPanel>(app, daily, "Content/Top/Trophy"), "Top/Back"));
  daily = Found<DailyChallengePanel>(app);
  ASSERT_TRUE(daily) << "the trophy shelf did not lead back to the daily challenge";
  ASSERT_TRUE(Closes(app, daily, "Content/Top/Back"));
  ASSERT_TRUE(home = Found<HomePanel>(app));

  // The game screen's own entries, and its way home.
  GamePanel* game = Opens<GamePanel>(app, Home(app), "SafeArea/+Play");
  ASSERT_TRUE(game);
  ASSERT_TRUE(
      app.WaitFor([game] { return game->Board() && game->Board()->IsBuilt() && game->Entered(); }, 20, "the board"));
  ASSERT_TRUE(Closes(app, Opens<SettingsPanel>(app, game, "+Content/+Top/+Settings"), "+Content/+Close"));
  app.Run(0.5);
  ASSERT_TRUE(Closes(app, Opens<ShopPanel>(app, game, "+Content/+Top/+Coins"), "SafeArea/+Back"));
  app.Run(0.5);
  ASSERT_TRUE(Closes(app, game, "+Content/+Top/+Back"));
  EXPECT_TRUE(Found<HomePanel>(app));
}

TEST_F(Entries, TheLevelPassedViewsEntriesOpenTheirScreensAndLeadBackToIt) {
  TestApp app(Kivra::Testing::Shipped({.wallClockMs = kJuly15}));
  ASSERT_NO_FATAL_FAILURE(EveryFeatureOn(app));
  PanelHelper::ShowEffectPanel(GameResult::PassedLevel);
  GameSucceedPanel* passed = Found<GameSucceedPanel>(app);
  ASSERT_TRUE(passed);
  app.Run(3.0);
  // The day's first pass brings the daily rush up by itself.
  if (DailyRushPanel* rush = UIMgr::S()->FindPanel<DailyRushPanel>()) {
    app.Run(2.0);
    ASSERT_TRUE(Closes(app, rush, "Content/+Close"));
  }
  app.Run(1.0);
  if (const char* shot = std::getenv("TERCET_ENTRIES_PASSED_SHOT")) app.Screenshot(shot);
  auto back = [&] {
    app.Run(1.0);
    passed = UIMgr::S()->FindPanel<GameSucceedPanel>();
    EXPECT_TRUE(passed && Scenarios::TopAt(Scenarios::kCentre) &&
                Scenarios::Within(Scenarios::TopAt(Scenarios::kCentre), passed->node()))
        << "over the passed level: " << Scenarios::ActiveScreens(app);
    return passed;
  };
  ASSERT_TRUE(Closes(app, Opens<SettingsPanel>(app, passed, "+PassedLevel/+settings"), "+Content/+Close"));
  ASSERT_TRUE(back());
  ASSERT_TRUE(Closes(app, Opens<ShopPanel>(app, passed, "+PassedLevel/+RightTop/+Coins"), "SafeArea/+Back"));
  ASSERT_TRUE(back());
  ASSERT_TRUE(Closes(app,
                     Opens<TurnTablePanel>(app, passed, "+PassedLevel/+RightTop/+TurnTableActivity/+btn_turntable"),
                     "Content/btn_close"));
  ASSERT_TRUE(back());
  RankingListPanel* ranking = Opens<RankingListPanel>(app, passed, "+PassedLevel/+RightTop/+CakeHomeIconBtn");
  app.Run(1.0);
  ASSERT_TRUE(ClosesRanking(app, ranking));
  ASSERT_TRUE(back());
  DailyRushPanel* rush = Opens<DailyRushPanel>(app, passed, "+PassedLevel/+DailIconBtn");
  app.Run(2.0);
  ASSERT_TRUE(Closes(app, rush, "Content/+Close"));
  ASSERT_TRUE(back());
}

// No button a panel shows is a dead end: each has a listener, or its node
// another component that takes the tap. Each panel opens with the arguments
// its openers give; the one button without a listener is the avatar dialog's
// preview, which shows the choice and takes none.
TEST_F(Entries, EveryButtonEveryPanelShowsDoesSomething) {
  TestApp app(Kivra::Testing::Shipped({.wallClockMs = kJuly15}));
  ASSERT_NO_FATAL_FAILURE(EveryFeatureOn(app));
  const std::vector<std::pair<const char*, ZorvFramework::UIArgs>> panels{
      {"AddCardsPanel", {}},
      {"AdsLoadingPanel", {}},
      {"AdsRevivePanel", {}},
      {"BackRewardPanel", {std::any(), 1}},
      {"DailyChallengePanel", {DailyMgr::S().GetLastDailyTime(), 0, std::any(), false}},
      {"DailyRushPanel", {1}},
      {"DailySucceedPanel", {}},
      {"DailyawardPanel", {std::any(), 1}},
      {"DebugPanel", {GameMode::Normal}},
      {"GamePanel", {GameMode::Normal}},
      {"GameRevivePanel", {GameMode::Normal}},
      {"GameSucceedPanel", {}},
      {"HomePanel", {}},
      {"LanguagePanel", {1}},
      {"LevelRewardPanel", {Kivra::Vec3{0, -600, 0}}},
      {"OverlayBigPanel", {}},
      {"OverlaySmailPanel", {}},
      {"PassAllPanel", {true}},
      {"ProfilePicturePanel", {1}},
      {"PurchasePanel", {std::string("tercet_coins_500")}},
      {"PurchaseStatePanel", {4, PurchaseState::NetworkError}},
      {"PushGuidePanel", {}},
      {"PushSmallGuidePanel", {1}},
      {"RankingListPanel", {false, 1}},
      {"RateUsPanel", {GameResult::PassedLevel}},
      {"RemoveAdsPanel", {true}},
      {"RewardPanel", {std::vector<RewardInfo>{{RewardType::Coins, 0, 20}}}},
      {"ScenePanel", {}},
      {"SettingsPanel", {1}},
      {"ShopPanel", {1}},
      {"SkinPanel", {1}},
      {"TrophyPanel", {}},
      {"TurnTablePanel", {}},
      {"VictoryBasketPanel", {1}}};
  for (const auto& [name, args] : panels) {
    const int32_t id = ZorvFramework::UIDataTable::StringHash(name);
    UIMgr::S()->OpenPanel(id, args);
    app.Run(3.0);
    AbstractPanel* panel = UIMgr::S()->FindPanel(id);
    if (!panel) {
      ADD_FAILURE() << name << " did not open";
      continue;
    }
    std::vector<Kivra::Node*> dead;
    std::function<void(Kivra::Node*)> walk = [&](Kivra::Node* n) {
      if (!n->activeInHierarchy()) return;
      std::vector<Kivra::Component*> components;
      n->GetComponents(components);
      bool button = false, taken = false;
      for (Kivra::Component* c : components) {
        if (auto* b = dynamic_cast<Kivra::Button*>(c))
          button = true, taken |= b->onClick.Count() > 0;
        else if (auto* m = dynamic_cast<MyButton*>(c))
          button = true, taken |= m->onClick.Count() > 0;
        else if (dynamic_cast<Kivra::IPointerClickHandler*>(c) || dynamic_cast<Kivra::IPointerDownHandler*>(c))
          taken = true;
      }
      if (button && !taken && !n->GetComponent<PictureItem>()) dead.push_back(n);
      for (size_t i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    walk(panel->node());
    for (Kivra::Node* n : dead) ADD_FAILURE() << "a dead button: " << n->PathFrom();
    UIMgr::S()->ClosePanelAsUIID(id);
    app.Run(1.0);
  }
}
