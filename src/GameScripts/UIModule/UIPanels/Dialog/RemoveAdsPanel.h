#pragma once
// The remove-ads offer: follows a won level's interstitial (opened with
// fromGame true, and then it opens the held-back level-passed screen when it
// closes) and sells the remove-ads product.
#include <string>

#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RemoveAdsPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RemoveAdsPanel, BaseDialogPanel)
  ZORV_UI_INFO(RemoveAdsPanel)
 public:
  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

 private:
  void OnCloseClick() { CloseSelfPanel(); }
  void OnBuyClick();
  void OnPurchaseClaim(int key, const ZorvFramework::EventParams& params);

  std::string _id;
  bool _fromGame = false;
  bool _countdown = false;  // the countdown is the template's picture only
  Kivra::Own<ZorvFramework::EventRegister> _events;

  Kivra::Ref<MyButton> Close;
  Kivra::Ref<Kivra::Node> CountDown;
  Kivra::Ref<MyButton> Buy;
};

}  // namespace MainGame
