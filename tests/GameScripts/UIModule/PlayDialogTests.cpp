// The dialogs of play: extra slot, level box and the basket's tip.
#include "GameLoopFixture.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PlayDialogs.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;

TEST_F(GameLoop, TheLevelBoxPaysItsGroupsCoinsOnceHoweverFastItIsTapped) {
  struct Case {
    int group, plain, doubled;
  };
  // The doubled figure is coins times multiple: 20 to 100 needs a multiple of 5, while 50 to 100
  // and 20 to 40 need 2.
  for (const Case& c :
       {Case{2, 20, 100}, Case{4, 20, 100}, Case{3, 50, 100}, Case{5, 50, 100}, Case{1, 20, 40}, Case{0, 20, 40}}) {
    const auto offer = LevelRewardPanel::OfferOf(c.group);
    EXPECT_EQ(offer.coins, c.plain) << "group " << c.group;
    EXPECT_EQ(offer.coins * offer.multiple, c.doubled) << "group " << c.group;
  }

  TestApp app(Shipped());
  ReachHome(app, 30);
  const int coins = UserMgr::S().Coins();
  ZorvFramework::UIMgr::S()->OpenPanel<LevelRewardPanel>({Kivra::Vec3{0, -600, 0}});
  LevelRewardPanel* box = Open<LevelRewardPanel>(app);
  ASSERT_TRUE(box);
  // The box flies in for the span of its jumps, and the claims come at its "uiAnim".
  EXPECT_NEAR(box->flightTime(), 0.68f, 1e-4);
  // 0.9 s is past the 0.68 s flight but before the claims appear; the later checks fall at about
  // 1.5 s and 2.1 s.
  app.Run(0.9);
  EXPECT_FALSE(box->Claim->node()->activeSelf()) << "the box is still opening";
  EXPECT_NEAR(box->Box->localPosition().y, 0, 1e-3) << "landed at the centre";
  app.Run(0.6);
  EXPECT_TRUE(box->Claim->node()->activeSelf());
  EXPECT_TRUE(box->RewardList->activeSelf());
  app.Run(0.6);
  EXPECT_NEAR(box->Claim->node()->localScale().x, 1, 1e-3) << "popped in by the timeline";
  Picture(app, "level_box");
  // The Ref turns false once the panel is destroyed, while `box` would dangle, so the paid count
  // is also copied before the claims close it.
  Kivra::Ref<LevelRewardPanel> ref(box);
  const int32_t paid = box->info().count;
  // No frame passes between the three calls, so the first has to block the rest by itself. Being
  // the plain claim, it pays the count without the multiple.
  box->OnClaimClick();
  box->OnClaimClick();
  box->OnClaim2Click();
  app.Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(UserMgr::S().Coins(), coins + paid);
  EXPECT_EQ(paid, LevelRewardPanel::OfferOf(ABTestMgr::S().GetABTestGroup("test_keyreward_no")).coins);
}

TEST_F(GameLoop, WithoutAnAdvertisementTheExtraSlotOfferStaysAndTheBasketTipWaits) {
  TestApp app(ShippedWithoutAds());
  ReachHome(app, 30);
  ZorvFramework::UIMgr::S()->OpenDialogPanel<AddCardsPanel>();
  AddCardsPanel* offer = Open<AddCardsPanel>(app);
  ASSERT_TRUE(offer);
  app.Run(1);
  EXPECT_TRUE(offer->Loading->activeSelf()) << "the spinner, no advertisement";
  Picture(app, "extra_slot");
  offer->GetBtn();
  app.Run(0.5);
  EXPECT_TRUE(ZorvFramework::UIMgr::S()->FindPanel<AddCardsPanel>()) << "it stays open";
  offer->CloseSelfPanel();
  app.Run(1);

  ZorvFramework::UIMgr::S()->OpenPanel(ZorvFramework::UIDataTable::StringHash("VictoryBasketPanel"),
                                       ZorvFramework::UIArgs{VictoryBasketMgr::OpenType::Success});
  // Open merely waits for the panel to be found; the call before it does the opening.
  VictoryBasketPanel* tip = Open<VictoryBasketPanel>(app);
  ASSERT_TRUE(tip);
  app.Run(1);
  // This tap comes about 1 s after the panel is found and must be ignored; the next one, 2 s
  // later, is past the 2.6 s mark and closes it.
  tip->OnTipsClick();
  app.Run(0.5);
  EXPECT_TRUE(ZorvFramework::UIMgr::S()->FindPanel<VictoryBasketPanel>()) << "not in its first 2.6 s";
  app.Run(1.5);
  tip->OnTipsClick();
  app.Run(1);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<VictoryBasketPanel>());
}
