#pragma once
// The claim dialog after a paid purchase, opened with the product id. The
// purchase is granted and saved before this opens; claiming only tells the
// open screens and switches interstitials off for a remove-ads product.
#include "GameScripts/Model/ShopInfo.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class PurchasePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(PurchasePanel, ZorvFramework::AbstractPanel, reward)
  ZORV_UI_INFO(PurchasePanel)
 public:
  // The ShopReward template, inactive.
  Kivra::Ref<Kivra::Node> reward;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

 private:
  void OnClaim();

  ShopInfo _info;
  bool _claimed = false;
  Kivra::Ref<Kivra::Node> _removeAds;
  Kivra::Ref<Kivra::Node> _coinsReward;

  Kivra::Ref<Kivra::Node> Rewards;
  Kivra::Ref<MyButton> Claim;
};

}  // namespace MainGame
