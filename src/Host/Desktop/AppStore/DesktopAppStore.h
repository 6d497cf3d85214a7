#pragma once
// The desktop's app store: a test store that charges nothing. A purchase asks
// the player on a small sheet (Host/TestStoreSheet); once confirmed it is
// recorded in the player's database (its own table, committed with the
// frame) and delivered on the next frame, and again after every start until
// the game finishes it. A test scripts the start, the player's answer, a
// failing payment and the local prices.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"
#include "Host/AppStore.h"
#include "Host/Desktop/LaterFrames.h"

namespace Host {
class SqliteStore;
class StoreTable;
}  // namespace Host

namespace Host::Desktop {

class TestSheet;

class DesktopAppStore final : public IAppStore, public std::enable_shared_from_this<DesktopAppStore> {
 public:
  static constexpr const char* kSheet = "Host/TestStoreSheet";

  enum class Player { Taps, Buys, Cancels };
  struct Price {
    std::string text;
    double amount = 0;
    std::string currency;
  };
  struct Script {
    int failStarts = 0;  // the first this many starts fail
    StoreStartFailure startFailure = StoreStartFailure::PurchasingUnavailable;
    bool startAnswers = true;
    // Who answers the purchase sheet: the player's taps, or a scripted
    // player after `answerAfterSeconds` on the sheet's clock.
    Player player = Player::Taps;
    double answerAfterSeconds = 0.5;
    std::optional<PurchaseFailure> paymentFails;  // confirmed, then refused
    // Local prices by product id; a product without one has no price text.
    std::map<std::string, Price, std::less<>> prices;
    int answerAfterFrames = 1;
  };

  struct Record {
    StorePurchase purchase;
    bool finished = false;
  };

  // `store` keeps the records, in its purchases table.
  explicit DesktopAppStore(std::shared_ptr<SqliteStore> store);
  static DesktopAppStore& Running();

  void Initialize(std::vector<ProductDefinition> products,
                  Kivra::Callback<std::optional<StoreStartFailure>> done) override;
  bool initialized() const override { return initialized_; }
  std::vector<Product> Products() const override;
  void Purchase(std::string_view productId) override;
  void Finish(std::string_view transactionId) override;
  void Restore(Kivra::Callback<bool, std::string> done) override;

  // The account owns this already, bought and finished elsewhere.
  void GrantOwned(std::string_view productId, ProductType type = ProductType::NonConsumable);
  // What the store keeps: paid purchases, finished or not, oldest first.
  std::vector<Record> Records() const;
  // The purchase sheet on the screen, or null.
  TestSheet* sheet() const;

  Script script;

 private:
  const ProductDefinition* Registered(std::string_view productId) const;
  void Fail(std::string productId, PurchaseFailure why);
  void Deliver(StorePurchase purchase);
  void DeliverUnfinished();
  void Later(std::function<void()> fn);
  void Ask(ProductDefinition product);
  void Paid(const ProductDefinition& product);
  void Put(const Record& record);
  Record NewRecord(std::string productId, ProductType type);

  std::shared_ptr<SqliteStore> store_;
  StoreTable& table_;
  LaterFrames later_;
  bool initialized_ = false;
  int starts_ = 0;
  bool asking_ = false;  // from a purchase's start to the player's answer
  std::vector<ProductDefinition> products_;
  std::set<std::string, std::less<>> delivered_;  // unfinished ones already delivered in this run
  Kivra::Ref<Kivra::Object> sheet_;
};

}  // namespace Host::Desktop
