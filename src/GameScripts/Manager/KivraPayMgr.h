#pragma once
// Between the game and the app store: starts the store with the catalogue's
// products (retrying a failed start), starts purchases and restores, answers
// local prices, and turns every store answer into one of the game events
// that PurchaseHelper handles. It never grants anything itself; a delivered
// purchase is finished with the store in the frame its grant was saved, so a
// kill keeps both or neither.
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Async/Task.h"
#include "Host/AppStore.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class KivraPayMgr : public ZorvFramework::TSingleton<KivraPayMgr> {
 public:
  static constexpr const char* TAG = "[IAP]:";
  static constexpr const char* Environment = "game";
  static constexpr int InitRetryMax = 3;
  static constexpr float InitRetrySeconds = 6.0f;

  void Init();
  void Purchase(std::string_view id);
  void Restore();
  // Null when the store is not started or gives no text for the product.
  std::optional<std::string> GetLocalizedPriceString(std::string_view id) const;

  bool initialized() const { return _initialized; }
  int retryCount() const { return _retryCount; }
  const std::string& currentProductId() const { return _currentProductId; }

 private:
  void InitIAP();
  void OnInitialized(std::optional<Host::StoreStartFailure> failure);
  Kivra::Task<> RetryInitIAP();
  void ProcessPurchase(const Host::StorePurchase& purchase);
  void HandlePurchaseSuccess(const Host::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& productId, Host::PurchaseFailure reason);
  void OnRestored(bool success, std::string text);
  void ClearPending();

  bool _listening = false;
  bool _initialized = false;
  int _retryCount = 0;
  std::string _currentProductId;
  bool _restored = false;
};

}  // namespace MainGame
