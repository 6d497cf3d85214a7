/*
 * Drives the store through three flows that share one gate, _initialized, which opens when the
 * store reports a start without failure. Purchase remembers the product id in memory and in
 * SaveData, and HandlePurchaseSuccess compares deliveries with both to tell a purchase started
 * here from one that comes from elsewhere. Restore clears _restored, deliveries may set it, and
 * OnRestored reads it at the end. Init has to run first, since it attaches the listeners through
 * which deliveries and failures come in.
 */
#include "GameScripts/Manager/KivraPayMgr.h"

#include <fmt/format.h>

#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "Host/Store/PlayerStore.h"
#include "Host/Store/StoreHold.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

using ZorvFramework::EnumEventSystem;
using ZorvFramework::Log;

namespace {
void Info(std::string_view s) { Log::i(std::string(KivraPayMgr::TAG) + std::string(s), Log::LogFlag::SDK); }
void Error(std::string_view s) { Log::e(std::string(KivraPayMgr::TAG) + std::string(s), Log::LogFlag::SDK_ERROR); }
}  // namespace

// The listeners go on before the store starts, so a purchase delivered during the start is heard;
// the flag keeps a second Init from adding them twice.
void KivraPayMgr::Init() {
  if (!_listening) {
    _listening = true;
    Host::AppStore().onPurchase.Add(this, &KivraPayMgr::ProcessPurchase);
    Host::AppStore().onPurchaseFailed.Add(this, &KivraPayMgr::OnPurchaseFailed);
  }
  InitIAP();
}

void KivraPayMgr::InitIAP() {
  Info("init IAP");
  std::vector<Host::ProductDefinition> products;
  for (const ShopInfo& info : PurchaseHelper::S().GetShopInfos(false)) {
    // A plain cast, so the catalogue's type numbers have to match those of Host::ProductType.
    const auto type = Host::ProductType(info.GetProductType());
    Info(fmt::format("id = {0}, type = {1}", info.id, Kivra::EnumName(type)));
    products.push_back({.id = info.id, .type = type});
  }
  Host::AppStore().Initialize(std::move(products), {this, &KivraPayMgr::OnInitialized});
}

void KivraPayMgr::OnInitialized(std::optional<Host::StoreStartFailure> failure) {
  if (!failure) {
    _initialized = true;
    return;
  }
  Error(fmt::format("IAP init failed:{}", Kivra::EnumName(*failure)));
  // The count is 0, 1 and 2 on the failures that are retried, which makes four attempts in all; it
  // is not reset afterwards.
  if (_retryCount < InitRetryMax) RetryInitIAP();
}

Kivra::Task<> KivraPayMgr::RetryInitIAP() {
  ++_retryCount;
  co_await Kivra::RealSeconds(InitRetrySeconds);
  InitIAP();
}

void KivraPayMgr::Purchase(std::string_view id) {
  if (!_initialized) {
    // Answered at once with the failure event, so a listener waiting for the outcome gets one; the
    // pending id is left as it was.
    EnumEventSystem::S().Send(GameEvent::PurchaseFailed, {std::string(id), std::string("Store Controller is null")});
    return;
  }
  _currentProductId = std::string(id);
  // Saved before the store is asked, so that a delivery arriving after a restart is still
  // recognised as the purchase started here.
  SaveData::SetPurchaseLastId(_currentProductId);
  Host::AppStore().Purchase(id);
}

void KivraPayMgr::Restore() {
  _restored = false;
  if (!_initialized) {
    OnRestored(false, "not initialized");
    return;
  }
  Host::AppStore().Restore({this, &KivraPayMgr::OnRestored});
}

std::optional<std::string> KivraPayMgr::GetLocalizedPriceString(std::string_view id) const {
  if (!_initialized) return std::nullopt;
  for (const Host::Product& p : Host::AppStore().Products())
    if (p.id == id && !p.localizedPrice.empty()) return p.localizedPrice;
  return std::nullopt;
}

// The hold lasts until this function returns, so it has to be taken before the grant events go
// out, and Finish has to stay within its scope.
void KivraPayMgr::ProcessPurchase(const Host::StorePurchase& purchase) {
  // The grant and the store's finish land in one commit.
  Host::StoreHold hold = Host::KeyValueStore().Hold("purchase " + purchase.productId);
  HandlePurchaseSuccess(purchase);
  Info("IAP purchase complete:" + purchase.productId);
  // Only what the catalogue knows was granted; anything else stays with the
  // store and comes again after the next start.
  if (PurchaseHelper::S().GetShopInfo(purchase.productId)) Host::AppStore().Finish(purchase.transactionId);
}

void KivraPayMgr::HandlePurchaseSuccess(const Host::StorePurchase& purchase) {
  Info("Purchase Success, id = " + purchase.productId);
  const std::string& id = purchase.productId;
  const ShopInfo* info = PurchaseHelper::S().GetShopInfo(id);
  if (purchase.restored) {
    // Owned before, paid before: only the remove-ads product comes back.
    if (info && info->IsRemoveAds()) {
      _restored = true;
      EnumEventSystem::S().Send(GameEvent::RestoreSucceed, {id});
    }
    return;
  }
  const bool pending = id == _currentProductId || id == SaveData::PurchaseLastId();
  if (pending) {
    // Cleared before the event is sent: a handler that starts another purchase from it would
    // otherwise have its new id wiped.
    ClearPending();
    EnumEventSystem::S().Send(GameEvent::PurchaseSucceed, {purchase});
  } else if (info && info->IsRemoveAds()) {
    // A remove-ads purchase that was not started here is reported as a restore even though the
    // store did not mark it as restored.
    EnumEventSystem::S().Send(GameEvent::RestoreSucceed, {id});
  } else if (info) {
    // Paid, but not the purchase started here (a second device, an old
    // pending one): still granted once.
    EnumEventSystem::S().Send(GameEvent::PurchaseSucceed, {purchase});
  }
}

void KivraPayMgr::OnPurchaseFailed(const std::string& productId, Host::PurchaseFailure reason) {
  Error(fmt::format("IAP purchase failed: id :{0},error:{1}", productId, Kivra::EnumName(reason)));
  // A failure of some other product is logged but must not end the purchase that is still pending.
  if (productId != _currentProductId) return;
  ClearPending();
  EnumEventSystem::S().Send(GameEvent::PurchaseFailed, {productId, std::string(Kivra::EnumName(reason))});
}

void KivraPayMgr::OnRestored(bool success, std::string text) {
  (void)success;
  // Whether anything came back is judged by _restored, which a remove-ads delivery sets, and not
  // by the store's success flag.
  if (!_restored) Error("iap restore nothing " + text);
  // The end of every restore; PurchaseHelper knows whether it delivered.
  EnumEventSystem::S().Send(GameEvent::RestoreFailed);
}

// Both copies go together, since either one left behind would make a later delivery of that
// product look pending.
void KivraPayMgr::ClearPending() {
  _currentProductId.clear();
  SaveData::SetPurchaseLastId("");
}

}  // namespace MainGame
