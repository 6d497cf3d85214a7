#pragma once
// The store: purchases of coin packs and the remove-ads product.
#include "Engine/Async/Task.h"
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
  // TODO: restores the store's purchases; until then nothing is restored.
  Kivra::Task<> PurchaseRestored() { co_return; }
};

}  // namespace MainGame
