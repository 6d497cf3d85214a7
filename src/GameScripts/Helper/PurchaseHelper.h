#pragma once
// The store: purchases of coin packs and the remove-ads product.
#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the purchase helper, not written yet.
class PurchaseHelper : public ZorvFramework::TSingleton<PurchaseHelper> {
 public:
  void OnSingletonInit() override { PurchaseCost = SaveData::PurchaseCost(); }
  // TODO: starts the store manager.
  void Init() {}
  // The total spend as read when the helper was made; a purchase later in
  // the run adds to the stored total only.
  float PurchaseCost = 0;
  // TODO: the settings dialog's restore button, with the dialog's own `from`
  // (4: not from the settings dialog); until then nothing is restored.
  void PurchaseRestored(int settingsFrom = 4) { (void)settingsFrom; }
};

}  // namespace MainGame
