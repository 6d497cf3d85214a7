// The result of a won level: the level-complete view's gift, its claims and
// its Next, and the routing of results through the effect panel.
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameLoopFixture.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ScenePanel.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;

namespace {

constexpr const char* kView = "UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel";

// Counts the sends of one game event.
struct EventCount : Kivra::Object {
  int count = 0;
  void On(int, const ZorvFramework::EventParams&) { ++count; }
};

// The first gift of the shipped table above `from`.
RewardInfo GiftAbove(int from) {
  // Takes the first match in table order, strictly above `from`. With no match the caller gets a
  // value-initialised RewardInfo, so a test that needs a real gift checks its level or type.
  for (const RewardInfo& r : ConfigMgr::S()->rewards())
    if (r.level > from) return r;
  return {};
}

// Sends a win through the effect panel, then waits up to 60 s for the success panel. Null means
// the wait ran out, so callers assert on the result. The pointer must not be used once that panel
// has closed.
GamePassedLevel* ShowWin(TestApp& app) {
  PanelHelper::ShowEffectPanel(GameResult::PassedLevel);
  auto* ui = ZorvFramework::UIMgr::S();
  if (!app.WaitFor([&] { return ui->FindPanel<GameSucceedPanel>() != nullptr; }, 60)) return nullptr;
  return ui->FindPanel<GameSucceedPanel>()->PassedLevel_GamePassedLevel.Get();
}

}  // namespace

TEST_F(GameLoop, AGiftLevelGrantsItsGiftOnceHoweverOftenTheViewShows) {
  TestApp app(Shipped());
  // The gift table can be read once a start has loaded the configuration. This first trip, on
  // level 2, serves to find the gift's level; the second ReachHome then restarts the player on
  // that level.
  ReachHome(app, 2);
  const RewardInfo gift = GiftAbove(1);
  ASSERT_EQ(gift.type, RewardType::Coins) << "the shipped table starts with coins";
  ReachHome(app, gift.level);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassGift_Reward, 1);
  const int before = UserMgr::S().Coins();

  GamePassedLevel* view = ShowWin(app);
  ASSERT_TRUE(view);
  app.Run(0.5);
  EXPECT_EQ(UserMgr::S().Coins(), before + gift.count) << "granted at set-up";
  // The effect panel routes the win again (a ranking closed): same panel, no second gift.
  PanelHelper::ShowEffectPanel(GameResult::PassedLevel);
  app.Run(1.6);
  Picture(app, "win_gift_box");
  app.Run(2.5);
  Picture(app, "win_gift_next");
  EXPECT_EQ(UserMgr::S().Coins(), before + gift.count);

  // Next flies the unclaimed gift and sends PlayNext once, however often it is tapped.
  EventCount next;
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::PlayNext, ZorvFramework::OnEvent(&next, &EventCount::On));
  ASSERT_TRUE(app.WaitForNode(std::string(kView) + "/+New_NextBtn"));
  // Both calls come in the same frame, so the first must lock out the second without waiting for
  // the view to close.
  view->OnNextClick();
  view->OnNextClick();
  app.Run(0.8);
  Picture(app, "win_coins_flying");
  // The flight plays under the effect panel, not the win view, so its sparkles are looked for
  // there, 0.8 s in. The ASSERT on an empty list keeps the loop after it from passing without
  // checking anything.
  std::vector<Kivra::UIParticleSystem*> sparkles;
  if (Kivra::Node* effects = app.Find("UIRoot/PanelRoot/EffectPanel")) effects->GetComponentsInChildren(sparkles, true);
  ASSERT_FALSE(sparkles.empty()) << "the flight's landing sparkles";
  for (Kivra::UIParticleSystem* p : sparkles) {
    EXPECT_EQ(p->sortingLayer, "Dialog") << "on the coins' layer";
    EXPECT_EQ(p->sortingOrderValue, 200);
  }
  app.Run(1.5);
  EXPECT_EQ(next.count, 1);
  // The panel is gone by now and `view` with it, so the closing checks read the counter and the
  // managers instead.
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<GameSucceedPanel>()) << "the view closed its screen";
  EXPECT_EQ(UserMgr::S().Coins(), before + gift.count) << "the flight adds nothing";
}

