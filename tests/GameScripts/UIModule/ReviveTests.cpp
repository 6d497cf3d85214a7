// The revive dialog's countdown, prices and ways out, the free revive and
// the reward dialog.
#include <cmath>

#include "Engine/UI/Graphics/LineRenderer.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameLoopFixture.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Widgets/CircleProgress.h"
#include "GameScripts/UIModule/UIPanels/Dialog/AdsLoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/GameRevivePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"
#include "GameScripts/UserData.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;
using ZorvFramework::EnumEventSystem;
using ZorvFramework::OnEvent;

namespace {

// What the dialogs send to the game screen.
struct Outcomes : Kivra::Object {
  // Each counter holds how often one outcome was sent, so a test can tell one revive from two. The
  // dropped counter takes only events whose first argument is 1, because the shop test sends the
  // same event with 2 and 3 to pause and resume the countdown.
  int revived = 0, failed = 0, dropped = 0;
  void Revive(int, const ZorvFramework::EventParams&) { ++revived; }
  void Fail(int, const ZorvFramework::EventParams&) { ++failed; }
  void Handle(int, const ZorvFramework::EventParams& args) {
    // The emptiness check has to come first, since args[0] of an empty list is undefined. The
    // any_cast throws if the first argument holds something other than an int.
    if (!args.empty() && std::any_cast<int>(args[0]) == 1) ++dropped;
  }
  Outcomes() {
    // Events sent before this object exists are not counted, so the tests make it before they open
    // the dialog. They also declare it after the app, which means it is destroyed first.
    EnumEventSystem::S().Register(GameEvent::ReviveGame, OnEvent(this, &Outcomes::Revive));
    EnumEventSystem::S().Register(GameEvent::GameFailed, OnEvent(this, &Outcomes::Fail));
    EnumEventSystem::S().Register(GameEvent::ResurrectionHandle, OnEvent(this, &Outcomes::Handle));
  }
};

struct Revive : GameLoop {
  // Goes through the same helper as a level result, then hands back whatever panel Open finds. The
  // pointer is raw and does not survive the dialog's close, so callers assert it first and hold a
  // Ref if they need to see the dialog go.
  GameRevivePanel* OpenRevive(TestApp& app) {
    PanelHelper::ShowEffectPanel(GameResult::Revive);
    return Open<GameRevivePanel>(app);
  }
};

}  // namespace

TEST_F(Revive, TheCountdownFailsTheLevelAtFiveSecondsOnce) {
  TestApp app(ShippedWithoutAds());
  ReachHome(app, 40);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Revive_Skip, 1);
  Kivra::Own<Outcomes> out(new Outcomes);
  GameRevivePanel* dialog = OpenRevive(app);
  ASSERT_TRUE(dialog);
  Kivra::Ref<GameRevivePanel> ref(dialog);
  // The runs add up to 2.2 + 2.6 = 4.8 s before the check that nothing has failed yet, and to 5.2
  // s with the last 0.4 s. The five-second end lies between the two checks.
  app.Run(2.2);
  Picture(app, "revive");
  EXPECT_TRUE(dialog->canTap()) << "group 1 without an advertisement: a tap restarts";
  // The arc is a line just above the dialog, from the top clockwise to where the time has come.
  Kivra::LineRenderer* arc = dialog->Ring ? dialog->Ring->renderer() : nullptr;
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->sortingOrderValue, dialog->canvas()->sortingOrder + 5);
  ASSERT_GE(arc->positionCount(), 20);
  EXPECT_NEAR(arc->positions.front().x, 0, 1e-3);
  EXPECT_NEAR(arc->positions.front().y, 226, 1e-3);
  EXPECT_GT(arc->positions[1].x, 0) << "clockwise";
  // The top is 90 degrees and clockwise takes degrees away: at 2.2 s that is 90 - 360 * 0.44 =
  // -68.4. The comparison holds only up to 3.75 s, since beyond three quarters of a turn the
  // expected angle passes -180 while atan2 wraps round to positive values.
  EXPECT_NEAR(std::atan2(arc->positions.back().y, arc->positions.back().x),
              glm::radians(90.0f - 360.0f * dialog->elapsed() / 5), 0.05);
  app.Run(2.6);
  EXPECT_EQ(out->failed, 0) << "still counting just before 5 s";
  app.Run(0.4);
  EXPECT_EQ(out->failed, 1);
  EXPECT_EQ(out->revived, 0);
  EXPECT_EQ(out->dropped, 1) << "the coin counter drops back";
  app.Step(2);
  EXPECT_FALSE(ref) << "the dialog closed itself";
}

