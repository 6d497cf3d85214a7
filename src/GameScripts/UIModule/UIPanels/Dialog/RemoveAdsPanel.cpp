/*
 * Sells the remove-ads product: Buy starts the purchase or reports a missing network, and the
 * PurchaseClaim event completes it. The product id kept by OnBuyClick links the two steps.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"

#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/ShopInfo.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RemoveAdsPanel, 0, 0)
ZORV_BIND_UI(RemoveAdsPanel, {"Content/+Close", &RemoveAdsPanel::Close},
             {"Content/+CountDown", &RemoveAdsPanel::CountDown}, {"Content/+Buy", &RemoveAdsPanel::Buy})

void RemoveAdsPanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (Close) Close->AddListener(this, &RemoveAdsPanel::OnCloseClick);
  if (Buy) Buy->AddListener(this, &RemoveAdsPanel::OnBuyClick);
}

void RemoveAdsPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _fromGame = ZorvFramework::EventArg<bool>(args, 0, false);
  _events = Kivra::Make<ZorvFramework::EventRegister>(&ZorvFramework::EnumEventSystem::S());
  _events->Register(GameEvent::PurchaseClaim, {this, &RemoveAdsPanel::OnPurchaseClaim});
}

void RemoveAdsPanel::OnBuyClick() {
  // Stored before the purchase starts, so that a claim can be matched whenever it arrives.
  _id = PurchaseHelper::S().GetRemoveAdsId();
  if (GameUtilities::NetAvailable()) {
    PurchaseHelper::S().Purchase(_id);
  } else if (auto* ui = ZorvFramework::UIMgr::S()) {
    ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{4, PurchaseState::NetworkError});
  }
}

void RemoveAdsPanel::OnPurchaseClaim(int, const ZorvFramework::EventParams& params) {
  const auto info = ZorvFramework::EventArg<ShopInfo>(params, 0);
  // Claims for other products are ignored, and so is any claim before the first tap on Buy, while
  // _id is still empty.
  if (_id.empty() || info.id != _id) return;
  UserMgr::S().NotifyUpdateCoins();
  if (info.IsRemoveAds()) AdsHelper::S().DoRemoveAds();
  CloseSelfPanel();
}

// Runs for the close button and for a completed purchase alike, so either way the player reaches
// the level-passed screen. The exchange clears _fromGame, so a second call does not open that
// screen again.
void RemoveAdsPanel::OnClose() {
  BaseDialogPanel::OnClose();
  _events.Reset();
  // The level-passed screen the interstitial held back.
  if (std::exchange(_fromGame, false)) PanelHelper::ShowEffectPanel(GameResult::PassedLevel);
}

}  // namespace MainGame
