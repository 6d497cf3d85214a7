// The shop and its dialogs as the player sees them: each opens from its
// template, a tap on a pack buys it through the test store and the claim
// brings the coins, and each screen is saved as a picture to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/KivraPayMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/RateUsMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchasePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Desktop/AppStore/DesktopAppStore.h"
#include "SdkAdapter/AdsFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

using namespace MainGame;
using Host::Desktop::DesktopAppStore;
using Kivra::Testing::TestApp;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {

// Pictures land beside the tests, to be looked at.
std::string Picture(const std::string& name) {
  // The folder is relative to the working directory of the run. A folder that already exists is no
  // error, so every picture can make this call.
  std::filesystem::create_directories("shop_screens");
  return "shop_screens/" + name + ".png";
}

// The scripted price is in place before PurchaseHelper starts the store, so it is there when the
// store answers. A failed wait leaves only this helper, and the test goes on.
void Start(TestApp& app) {
  app.Step(2);
  DesktopAppStore::Running().script.prices["tercet_coins_500"] = {.text = "0,99 €", .amount = 0.99, .currency = "EUR"};
  PurchaseHelper::S().Init();
  ASSERT_TRUE(app.WaitFor([] { return KivraPayMgr::S().initialized(); }, 2, "the store's start"));
}

}  // namespace

// The coins are granted by the store's answer, while the claim only plays the flight. The test
// therefore checks the balance before the tap on Claim and the shop's counter after the flight.
TEST(ShopScreens, ThePlayerBuysAPackInTheShopAndClaimsIt) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  Start(app);
  UIMgr::S()->OpenPanel<ShopPanel>();
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/ShopPanel/SafeArea/+Items", 60));
  app.Step(5);
  app.Screenshot(Picture("ShopPanel"));
  // Looked up only after its node has appeared, because the panel's template loads over several
  // frames.
  ShopPanel* shop = UIMgr::S()->FindPanel<ShopPanel>();
  ASSERT_TRUE(shop);
  // Must be an ASSERT, since the lines below index items 0 and 1.
  ASSERT_GE(shop->items().size(), 2u);
  EXPECT_TRUE(shop->items()[0]->IsRemoveAds()) << "the remove-ads product first";

  DesktopAppStore::Running().script.player = DesktopAppStore::Player::Buys;
  Kivra::Node* pack = shop->items()[1]->node();
  // The row's name is read from the live item, so the path holds whatever name the list gives its
  // rows.
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/ShopPanel/SafeArea/+Items/Viewport/Content/" + pack->name() + "/Buy"));
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/PurchasePanel/Content/+Claim", 60));
  app.Step(30);
  app.Screenshot(Picture("PurchasePanel"));
  EXPECT_EQ(UserMgr::S().Coins(), 500) << "granted before the claim";
  EXPECT_TRUE(app.Tap("UIRoot/PanelRoot/PurchasePanel/Content/+Claim"));
  app.Step(30);
  app.Screenshot(Picture("ShopCoinFlight"));
  // The flight is looked for under the shop's own Anim node, so the shop has to stay open beneath
  // the claim dialog.
  Kivra::Node* start = shop->node()->Find("SafeArea/Anim");
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->GetComponentInChildren<AddCoinsAnim>()) << "the framework's coin flight runs";
  app.Run(3);
  EXPECT_FALSE(start->GetComponentInChildren<AddCoinsAnim>(true)) << "and removes itself when done";
  // Read after the flight is over, when the counter has to agree with the 500 coins already
  // granted.
  EXPECT_EQ(shop->node()->Find("SafeArea/Top/Coins/+CoinsCount")->GetComponent<Kivra::Text>()->text, "500");
}