TEST(CircleProgressArc, HalfATurnIsThirtyOnePointsFromTopToBottomAndNoneIsASinglePoint) {
  const std::vector<Kivra::Vec3> half = CircleProgress::ArcPoints(0.5f, 226, 60);
  // Half of 60 segments is 30, and the starting point makes 31. Each segment spans 6 degrees, so
  // point 15 lies at 90 degrees from the top.
  ASSERT_EQ(half.size(), 31u);
  EXPECT_NEAR(half.front().y, 226, 1e-3);
  EXPECT_NEAR(half[15].x, 226, 1e-3) << "a quarter turn clockwise is on the right";
  EXPECT_NEAR(half.back().y, -226, 1e-3);
  EXPECT_NEAR(half.back().x, 0, 1e-3);
  EXPECT_EQ(CircleProgress::ArcPoints(0, 226, 60).size(), 1u);
  // A part of a segment still reaches the amount's angle.
  const std::vector<Kivra::Vec3> bit = CircleProgress::ArcPoints(0.001f, 100, 60);
  // 0.001 of a turn is 0.36 degrees, far less than one segment of 6 degrees. The start and one
  // shortened segment make two points, so the arc grows smoothly and does not jump a segment at a
  // time.
  ASSERT_EQ(bit.size(), 2u);
  EXPECT_NEAR(std::atan2(bit.back().y, bit.back().x), glm::radians(90.0f - 0.36f), 1e-4);
}

// At four seconds one second of countdown is left and the advertisement lasts ten, so a countdown
// that kept running beneath it would fail the level long before the card closes.
TEST_F(Revive, ATenSecondAdvertisementStartedAtFourSecondsRevivesOnceAndNeverFails) {
  Kivra::Testing::TestAppOptions options = Shipped();
  // The old start function is copied into the lambda because options.start itself is being
  // replaced; calling options.start from inside would call the lambda again. The script is set
  // before the old start runs, so the game starts with it in place.
  options.start = [start = options.start](Kivra::App& a) {
    // The player watches the whole advertisement.
    Host::Desktop::DesktopAds::Running().script.defaults.closeAt = 10;
    start(a);
  };
  TestApp app(options);
  ReachHome(app, 40);
  ASSERT_TRUE(app.WaitFor([] { return AdsHelper::S().IsRewardReady(); }, 30, "a rewarded advertisement"));
  Kivra::Own<Outcomes> out(new Outcomes);
  GameRevivePanel* dialog = OpenRevive(app);
  ASSERT_TRUE(dialog);
  Kivra::Ref<GameRevivePanel> ref(dialog);
  app.Run(4);
  // Both calls come in one frame, before the card is up, so the guard against a second revive has
  // to take hold inside the first call.
  dialog->OnReviewGame();
  dialog->OnReviewGame();
  ASSERT_TRUE(app.WaitFor([] { return Host::Desktop::DesktopAds::Running().card() != nullptr; }, 2, "the card"));
  // At 3.5 s the card is still open, as it closes at 10. The revive therefore comes with the
  // reward and does not wait for the close; the later checks show that the close adds no second
  // one.
  app.Run(3.5);
  EXPECT_EQ(out->revived, 1) << "paid at its third second";
  ASSERT_TRUE(
      app.WaitFor([] { return Host::Desktop::DesktopAds::Running().card() == nullptr; }, 20, "the card's close"));
  EXPECT_EQ(out->revived, 1);
  EXPECT_EQ(out->failed, 0) << "the countdown waits beneath the advertisement";
  EXPECT_FALSE(ref) << "the dialog closed itself";
  // Six seconds is longer than a whole countdown, so one left running after the revive would show
  // up as a failure here.
  app.Run(6);
  EXPECT_EQ(out->revived, 1);
  EXPECT_EQ(out->failed, 0);
}

TEST_F(Revive, TheShopPausesTheCountdownAndATapGivesUpOnce) {
  TestApp app(Shipped());
  ReachHome(app, 40);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Revive_Skip, 2);
  Kivra::Own<Outcomes> out(new Outcomes);
  GameRevivePanel* dialog = OpenRevive(app);
  ASSERT_TRUE(dialog);
  app.Run(1);
  // Argument 2 stops the countdown and 3 below lets it go on from where it stood. The 8 s between
  // them exceed the full five, so a countdown that ignored the pause would have failed the level.
  EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {2});
  const float stopped = dialog->elapsed();
  app.Run(8);
  EXPECT_EQ(out->failed, 0);
  EXPECT_FLOAT_EQ(dialog->elapsed(), stopped);
  EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {3});
  app.Run(1);
  EXPECT_GT(dialog->elapsed(), stopped);
  // The first tap settles the outcome. The second tap, the coin revive and the countdown's end all
  // come after it and must change nothing.
  dialog->OnTapToRestartClick();
  dialog->OnTapToRestartClick();
  dialog->OnGoldReviewGame();
  app.Run(6);
  EXPECT_EQ(out->failed, 1) << "one failure for two taps and the countdown's end";
  EXPECT_EQ(out->revived, 0) << "no revive after giving up";
}

