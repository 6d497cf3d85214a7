/*
 * Looks up the product, builds a reward cell for each thing it brought and waits for one tap on
 * Claim. The tap removes the cells, passes the news on by one of two routes depending on whether
 * the shop is open, and closes this dialog along with the remove-ads one.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/PurchasePanel.h"

#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/Shop/ShopCells.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(PurchasePanel, 0, 0)
ZORV_BIND_UI(PurchasePanel, {"Content/+Rewards", &PurchasePanel::Rewards}, {"Content/+Claim", &PurchasePanel::Claim})

void PurchasePanel::OnUIInit() {
  AbstractPanel::OnUIInit();
  if (Claim) Claim->AddListener(this, &PurchasePanel::OnClaim);
}

void PurchasePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  _claimed = false;
  const ShopInfo* info = PurchaseHelper::S().GetShopInfo(ZorvFramework::EventArg<std::string>(args, 0));
  if (!info) {
    CloseSelfPanel();
    return;
  }
  // A copy is kept, so OnClaim does not rely on the helper's pointer staying valid until the tap.
  _info = *info;
  if (_info.IsRemoveAds())
    if (ShopReward* cell = PurchaseSucceed::AddCell(reward.Get(), Rewards.Get())) {
      cell->ShowRemoveAds();
      _removeAds = cell->node();
    }
  if (ShopReward* cell = PurchaseSucceed::AddCell(reward.Get(), Rewards.Get())) {
    cell->ShowCoins(_info.coins);
    _coinsReward = cell->node();
  }
  PanelHelper::HideLoading();
}

void PurchasePanel::OnClaim() {
  if (std::exchange(_claimed, true)) return;
  // The cells were added for this purchase only; left in place they would stand beside those of
  // the next one.
  if (_removeAds) _removeAds->Destroy();
  if (_coinsReward) _coinsReward->Destroy();
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  ShopPanel* shop = ui ? ui->FindPanel<ShopPanel>() : nullptr;
  // Just one route runs. An open shop is told by an event that carries the product; otherwise,
  // also when there is no UI manager, the coin display is refreshed and advertisements are
  // switched off directly.
  if (shop && ui->IsPanelOpen(shop)) {
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::PurchaseClaim, {_info});
  } else {
    UserMgr::S().NotifyUpdateCoins();
    if (_info.IsRemoveAds()) AdsHelper::S().DoRemoveAds();
  }
  if (ui) ui->ClosePanel<RemoveAdsPanel>();
  CloseSelfPanel();
}

}  // namespace MainGame
