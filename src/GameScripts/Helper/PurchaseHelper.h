#pragma once
// The game side of purchases: the catalogue ("shop_config"), purchases and
// restores through KivraPayMgr, and what their results do: coins, the
// remove-ads state, the spend total, analytics, the loading panel and the
// result dialogs. A grant is saved in the frame the store delivers it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameScripts/Model/ShopInfo.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class PurchaseHelper : public ZorvFramework::TSingleton<PurchaseHelper> {
 public:
  void OnSingletonInit() override;

  // Start-up: starts the store.
  void Init();
  // Shows the loading panel until a result handler hides it.
  void Purchase(std::string_view id);
  // The settings dialog's restore button, with the dialog's own `from`; the
  // result dialog reopens it with that (4: not from the settings dialog).
  void PurchaseRestored(int settingsFrom = 4);
  // A purchase without the store, for trying the dialogs: after 1 s it fails
  // or succeeds at even odds. The game does not call it.
  void DelayCallback(std::string id);

  // Null for an id the catalogue does not hold.
  const ShopInfo* GetShopInfo(std::string_view id) const;
  // The catalogue itself. With `fixLocal`, the store's prices are written in
  // first, but only when the store knows every one of them.
  std::vector<ShopInfo>& GetShopInfos(bool fixLocal);
  // The first remove-ads product's id, or empty.
  std::string GetRemoveAdsId() const;
  // The spend total as read at start; purchases in this run add to the
  // stored total only.
  float PurchaseCost() const { return _purchaseCost; }

  // Reads a catalogue text; a bad one is logged and gives none.
  static std::vector<ShopInfo> ReadCatalogue(const std::optional<std::string>& json);

 private:
  void OnPurchaseSucceed(int key, const ZorvFramework::EventParams& params);
  void OnPurchaseFailed(int key, const ZorvFramework::EventParams& params);
  void OnRestoreSucceed(int key, const ZorvFramework::EventParams& params);
  void OnRestoreFailed(int key, const ZorvFramework::EventParams& params);
  void LoadCatalogue();
  // The spend, the remove-ads state and the coins of one purchase.
  void Grant(const ShopInfo& info);

  float _purchaseCost = 0;
  std::vector<ShopInfo> _infos;
  // The restore under way delivered the remove-ads product.
  bool _restoreDelivered = false;
  int _restoreFrom = 4;
  Kivra::Own<ZorvFramework::EventRegister> _events;
};

}  // namespace MainGame
