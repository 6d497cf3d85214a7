/*
 * Turns store results into game state. A purchase or restore puts up the loading panel and goes to
 * KivraPayMgr; the outcome comes back as a GameEvent, whose handler looks the product up in the
 * catalogue, changes the saved state and opens a result dialog. OnSingletonInit has to run first,
 * since it fills the catalogue and registers the handlers. A restore keeps state between its
 * events: the success handler sets a flag without any dialog, and the failure handler reads that
 * flag to choose what to show.
 */
#include "GameScripts/Helper/PurchaseHelper.h"

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Random.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/KivraPayMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchasePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "Host/AppStore.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace MainGame {

using ZorvFramework::EventParams;
using ZorvFramework::UIMgr;

void PurchaseHelper::OnSingletonInit() {
  _purchaseCost = SaveData::PurchaseCost();
  // Loaded before the handlers are registered, so a result event finds the catalogue it looks
  // products up in.
  LoadCatalogue();
  _events = Kivra::Make<ZorvFramework::EventRegister>(&ZorvFramework::EnumEventSystem::S());
  _events->Register(GameEvent::PurchaseSucceed, {this, &PurchaseHelper::OnPurchaseSucceed});
  _events->Register(GameEvent::PurchaseFailed, {this, &PurchaseHelper::OnPurchaseFailed});
  _events->Register(GameEvent::RestoreSucceed, {this, &PurchaseHelper::OnRestoreSucceed});
  _events->Register(GameEvent::RestoreFailed, {this, &PurchaseHelper::OnRestoreFailed});
}

std::vector<ShopInfo> PurchaseHelper::ReadCatalogue(const std::optional<std::string>& json) {
  // No text, as when the asset did not load, gives an empty catalogue; GetShopInfo then answers
  // null for every id and nothing is granted.
  if (!json) return {};
  // A bad catalogue must not throw: every analytics event reads the spend
  // here. The reader logs what it could not read.
  return ZorvFramework::JsonHelper::ToObject<std::vector<ShopInfo>>(*json).value_or(std::vector<ShopInfo>{});
}

void PurchaseHelper::LoadCatalogue() {
  Kivra::Own<ZorvFramework::ResLoader> loader = ZorvFramework::ResLoader::Allocate("ShopConfigs");
  std::optional<std::string> text;
  // The text stays unset both when the load gives nothing and when the asset is not a TextAsset.
  // It is copied into a string of its own because the asset is held only within this if.
  if (Kivra::Own<Kivra::Object> asset = loader->LoadSync("shop_config"))
    if (auto t = Kivra::AssetCast<Kivra::TextAsset>(asset)) text = std::string(t->text());
  _infos = ReadCatalogue(text);
}

void PurchaseHelper::Init() { KivraPayMgr::S().Init(); }

void PurchaseHelper::Purchase(std::string_view id) {
  PanelHelper::ShowLoading();
  KivraPayMgr::S().Purchase(id);
}

void PurchaseHelper::PurchaseRestored(int settingsFrom) {
  // Cleared before the store is asked, so a product delivered by an earlier restore does not count
  // as the success of this one.
  _restoreDelivered = false;
  _restoreFrom = settingsFrom;
  PanelHelper::ShowLoading();
  KivraPayMgr::S().Restore();
}

void PurchaseHelper::DelayCallback(std::string id) {
  ZorvFramework::Timer* timer = ZorvFramework::Timer::S();
  if (!timer) return;
  // The callback runs a second later and tests this reference first, so nothing happens if the
  // helper has gone by then.
  Kivra::Ref<PurchaseHelper> self(this);
  timer->Post2Scale(
      [self, id = std::move(id)](int) {
        if (!self) return;
        PanelHelper::HideLoading();
        UIMgr* ui = UIMgr::S();
        // A draw of 49 opens the failure dialog and a draw of 50 goes on to the grant.
        if (Kivra::Random::Current().Range(0, 100) < 50) {
          if (ui) ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{4, PurchaseState::PurchaseFailed});
          return;
        }
        const ShopInfo* info = self->GetShopInfo(id);
        if (!info) return;
        self->Grant(*info);
        if (ui) ui->OpenPanel<PurchasePanel>(ZorvFramework::UIArgs{info->id});
      },
      1.0f);
}

// The real purchase and the trial one both pass through here; a restore does not, so it adds
// neither spend nor coins. The total is read back from SaveData, as _purchaseCost still holds the
// start-up figure: 10 stored, then prices of 2 and 3 in one run, give 15.
void PurchaseHelper::Grant(const ShopInfo& info) {
  SaveData::SetPurchaseCost(SaveData::PurchaseCost() + info.price);
  // Interstitials end now, whatever becomes of the claim dialog.
  if (info.IsRemoveAds()) AdsHelper::S().DoRemoveAds();
  UserMgr::S().AddCoins(info.coins, "buy", false);
}