TEST_F(Revive, TheCoinReviveCostsTwoHundredFortyAndShowsByGroupAndLevel) {
  struct Case {
    int group, level, coins;
    bool offered;
  };
  // The groups start at their own levels: group 2 at 30, group 3 at 80, group 4 at 120, while
  // groups 1 and 5 get no offer even at level 500. Each limit is tried on both sides, and so is
  // the price, with 240 coins accepted and 239 refused.
  for (const Case& c : {Case{3, 79, 500, false}, Case{3, 80, 240, true}, Case{3, 80, 239, false},
                        Case{2, 30, 240, true}, Case{2, 29, 999, false}, Case{4, 120, 240, true},
                        Case{4, 119, 999, false}, Case{1, 500, 999, false}, Case{5, 500, 999, false}})
    EXPECT_EQ(GameRevivePanel::CoinReviveOffered(c.group, c.level, c.coins), c.offered)
        << "group " << c.group << ", level " << c.level << ", coins " << c.coins;

  TestApp app(Shipped());
  ReachHome(app, 90);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_CoinBack_NEW, 3);
  // Adding the difference brings the balance to exactly 500 whatever the save held. One revive
  // then leaves 500 - 240 = 260, while a second charge would leave 20.
  UserMgr::S().AddCoins(500 - UserMgr::S().Coins(), "test", true);
  Kivra::Own<Outcomes> out(new Outcomes);
  GameRevivePanel* dialog = OpenRevive(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->GoldButton && dialog->GoldButton->node()->activeSelf());
  app.Run(0.5);
  Picture(app, "revive_coins");
  dialog->OnGoldReviewGame();
  dialog->OnGoldReviewGame();
  app.Run(6);
  EXPECT_EQ(UserMgr::S().Coins(), 260);
  EXPECT_EQ(out->revived, 1);
  EXPECT_EQ(out->failed, 0) << "a revived attempt does not fail at the countdown's end";
}

TEST_F(Revive, WithoutAnAdvertisementTheFreeReviveDialogRevivesOnce) {
  TestApp app(ShippedWithoutAds());
  ReachHome(app, 40);
  Kivra::Own<Outcomes> out(new Outcomes);
  ZorvFramework::UIMgr::S()->OpenPanel<AdsLoadingPanel>();
  ASSERT_TRUE(Open<AdsLoadingPanel>(app));
  // At 2.5 s the loading panel must still be waiting; the Open call below then sits out the rest
  // of its 3 s until the free revive dialog takes over.
  app.Run(2.5);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<AdsRevivePanel>()) << "the loading panel waits 3 s";
  AdsRevivePanel* dialog = Open<AdsRevivePanel>(app);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<AdsLoadingPanel>());
  // While it pops in it refuses to close, and so to revive.
  dialog->OnContinueClick();
  // The refused click must not use up the single revive, because the first click after the pop-in
  // still has to grant it.
  EXPECT_EQ(out->revived, 0);
  app.Run(1);
  Picture(app, "free_revive");
  dialog->OnContinueClick();
  dialog->OnContinueClick();
  app.Run(1);
  EXPECT_EQ(out->revived, 1);
}

TEST_F(Revive, ClosingTheLoadingPanelEndsItsWait) {
  TestApp app(Shipped());
  ReachHome(app, 40);
  // With an advertisement ready, the wait would have something to show when it ends, so its
  // absence later is due to the close and not to a lack of advertisements.
  ASSERT_TRUE(app.WaitFor([] { return AdsHelper::S().IsRewardReady(); }, 30, "a rewarded advertisement"));
  Kivra::Own<Outcomes> out(new Outcomes);
  ZorvFramework::UIMgr::S()->OpenPanel<AdsLoadingPanel>();
  ASSERT_TRUE(Open<AdsLoadingPanel>(app));
  app.Run(1);
  ZorvFramework::UIMgr::S()->ClosePanel<AdsLoadingPanel>();
  // The panel was closed one second into its 3 s wait. Five more seconds go well past the moment
  // the wait would have ended.
  app.Run(5);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<AdsRevivePanel>()) << "no hand-over after the close";
  EXPECT_EQ(Host::Desktop::DesktopAds::Running().card(), nullptr) << "no advertisement after the close";
  EXPECT_EQ(out->revived, 0);
}

TEST_F(GameLoop, TheRewardDialogGrantsItsListAtOpening) {
  TestApp app(Shipped());
  ReachHome(app, 12);
  const int coins = UserMgr::S().Coins();
  // The None entry carries a count of 7, so granting it as coins by mistake would give 107 and not
  // 100.
  UserData::ShowRewardPanel({RewardInfo(RewardType::Coins, 0, 100), RewardInfo(RewardType::None, 0, 7)});
  RewardPanel* dialog = Open<RewardPanel>(app);
  ASSERT_TRUE(dialog);
  app.Run(1);
  EXPECT_EQ(UserMgr::S().Coins(), coins + 100) << "granted before any tap; a None reward grants nothing";
  Picture(app, "reward_dialog");
  // The Ref is taken while the dialog is alive and turns false once it is destroyed; the raw
  // pointer could not tell. Two claims in one frame must close it without paying the list again.
  Kivra::Ref<RewardPanel> ref(dialog);
  dialog->OnClaimClick();
  dialog->OnClaimClick();
  app.Run(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(UserMgr::S().Coins(), coins + 100);
}
