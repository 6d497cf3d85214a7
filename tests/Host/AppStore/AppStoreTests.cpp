/*
 * Buys, restores and finishes products in the scripted desktop store, and checks that a paid
 * purchase reaches the game until the game finishes it. A Shop listens to the store's events,
 * Start brings the store up with a fixed catalogue, and the tests step frames between a request
 * and its answer. The store's records carry the state across restarts: a purchase is recorded when
 * it is paid, delivered on a later frame, and settled by Finish. A Shop has to exist before Start,
 * because the start itself may deliver what an earlier run left unfinished.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/App/HostOverlay.h"
#include "Host/Desktop/AppStore/DesktopAppStore.h"
#include "Host/Desktop/AppStore/TestSheet.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/OverlayFixture.h"
#include "Host/Store/PlayerStore.h"
#include "Host/Store/StoreTestSupport.h"

using namespace Host;
using namespace Host::Desktop;
using Kivra::Own;
using Kivra::Testing::TestApp;

namespace HostTest {
KIVRA_REGISTER_COMPONENT(GameProbe)  // once for this executable
}

namespace {

// The store lists its products in this order, so the tests find coins_500 at index 1 and
// coins_1200 at index 2.
const std::vector<ProductDefinition> kCatalogue = {
    {.id = "remove_ads", .type = ProductType::NonConsumable},
    {.id = "coins_500", .type = ProductType::Consumable},
    {.id = "coins_1200", .type = ProductType::Consumable},
};

// Hears the store as the game's purchase manager does.
class Shop final : public Kivra::Object {
 public:
  std::vector<StorePurchase> bought;
  std::vector<std::string> failed;  // "id why"
  // Subscribes on construction. Anything the store delivers before a Shop is made goes unheard by
  // it.
  Shop() {
    AppStore().onPurchase.Add(this, [this](const StorePurchase& p) { bought.push_back(p); });
    AppStore().onPurchaseFailed.Add(this, [this](const std::string& id, PurchaseFailure why) {
      failed.push_back(id + " " + std::string(Kivra::EnumName(why)));
    });
  }
};

// Starts the store and returns why it failed, or nothing when it started. If no answer comes
// within a second, the result is AppNotKnown, so a silent store can't pass for a started one.
std::optional<StoreStartFailure> Start(TestApp& app) {
  // The outer optional says whether an answer came, the inner one what it was. A successful start
  // assigns an empty inner value, which still fills the outer one, so has_value() turns true and
  // value_or returns nullopt.
  std::optional<std::optional<StoreStartFailure>> answer;
  AppStore().Initialize(kCatalogue, [&](std::optional<StoreStartFailure> f) { answer = f; });
  EXPECT_FALSE(answer) << "answered inside Initialize";
  app.WaitFor([&] { return answer.has_value(); }, 1, "the store's start");
  return answer.value_or(StoreStartFailure::AppNotKnown);
}

}  // namespace

TEST(AppStore, EveryPurchaseIsAnsweredOnALaterFrame) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAppStore& store = DesktopAppStore::Running();
  // Only the first start fails, so the two Start calls below give a failure and then a success on
  // the same store.
  store.script.failStarts = 1;
  store.script.prices["coins_500"] = {.text = "0,99 €", .amount = 0.99, .currency = "EUR"};
  auto shop = Kivra::Make<Shop>();

  // Asked for before the store has started. Even this refusal arrives on the next frame rather
  // than inside the call.
  store.Purchase("coins_500");
  EXPECT_TRUE(shop->failed.empty()) << "answered inside Purchase";
  app.Step();
  EXPECT_EQ(shop->failed, std::vector<std::string>{"coins_500 PurchasingUnavailable"});
  EXPECT_EQ(Start(app), StoreStartFailure::PurchasingUnavailable);
  EXPECT_TRUE(store.Products().empty());
  EXPECT_EQ(Start(app), std::nullopt);
  auto products = store.Products();
  ASSERT_EQ(products.size(), 3u);
  EXPECT_EQ(products[1].localizedPrice, "0,99 €");
  EXPECT_EQ(products[1].currency, "EUR");
  EXPECT_EQ(products[2].localizedPrice, "") << "no price scripted, none given";

  // The player buys on the sheet; the game is paused while it is up.
  store.Purchase("coins_500");
  store.Purchase("coins_1200");  // one sheet at a time
  app.Step();
  ASSERT_TRUE(store.sheet());
  EXPECT_TRUE(app.engine().paused());
  EXPECT_FALSE(app.Tap("Root/+Play"));
  EXPECT_TRUE(app.Tap("TestStoreSheet/Panel/+Confirm"));
  EXPECT_TRUE(shop->bought.empty()) << "delivered in the frame of the tap";
  // The purchase is on record as soon as the sheet is confirmed, one frame before the game hears
  // of it. A kill between the two therefore loses nothing.
  EXPECT_EQ(store.Records().size(), 1u);
  app.Step();
  ASSERT_EQ(shop->bought.size(), 1u);
  EXPECT_EQ(shop->bought[0].productId, "coins_500");
  EXPECT_FALSE(shop->bought[0].restored);
  EXPECT_FALSE(app.engine().paused());
  EXPECT_EQ(game.tiny.clicks, 0);

  // Until it is finished, the same product can't be bought again.
  store.Purchase("coins_500");
  app.Step();
  // Finishing tells the store that the game has handed out the goods. For a consumable that
  // removes the record, and the product can then be bought again.
  store.Finish(shop->bought[0].transactionId);
  EXPECT_TRUE(store.Records().empty()) << "a consumable is used up";

  struct Case {
    const char* name;
    DesktopAppStore::Player player;
    std::optional<PurchaseFailure> payment;
    const char* product;
    // Joined to the product's id, this gives the line Shop writes, such as "coins_500
    // UserCancelled".
    const char* failure;  // null: bought
  } cases[] = {
      {"cancelled on the sheet", DesktopAppStore::Player::Cancels, std::nullopt, "coins_500", "UserCancelled"},
      {"the payment refused", DesktopAppStore::Player::Buys, PurchaseFailure::PaymentDeclined, "coins_500",
       "PaymentDeclined"},
      {"not in the catalogue", DesktopAppStore::Player::Buys, std::nullopt, "coins_9999", "ProductUnavailable"},
      {"remove-ads bought", DesktopAppStore::Player::Buys, std::nullopt, "remove_ads", nullptr},
      {"remove-ads bought again", DesktopAppStore::Player::Buys, std::nullopt, "remove_ads", "DuplicateTransaction"},
  };
  // The cases share one store and run in order: buying remove-ads again is a duplicate only
  // because the case before it bought and finished it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.script.player = c.player;
    store.script.paymentFails = c.payment;
    shop->bought.clear();
    // The steps above also leave failures in the list, so both lists are emptied before each
    // purchase.
    shop->failed.clear();
    store.Purchase(c.product);
    app.WaitFor([&] { return !shop->bought.empty() || !shop->failed.empty(); }, 3, "an answer");
    // Two more frames after the first answer, so that a second answer to the same purchase would
    // be caught.
    app.Step(2);
    if (c.failure) {
      EXPECT_EQ(shop->failed, std::vector<std::string>{std::string(c.product) + " " + c.failure});
      EXPECT_TRUE(shop->bought.empty());
    } else {
      EXPECT_TRUE(shop->failed.empty());
      ASSERT_EQ(shop->bought.size(), 1u);
      store.Finish(shop->bought[0].transactionId);
    }
  }
  // Every finished consumable is gone from the records, and only the remove-ads purchase is left.
  ASSERT_EQ(store.Records().size(), 1u);
  EXPECT_TRUE(store.Records()[0].finished) << "remove-ads stays owned";
}

// A first run buys and is killed at some point; the next start delivers
// what was paid and not finished, exactly once, and nothing after its finish.
TEST(AppStore, APaidPurchaseSurvivesAKillUntilItIsFinished) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  enum class Kill { BeforeTheDelivery, AfterTheDelivery, AfterTheFinish };
  struct Case {
    const char* name;
    Kill kill;
    // How many purchases the second run must receive at its start.
    size_t delivered;
  } cases[] = {
      {"killed before the delivery", Kill::BeforeTheDelivery, 1},
      {"killed after the delivery, before the finish", Kill::AfterTheDelivery, 1},
      {"killed after the finish", Kill::AfterTheFinish, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTest::Folder home;
    // The first run lives in a child process, so it can be killed outright while the test goes on.
    // Both processes use the same home folder, and what is on disk there is all that passes from
    // one to the other.
    pid_t pid = fork();
    if (pid == 0) {
      Kivra::Log::SetEcho(false);
      StoreOptions inline_;
      inline_.inlineWrites = true;  // a frame is on disk when it ends
      SqliteStore::SetDefaults(inline_);
      HostTest::Game game;
      TestApp app({.dataHome = home.path, .start = game.Start()});
      DesktopAppStore& store = DesktopAppStore::Running();
      store.script.player = DesktopAppStore::Player::Buys;
      auto shop = Kivra::Make<Shop>();
      Start(app);
      store.Purchase("coins_500");
      // Stops on the frame in which the payment is recorded. The delivery comes a frame later,
      // which leaves the gap that the first case needs for its kill.
      for (int i = 0; i < 300 && store.Records().empty(); ++i) app.Step();
      if (c.kill == Kill::BeforeTheDelivery) {
        // The child can't report through the test framework, so it leaves with an exit code
        // instead. The parent expects an end by SIGKILL, so any exit code fails the case and is
        // printed as part of the status.
        if (!shop->bought.empty()) _exit(2);
        raise(SIGKILL);
      }
      for (int i = 0; i < 10 && shop->bought.empty(); ++i) app.Step();
      if (shop->bought.size() != 1) _exit(3);
      if (c.kill == Kill::AfterTheFinish) {
        store.Finish(shop->bought[0].transactionId);
        // One more frame, because writes are on disk only when the frame ends. Killed before that,
        // the finish could be lost and the purchase delivered again.
        app.Step();
      }
      // SIGKILL can't be caught, so no destructor or shutdown code runs and nothing is saved on
      // the way out.
      raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is gone before opening the same home folder, so two stores never work
    // on it at once.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run ended with " << status;

    HostTest::Game game;
    TestApp app({.dataHome = home.path, .start = game.Start()});
    // Made before Start, because the unfinished purchase is delivered as part of the start and no
    // one asks for it.
    auto shop = Kivra::Make<Shop>();
    EXPECT_EQ(Start(app), std::nullopt);
    app.Step(5);
    ASSERT_EQ(shop->bought.size(), c.delivered);
    if (c.delivered) {
      EXPECT_EQ(shop->bought[0].productId, "coins_500");
      // It comes as an ordinary purchase and not as a restored one, since the game has not
      // finished it yet.
      EXPECT_FALSE(shop->bought[0].restored);
      // A restore doesn't hand it over a second time.
      bool restored = false;
      AppStore().Restore([&](bool ok, std::string) { restored = ok; });
      app.Step(2);
      EXPECT_TRUE(restored);
      EXPECT_EQ(shop->bought.size(), 1u);
      AppStore().Finish(shop->bought[0].transactionId);
      app.Step();
    }
    app.Restart();
    // A new listener with empty lists. After the finish, or with nothing left to deliver, the
    // restarted store must stay quiet.
    auto again = Kivra::Make<Shop>();
    EXPECT_EQ(Start(app), std::nullopt);
    app.Step(5);
    EXPECT_TRUE(again->bought.empty());
  }
}

// What the player owns outlives their saved game; a restore hands it over.
TEST(AppStore, RestoreDeliversWhatTheAccountOwns) {
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAppStore& store = DesktopAppStore::Running();
  auto shop = Kivra::Make<Shop>();
  std::optional<bool> early;
  store.Restore([&](bool ok, std::string) { early = ok; });
  app.Step();
  // An empty optional doesn't equal false, so this checks both that the answer came and that it
  // was a refusal.
  EXPECT_EQ(early, false) << "not started";

  store.GrantOwned("remove_ads");
  // Wipes the player's saved values but not the store's own record of what is owned, as when a
  // player begins again on the same account.
  Host::KeyValueStore().ClearAll();  // a fresh save
  app.Step();
  app.Restart();
  auto fresh = Kivra::Make<Shop>();
  Start(app);
  app.Step(2);
  EXPECT_TRUE(fresh->bought.empty()) << "finished purchases wait for a restore";
  std::optional<bool> done;
  // Counted inside the restore's callback, because afterwards the order of the two events could no
  // longer be told: a purchase delivered just after the answer would look the same.
  size_t deliveredBefore = 0;
  AppStore().Restore([&](bool ok, std::string) {
    done = ok;
    deliveredBefore = fresh->bought.size();
  });
  app.Step(2);
  EXPECT_EQ(done, true);
  ASSERT_EQ(fresh->bought.size(), 1u);
  EXPECT_EQ(deliveredBefore, 1u) << "the purchases come before the restore's answer";
  EXPECT_EQ(fresh->bought[0].productId, "remove_ads");
  EXPECT_TRUE(fresh->bought[0].restored);
}

TEST(AppStore, TheSheetAsAPlayerSeesIt) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAppStore& store = DesktopAppStore::Running();
  store.script.prices["coins_1200"] = {.text = "US$1.99", .amount = 1.99, .currency = "USD"};
  Start(app);
  store.Purchase("coins_1200");
  // The sheet opens on the frame after the request, so a step is needed before there is anything
  // to see.
  app.Step(2);
  ASSERT_TRUE(store.sheet());
  EXPECT_TRUE(app.Screenshot("host_store_sheet.png"));
  app.Back();  // the back key cancels it
  EXPECT_FALSE(store.sheet());
}