// The pointer leads into _infos, so it holds only until that vector is reloaded or resized. If an
// id is repeated, the first entry wins.
const ShopInfo* PurchaseHelper::GetShopInfo(std::string_view id) const {
  for (const ShopInfo& info : _infos)
    if (info.id == id) return &info;
  return nullptr;
}

std::vector<ShopInfo>& PurchaseHelper::GetShopInfos(bool fixLocal) {
  if (!fixLocal) return _infos;
  // Prices are gathered in full before any is written. If the third of five products has none, the
  // loop returns and this call has changed none of the five.
  std::vector<std::string> prices;
  for (const ShopInfo& info : _infos) {
    auto price = KivraPayMgr::S().GetLocalizedPriceString(info.id);
    if (!price || price->empty()) return _infos;
    prices.push_back(*price);
  }
  for (size_t i = 0; i < _infos.size(); ++i) _infos[i].UpdateLocalPrice(prices[i]);
  return _infos;
}

std::string PurchaseHelper::GetRemoveAdsId() const {
  for (const ShopInfo& info : _infos)
    if (info.IsRemoveAds()) return info.id;
  return {};
}

void PurchaseHelper::OnPurchaseSucceed(int, const EventParams& params) {
  // Hidden before the lookup, so the panel also goes when the handler returns early.
  PanelHelper::HideLoading();
  const auto purchase = ZorvFramework::EventArg<Host::StorePurchase>(params, 0);
  const ShopInfo* info = GetShopInfo(purchase.productId);
  if (!info) return;
  Grant(*info);
  EventParamMap args;
  args["id"] = Kivra::Value(info->id);
  args["transactionID"] = Kivra::Value(purchase.transactionId);
  // Read after Grant, so the event reports the balance with this purchase in it.
  args["coinnow"] = Kivra::Value(UserMgr::S().Coins());
  EventHelper::LogEvent("Shop_Pay_Suc", std::move(args));
  if (!info->adjust.empty()) EventHelper::TrackAdjustEvent(info->adjust);
  // Granted and saved above; the dialog only shows it.
  if (auto* ui = UIMgr::S()) ui->OpenPanel<PurchasePanel>(ZorvFramework::UIArgs{info->id});
}

void PurchaseHelper::OnPurchaseFailed(int, const EventParams& params) {
  PanelHelper::HideLoading();
  EventParamMap args;
  // Argument 0 is the product id and argument 1 the reason, both strings; the sender of
  // PurchaseFailed has to keep this order.
  args["id"] = Kivra::Value(ZorvFramework::EventArg<std::string>(params, 0));
  args["failure_reason"] = Kivra::Value(ZorvFramework::EventArg<std::string>(params, 1));
  EventHelper::LogEvent("Shop_Pay_Fail_Show", std::move(args));
  if (auto* ui = UIMgr::S()) ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{4, PurchaseState::PurchaseFailed});
}

void PurchaseHelper::OnRestoreSucceed(int, const EventParams& params) {
  const ShopInfo* info = GetShopInfo(ZorvFramework::EventArg<std::string>(params, 0));
  // Other products leave the flag as it was, so a restore that brings back only those ends with
  // the failed dialog.
  if (!info || !info->IsRemoveAds()) return;
  _restoreDelivered = true;
  SaveData::SetRemoveAds(true);
  AdsHelper::S().DoRemoveAds();
}

void PurchaseHelper::OnRestoreFailed(int, const EventParams&) {
  PanelHelper::HideLoading();
  // Every restore ends here; one that brought the remove-ads product back succeeded.
  const PurchaseState state =
      std::exchange(_restoreDelivered, false) ? PurchaseState::RestoreSucceed : PurchaseState::RestoreFailed;
  UIMgr* ui = UIMgr::S();
  if (!ui) return;
  ZorvFramework::AbstractPanel* settings = ui->FindPanel(ZorvFramework::UIDataTable::StringHash("SettingsPanel"));
  // The dialog must still be open and the restore must have come from it. With _restoreFrom at 2
  // but the dialog closed meanwhile, the other branch passes 4 and the settings are not reopened.
  if (settings && ui->IsPanelOpen(settings) && _restoreFrom != 4) {
    // The result dialog reopens the settings dialog when it closes.
    ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{_restoreFrom, state});
    settings->CloseSelfPanel();
  } else {
    ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{4, state});
  }
}

}  // namespace MainGame
