/*
 * Gives the player a revive, after an advertisement or through a dialog when there is none.
 * AdsLoadingPanel waits, tries to show one and hands over to AdsRevivePanel when that fails; both
 * ends send ReviveGame and mark the state in UserData. The flag _handedOver lets the first outcome
 * win, whichever of Wait and the reward callback brings it.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/AdsLoadingPanel.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(AdsLoadingPanel, 0, 0)
ZORV_REGISTER_PANEL(AdsRevivePanel, 0, 0)
ZORV_BIND_UI(AdsRevivePanel, {"Content/+Continue", &AdsRevivePanel::Continue})

void AdsLoadingPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  Wait();
}

Kivra::Routine AdsLoadingPanel::Wait() {
  co_await Kivra::Seconds(3.0f);
  // Gives up early only when neither kind is ready; a ready interstitial alone is enough to try
  // ShowAds.
  if (!AdsHelper::S().IsRewardReady() && !AdsHelper::S().IsInterstitialReady()) {
    ShowAdsRevivePanel();
    co_return;
  }
  if (ShowAds())
    CloseSelfPanel();
  else
    ShowAdsRevivePanel();
}

bool AdsLoadingPanel::ShowAds() {
  return AdsHelper::S().ShowRewardADS_Check_Replace(
      6, false, Kivra::Callback<bool, std::string>(this, &AdsLoadingPanel::OnRewardCallback));
}

void AdsLoadingPanel::ShowAdsRevivePanel() {
  // Once: a failed show and its failure answer must not open two.
  if (std::exchange(_handedOver, true)) return;
  if (auto* ui = ZorvFramework::UIMgr::S()) ui->OpenPanel<AdsRevivePanel>();
  // The failure answer can arrive after Wait has already closed the panel, hence the check before
  // closing.
  if (IsAlive()) CloseSelfPanel();
}

void AdsLoadingPanel::OnRewardCallback(bool reward, std::string adsType) {
  (void)adsType;
  // A failed or skipped advertisement still leaves the free revive.
  if (!reward) {
    ShowAdsRevivePanel();
    return;
  }
  // A grant that comes after the revive dialog was opened is dropped, or the player could be
  // revived twice.
  if (std::exchange(_handedOver, true)) return;
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("Free_Revive_Suc");
  UserData::SetFailNoAdsRewardState();
  EventHelper::LogEvent("Free_Revive_Ads_Suc");
}

void AdsRevivePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  if (Continue) Continue->onClick.Add(this, &AdsRevivePanel::OnContinueClick);
}

void AdsRevivePanel::OnContinueClick() {
  // The revive goes with the close: none while the dialog refuses to close.
  if (_revived || isAnimating()) return;
  // Set before the event goes out, so a second click during the close cannot revive again.
  _revived = true;
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("Free_Revive_Suc");
  UserData::SetFailNoAdsRewardState();
  CloseSelfPanel();
}

}  // namespace MainGame
