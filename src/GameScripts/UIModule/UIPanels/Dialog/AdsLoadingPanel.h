#pragma once
// The free revive: the loading panel waits 3 s for an advertisement and shows
// it; when none comes, or it fails or is skipped, the free-revive dialog
// grants the revive without one.
#include <string>

#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class AdsLoadingPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(AdsLoadingPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(AdsLoadingPanel)
 public:
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  bool ShowAds();
  void ShowAdsRevivePanel();

 private:
  // Owned by the panel: closing it ends the wait, so no advertisement follows.
  Kivra::Routine Wait();
  void OnRewardCallback(bool reward, std::string adsType);
  bool _handedOver = false;
};

class AdsRevivePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(AdsRevivePanel, BaseDialogPanel)
  ZORV_UI_INFO(AdsRevivePanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnContinueClick();
  bool revived() const { return _revived; }

  Kivra::Ref<Kivra::Button> Continue;

 private:
  bool _revived = false;
};

}  // namespace MainGame
