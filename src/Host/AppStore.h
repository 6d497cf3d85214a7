#pragma once
// In-app purchases through the device's app store: the products the game
// registers, their local prices, purchases, and restoring what the player
// owns. Every request is answered, never inside the call. A paid purchase is
// delivered through onPurchase until the game finishes it, in this run or in
// a later one, so a kill between the payment and the grant loses nothing:
//
//   void Shop::OnPurchase(const Host::StorePurchase& p) {
//     Grant(p.productId);                     // saved with this frame
//     Host::AppStore().Finish(p.transactionId);  // in the same commit
//   }
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Host/Service.h"

namespace Host {

// Numbered as the purchasing service numbers them.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
KIVRA_ENUM_NAMES(ProductType, Consumable, NonConsumable, Subscription)

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct Product {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string localizedPrice;  // as the store shows it ("4,99 €"); empty when it gives none
  double price = 0;
  std::string currency;  // ISO 4217
};

struct StorePurchase {
  std::string productId;
  ProductType type = ProductType::Consumable;
  std::string transactionId;  // unique, and the same each time it is delivered
  Kivra::DateTime time;       // of the payment, local
  // Handed over again by Restore, for something bought and finished before:
  // no new payment.
  bool restored = false;
};

enum class StoreStartFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
KIVRA_ENUM_NAMES(StoreStartFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
KIVRA_ENUM_NAMES(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
                 UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

class IAppStore {
 public:
  virtual ~IAppStore() = default;

  // Registers the products and connects. Answers once on a later frame:
  // nullopt when it is ready, else why not (it may be asked again). Right
  // after a successful start, every paid purchase not yet finished (from
  // this run or an earlier one) comes through onPurchase.
  virtual void Initialize(std::vector<ProductDefinition> products,
                          Kivra::Callback<std::optional<StoreStartFailure>> done) = 0;
  virtual bool initialized() const = 0;
  // The registered products the store sells, with their prices; none before
  // a successful start.
  virtual std::vector<Product> Products() const = 0;

  // Asks the player to buy; the answer comes on a later frame as onPurchase
  // or onPurchaseFailed, always (an unknown id or a start not yet made is a
  // failure).
  virtual void Purchase(std::string_view productId) = 0;
  // The game has saved the grant: a consumable is used up, a non-consumable
  // acknowledged (and owned for good). Until then it is delivered again.
  virtual void Finish(std::string_view transactionId) = 0;
  // Delivers every finished non-consumable the player owns through
  // onPurchase (restored), then answers whether the store could be asked.
  virtual void Restore(Kivra::Callback<bool, std::string> done) = 0;

  Kivra::Event<const StorePurchase&> onPurchase;
  Kivra::Event<const std::string&, PurchaseFailure> onPurchaseFailed;  // product id, why

  static std::shared_ptr<IAppStore> MakePlatform();
};

inline IAppStore& AppStore() { return Service<IAppStore>::Get(); }

}  // namespace Host