// Every dialog gets a fresh game and app, so one left open by a failing row cannot hide the next.
TEST(ShopScreens, TheDialogsOpenFromTheirTemplates) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  struct Case {
    const char* name;
    // A closure, because the panels differ in type and arguments, and because opening has to wait
    // until the row's app is running.
    std::function<void()> open;
    // Serves twice: its appearance shows that the dialog is open, and its absence or inactive
    // state shows that it is closed.
    const char* node;
  } cases[] = {
      {"PurchaseStatePanel_RestoreFailed",
       [] { UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::RestoreFailed}); },
       "UIRoot/PanelRoot/PurchaseStatePanel/Content/+Continue"},
      {"PurchaseStatePanel_NetworkError",
       [] { UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::NetworkError}); },
       "UIRoot/PanelRoot/PurchaseStatePanel/Content/+Continue"},
      {"RemoveAdsPanel", [] { UIMgr::S()->OpenPanel<RemoveAdsPanel>(UIArgs{false}); },
       "UIRoot/PanelRoot/RemoveAdsPanel/Content/+Buy"},
      {"RateUsPanel", [] { UIMgr::S()->OpenPanel<RateUsPanel>(); }, "UIRoot/PanelRoot/RateUsPanel/+Content/+Submit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsTest::Game game;
    TestApp app({.start = game.Start()});
    Start(app);
    c.open();
    ASSERT_TRUE(app.WaitForNode(c.node, 60));  // templates load off the frame
    app.Run(1);
    app.Screenshot(Picture(c.name));
    // This dialog needs its own branch because its content node is "+Content". The cut below would
    // not find "/Content/" in its path and would leave the path whole.
    if (std::string(c.name) == "RateUsPanel") {
      EXPECT_TRUE(app.Tap("UIRoot/PanelRoot/RateUsPanel/+Content/Stars/Star4"));
      app.Run(1);
      app.Screenshot(Picture("RateUsPanel_FourStars"));
      EXPECT_TRUE(app.Tap("UIRoot/PanelRoot/RateUsPanel/+Content/+Close"));
    } else {
      // Cuts the path down to the panel: "UIRoot/PanelRoot/RemoveAdsPanel/Content/+Buy" becomes
      // "UIRoot/PanelRoot/RemoveAdsPanel", and the close button is then addressed from there.
      const std::string panel = std::string(c.node).substr(0, std::string(c.node).find("/Content/"));
      EXPECT_TRUE(app.Tap(panel + "/Content/+Close"));
    }
    app.Run(1);
    Kivra::Node* left = app.Find(c.node);
    // A closed panel may be gone or merely inactive, so both a null node and a hidden one pass.
    EXPECT_FALSE(left && left->activeInHierarchy()) << "closed by its button";
  }
}

// After a daily win the rate-us dialog takes over; four stars are counted as
// a submission, start no review and leave the dialog to come back.
TEST(ShopScreens, FourStarsAfterADailyWinAreSubmittedWithoutAReview) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  Start(app);
  // Group and level are set first because the rate-us check runs at once when it is called and has
  // to find them.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestReviewPop, 2);
  SaveData::SetGameLevel(9);
  LevelMgr::S()->Init();
  ASSERT_TRUE(RateUsMgr::CheckAndShowRateUs(GameMode::Daily));
  const std::string content = "UIRoot/PanelRoot/RateUsPanel/+Content";
  ASSERT_TRUE(app.WaitForNode(content + "/+Submit", 60));
  app.Run(1);
  EXPECT_TRUE(app.Tap(content + "/Stars/Star4"));
  app.Run(1);  // the content grows, then Submit wakes
  EXPECT_TRUE(app.Tap(content + "/+Submit"));
  app.Run(1);
  // The save is fresh and the default is 0, so 1 means exactly one submission was counted.
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_USER_RATE_US_SUBMIT_COUNT, 0, true), 1);
  EXPECT_FALSE(CPlayerPrefs::GetBool(RateUsMgr::KEY_USER_RATE_US, false, true)) << "four stars ask again later";
  Kivra::Node* left = app.Find(content);
  EXPECT_FALSE(left && left->activeInHierarchy());
}

// The remove-ads offer closed while its purchase is under way: the store's
// answer still ends interstitials at once, before and without any claim, and
// the claim dialog tells the player.
TEST(ShopScreens, ARemoveAdsPurchaseAnsweredAfterItsOfferClosedEndsInterstitialsWithoutAClaim) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  Start(app);
  // Interstitials must still be on at the start, or the checks after the purchase would prove
  // nothing.
  ASSERT_FALSE(AdsHelper::S().RemoveAds());
  UIMgr::S()->OpenPanel<RemoveAdsPanel>(UIArgs{false});
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/RemoveAdsPanel/Content/+Buy", 60));
  app.Run(1);
  DesktopAppStore::Running().script.player = DesktopAppStore::Player::Buys;
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/RemoveAdsPanel/Content/+Buy"));
  // Its own animated close, as its close button starts it.
  ASSERT_TRUE(UIMgr::S()->FindPanel<RemoveAdsPanel>());
  // Closed before the test waits for the store's answer, so the offer's panel is already on its
  // way out when the purchase completes.
  UIMgr::S()->FindPanel<RemoveAdsPanel>()->CloseSelfPanel();
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/PurchasePanel/Content/+Claim", 60)) << "the player is told";
  EXPECT_TRUE(AdsHelper::S().RemoveAds()) << "granted with the store's answer, not with the claim";
  // The claim dialog is closed from code and its button is never tapped, so what holds afterwards
  // cannot come from a claim.
  UIMgr::S()->ClosePanel<PurchasePanel>();
  app.Run(1);
  EXPECT_TRUE(AdsHelper::S().RemoveAds());
  // The helper's state and the save are checked separately; the saved flag is what a later start
  // can read.
  EXPECT_TRUE(SaveData::RemoveAds());
}
