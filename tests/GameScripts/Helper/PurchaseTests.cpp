// Purchases over the desktop's test store: a paid pack is granted exactly
// once however the run ends, a restore brings the remove-ads product back, a
// pack the game did not start is still granted, and a bad catalogue leaves
// the shop empty instead of throwing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/KivraPayMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchasePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "Host/Desktop/AppStore/DesktopAppStore.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/Store/PlayerStore.h"
#include "Host/Store/StoreTestSupport.h"
#include "SdkAdapter/AdsFixture.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

using namespace MainGame;
using Host::Desktop::DesktopAppStore;
using Kivra::Testing::TestApp;

namespace {

constexpr const char* kPack = "tercet_coins_500";
constexpr const char* kRemoveAds = "tercet_remove_ads";

// The panels these open are the screens' business; here only the grants count.
const std::vector<std::string> kQuiet = {"PurchasePanel", "PurchaseStatePanel", "[IAP]"};

DesktopAppStore& Store() { return DesktopAppStore::Running(); }

// The game's start of the store, answered.
void StartStore(TestApp& app) {
  app.Step(2);  // the key-value store starts
  PurchaseHelper::S().Init();
  ASSERT_TRUE(app.WaitFor([] { return KivraPayMgr::S().initialized(); }, 2, "the store's start"));
  app.Step(3);  // unfinished purchases come right after
}

// Counts one event on the bus.
struct Heard : Kivra::Object {
  int count = 0;
  explicit Heard(GameEvent e) {
    ZorvFramework::EnumEventSystem::S().Register(
        e, ZorvFramework::OnEvent::Bind(this, [this](int, const auto&) { ++count; }));
  }
};

}  // namespace

// A first run buys and is killed; the next start grants what was paid and
// not granted, once, and a later start grants nothing more.
TEST(Purchase, APaidPackIsGrantedExactlyOnceWhereverARunIsKilled) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  enum class Kill { BeforeTheDelivery, AfterTheGrant };
  const struct {
    const char* name;
    Kill kill;
  } cases[] = {{"killed between the payment and its delivery", Kill::BeforeTheDelivery},
               {"killed right after the grant", Kill::AfterTheGrant}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTest::Folder home;
    pid_t pid = fork();
    if (pid == 0) {
      Kivra::Log::SetEcho(false);
      Host::StoreOptions inline_;
      inline_.inlineWrites = true;  // a frame is on disk when it ends
      Host::SqliteStore::SetDefaults(inline_);
      AdsTest::Game game;
      TestApp app({.dataHome = home.path, .start = game.Start(), .expectedErrors = kQuiet});
      StartStore(app);
      Store().script.player = DesktopAppStore::Player::Buys;
      PurchaseHelper::S().Purchase(kPack);
      for (int i = 0; i < 300 && Store().Records().empty(); ++i) app.Step();
      if (Store().Records().empty() || UserMgr::S().Coins() != 0) _exit(2);
      if (c.kill == Kill::AfterTheGrant) {
        for (int i = 0; i < 10 && UserMgr::S().Coins() == 0; ++i) app.Step();
        if (UserMgr::S().Coins() != 500 || !Store().Records().empty()) _exit(3);
      }
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run ended with " << status;

    AdsTest::Game game;
    TestApp app({.dataHome = home.path, .start = game.Start(), .expectedErrors = kQuiet});
    StartStore(app);
    EXPECT_EQ(UserMgr::S().Coins(), 500);
    EXPECT_FLOAT_EQ(SaveData::PurchaseCost(), 0.99f);
    EXPECT_EQ(SaveData::PurchaseLastId(), "") << "the pending id goes with its delivery";
    EXPECT_TRUE(Store().Records().empty()) << "finished with the store, so used up";
    app.Restart();
    StartStore(app);
    EXPECT_EQ(UserMgr::S().Coins(), 500);
  }
}

TEST(Purchase, APackTheGameDidNotStartIsStillGrantedAndAFailureLeavesAnotherPending) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(), .expectedErrors = kQuiet});
  StartStore(app);
  auto failed = Kivra::Make<Heard>(GameEvent::PurchaseFailed);
  Store().script.player = DesktopAppStore::Player::Cancels;
  PurchaseHelper::S().Purchase("tercet_coins_1200");
  ASSERT_TRUE(app.WaitFor([&] { return failed->count == 1; }, 5, "the cancel"));
  EXPECT_EQ(SaveData::PurchaseLastId(), "");

  // Paid on another device (or pending from long ago): granted once here.
  Store().script.player = DesktopAppStore::Player::Buys;
  Store().Purchase(kPack);  // the store's own sheet, not a purchase started by the game
  ASSERT_TRUE(app.WaitFor([] { return UserMgr::S().Coins() == 500; }, 5, "the grant"));
  app.Step(5);
  EXPECT_EQ(UserMgr::S().Coins(), 500);
  EXPECT_TRUE(Store().Records().empty()) << "finished with the store";
}