TEST_F(GameLoop, ThePlainClaimGrantsNothingMoreAndTheDoubledOneNeedsAnAdvertisement) {
  TestApp app(ShippedWithoutAds());
  ReachHome(app, 2);
  const RewardInfo gift = GiftAbove(15);
  ASSERT_GT(gift.level, 15);
  ReachHome(app, gift.level);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassGift_Reward, 2);
  const int coins = UserMgr::S().Coins();
  const auto props = [&] { return gift.type == RewardType::Coins ? UserMgr::S().Coins() - coins : 0; };

  GamePassedLevel* view = ShowWin(app);
  ASSERT_TRUE(view);
  ASSERT_TRUE(app.WaitForNode(std::string(kView) + "/+claim", 6));
  app.Run(0.6);
  Picture(app, "win_claims");
  // Its first child carries the caption and the advertisement's look: loading, none being ready.
  Kivra::Node* look = view->claim2->node()->child(0);
  ASSERT_TRUE(look && look->Find("Loading") && look->Find("Image"));
  EXPECT_TRUE(look->Find("Loading")->activeSelf());
  EXPECT_FALSE(look->Find("Image")->activeSelf());
  // Taken after set-up has granted the gift, so whatever differs at the end comes from the claims
  // alone.
  const int granted = props();
  // No advertisement loads on this machine: the doubled claim says so and stays.
  view->claim2Click();
  app.Step(2);
  // The failed claim must leave claiming() clear, so that the plain claim can still start after
  // it.
  EXPECT_FALSE(view->claiming());
  view->claimClick();
  view->claimClick();
  view->claim2Click();
  EXPECT_TRUE(view->claiming());
  app.Run(3);
  EXPECT_EQ(props(), granted) << "the plain claim grants nothing more";
  EXPECT_EQ(view->info().level, ConfigMgr::S()->GetRewardInfo(gift.level + 1).level)
      << "the bar moves to the next gift";
  ASSERT_TRUE(app.WaitForNode(std::string(kView) + "/+New_NextBtn", 4));
}

TEST_F(GameLoop, TheBarShowsProgressTowardsTheNextGiftOnAnOrdinaryLevel) {
  TestApp app(Shipped());
  ReachHome(app, 2);
  const RewardInfo gift = GiftAbove(20);
  const int level = gift.level - 1;
  ReachHome(app, level);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_WinReward, 0);
  const int before = UserMgr::S().Coins();
  GamePassedLevel* view = ShowWin(app);
  ASSERT_TRUE(view);
  app.Run(2.5);
  EXPECT_EQ(UserMgr::S().Coins(), before) << "no gift on an ordinary level";
  ASSERT_TRUE(view->progress);
  // The bar covers the `step` levels that lead up to the gift. For a gift on level 30 with a step
  // of 10, level 29 gives 29 - 30 + 10 = 9, so the fill is 0.9 and the text reads 9/10.
  const int done = level - gift.level + gift.step;
  EXPECT_FLOAT_EQ(view->progress->fillAmount, float(done) / float(gift.step));
  EXPECT_EQ(view->progressText->text, Kivra::Format("{0}/{1}", done, gift.step));
  Picture(app, "win_ordinary");
}

TEST_F(GameLoop, TheRandomAdRewardsReelsRunByTierAndTheButtonWaitsForThemToStop) {
  TestApp app(Shipped());
  ReachHome(app, 2);
  const RewardInfo gift = GiftAbove(16);
  ASSERT_GT(gift.level - 1, 16) << "an ordinary level past 16";
  ReachHome(app, gift.level - 1);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_WinReward, 5);
  GamePassedLevel* view = ShowWin(app);
  ASSERT_TRUE(view);
  ASSERT_TRUE(
      app.WaitFor([&] { return view->GetRandomAdsRewardBtn && view->GetRandomAdsRewardBtn->node()->activeSelf(); }, 6,
                  "the random ad button"));
  EXPECT_FALSE(view->New_NextBtn->node()->activeSelf()) << "in place of the plain Next";
  ASSERT_FALSE(view->tier().empty());
  EXPECT_FALSE(view->reelsStopped()) << "not while the strip turns";
  // Low stops after 0.35 + 1 + 0.35 s, the others after 0.35 + 3 + their flourish.
  app.Run(view->tier() == "Low" ? 1.9 : 4.4);
  EXPECT_TRUE(view->reelsStopped()) << view->tier();
  EXPECT_NEAR(view->AdsRewardSum->localPosition().y, 2384, 0.5) << "the strip at its stop";
  // The secondary Next comes up under the ad button, near the bottom.
  ASSERT_TRUE(view->nextCanvas->node()->activeSelf());
  // World positions are compared, since the two nodes need not share a parent; the smaller y is
  // the lower one.
  EXPECT_LT(view->nextCanvas->node()->position().y, view->GetRandomAdsRewardBtn->node()->position().y);
  Picture(app, "win_random_reward");
}

TEST_F(GameLoop, TheBarOfAnEmptyStepIsEmptyNotUndefined) {
  // Fill is static, so no game is started here. A step of 0 gives 0 instead of a division by zero,
  // and a negative share is not clamped: -1 of 4 stays -0.25.
  EXPECT_EQ(GamePassedLevel::Fill(3, 0), 0.0f);
  EXPECT_EQ(GamePassedLevel::Fill(-1, 4), -0.25f);
  EXPECT_EQ(GamePassedLevel::Fill(4, 4), 1.0f);
}

TEST_F(GameLoop, EachResultOpensItsScreenAndTheLoadingOverlayClosesWhileStillLoading) {
  TestApp app(Shipped());
  ReachHome(app, 30);
  auto* ui = ZorvFramework::UIMgr::S();
  const size_t before = ui->activePanelInfoList().size();
  PanelHelper::ShowEffectPanel(GameResult::None);
  app.Step(3);
  EXPECT_EQ(ui->activePanelInfoList().size(), before) << "None opens nothing";

  PanelHelper::ShowEffectPanel(GameResult::NextScene);
  ScenePanel* scene = Open<ScenePanel>(app);
  ASSERT_TRUE(scene);
  app.Run(0.5);
  Picture(app, "scene_change");
  EventCount next;
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::PlayNext, ZorvFramework::OnEvent(&next, &EventCount::On));
  scene->OnContinueClick();
  scene->OnContinueClick();
  app.Step(2);
  EXPECT_EQ(next.count, 1);

  PanelHelper::ShowEffectPanel(GameResult::PassedAll);
  PassAllPanel* all = Open<PassAllPanel>(app);
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->fromEnding());
  app.Run(0.5);
  Picture(app, "all_passed");
  EventCount home;
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::ToHome, ZorvFramework::OnEvent(&home, &EventCount::On));
  all->OnHomeClick();
  all->OnHomeClick();
  app.Step(2);
  EXPECT_EQ(home.count, 1);

  // Two requests make one overlay, and a hide closes it before its template is in.
  PanelHelper::ShowLoading();
  PanelHelper::ShowLoading();
  // The hide comes in the same frame as the requests, so it has to cancel an opening in progress;
  // the second that follows gives a late template time to show up.
  PanelHelper::HideLoading();
  app.Run(1);
  EXPECT_FALSE(ui->FindPanel<LoadingPanel>());
  // FindPanel may not see an overlay whose panel was never built, so the list of active entries is
  // searched by id as well.
  for (auto& info : ui->activePanelInfoList())
    EXPECT_NE(info->uiID(), ZorvFramework::UIInfoOf<LoadingPanel>()->hashID) << "no overlay left behind";
}