// A fresh save on an account that owns remove-ads: the restore brings it back.
TEST(Purchase, ARestoreOfTheRemoveAdsProductSucceedsAndStopsInterstitialsOnly) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(), .expectedErrors = kQuiet});
  app.Step(2);
  SaveData::SetGameLevel(20);
  AdsHelper::S().Init();
  StartStore(app);
  app.Run(12);
  ASSERT_TRUE(AdsHelper::S().IsInterstitialReady());
  Store().GrantOwned(kRemoveAds);
  auto restored = Kivra::Make<Heard>(GameEvent::RestoreSucceed);
  auto ended = Kivra::Make<Heard>(GameEvent::RestoreFailed);
  PurchaseHelper::S().PurchaseRestored();
  ASSERT_TRUE(app.WaitFor([&] { return ended->count == 1; }, 5, "the end of the restore"));
  EXPECT_EQ(restored->count, 1);
  EXPECT_TRUE(SaveData::RemoveAds());
  EXPECT_TRUE(AdsHelper::S().RemoveAds());
  EXPECT_FALSE(AdsHelper::S().IsInterstitialReady());
  EXPECT_FALSE(AdsHelper::S().ShowInterstitial("win"));
  EXPECT_TRUE(AdsHelper::S().IsRewardReady()) << "rewarded advertisements stay";
  EXPECT_EQ(UserMgr::S().Coins(), 0) << "a restore pays nothing";
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/PurchaseStatePanel/Content/+Continue", 60));
  EXPECT_EQ(ZorvFramework::UIMgr::S()->FindPanel<PurchaseStatePanel>()->state(), PurchaseState::RestoreSucceed);
}

TEST(Purchase, TheCatalogueReadsInOrderAndABadOneIsEmpty) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(), .expectedErrors = {"json to obj error"}});
  app.Step(2);
  auto& shop = PurchaseHelper::S();
  ASSERT_GE(shop.GetShopInfos(false).size(), 2u);
  EXPECT_EQ(shop.GetRemoveAdsId(), kRemoveAds);
  EXPECT_EQ(shop.GetShopInfos(false).front().id, kRemoveAds);
  EXPECT_EQ(shop.GetShopInfo(kPack)->coins, 500);
  EXPECT_EQ(shop.GetShopInfo("nothing"), nullptr);
  EXPECT_TRUE(PurchaseHelper::ReadCatalogue(std::string("{not json")).empty());
  EXPECT_TRUE(PurchaseHelper::ReadCatalogue(std::string(R"({"id": "one"})")).empty());
  EXPECT_TRUE(PurchaseHelper::ReadCatalogue(std::nullopt).empty());
}

// The store-free trial answers after a second, failing or paying at even odds;
// a failure grants nothing and a success grants the pack whole.
TEST(Purchase, TheStoreFreeTrialEitherFailsOrPaysThePackWhole) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(), .expectedErrors = kQuiet});
  app.Step(2);
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  auto claimOpen = [ui] {
    auto* panel = ui->FindPanel<PurchasePanel>();
    return panel && ui->IsPanelOpen(panel);
  };
  auto resultOpen = [ui] {
    auto* panel = ui->FindPanel<PurchaseStatePanel>();
    return panel && ui->IsPanelOpen(panel);
  };
  bool paid = false;
  bool failed = false;
  for (int trial = 0; trial < 16 && !(paid && failed); ++trial) {
    SCOPED_TRACE(trial);
    const int coins = UserMgr::S().Coins();
    const float spend = SaveData::PurchaseCost();
    PurchaseHelper::S().DelayCallback(kPack);
    app.Run(0.5);
    EXPECT_EQ(UserMgr::S().Coins(), coins) << "nothing before the second is up";
    ASSERT_TRUE(app.WaitFor([&] { return claimOpen() || resultOpen(); }, 3, "the trial's dialog"));
    if (resultOpen()) {
      failed = true;
      EXPECT_EQ(ui->FindPanel<PurchaseStatePanel>()->state(), PurchaseState::PurchaseFailed);
      EXPECT_EQ(UserMgr::S().Coins(), coins);
      EXPECT_FLOAT_EQ(SaveData::PurchaseCost(), spend);
    } else {
      paid = true;
      EXPECT_EQ(UserMgr::S().Coins(), coins + 500);
      EXPECT_NEAR(SaveData::PurchaseCost(), spend + PurchaseHelper::S().GetShopInfo(kPack)->price, 1e-4);
    }
    ui->ClosePanel<PurchasePanel>();
    ui->ClosePanel<PurchaseStatePanel>();
    app.Run(1);
  }
  EXPECT_TRUE(paid && failed) << "both outcomes come up";
}
