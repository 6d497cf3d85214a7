#pragma once
// The result of a purchase or restore: failed, restored, or no network.
// Opened with [from, state]; from 1 to 3 came from the settings dialog, which
// reopens when this one closes.
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class PurchaseStatePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(PurchaseStatePanel, BaseDialogPanel, suc, fail, network)
  ZORV_UI_INFO(PurchaseStatePanel)
 public:
  Kivra::Sprite suc;
  Kivra::Sprite fail;
  Kivra::Sprite network;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  int from() const { return _from; }
  PurchaseState state() const { return _state; }

 private:
  void OnDone();

  int _from = 4;
  PurchaseState _state = PurchaseState::PurchaseFailed;
  bool _done = false;

  Kivra::Ref<MyButton> Close;
  Kivra::Ref<Kivra::Text> Title;
  Kivra::Ref<MyButton> Continue;
  Kivra::Ref<Kivra::UIImage> State;
  Kivra::Ref<Kivra::Text> Message;
};

}  // namespace MainGame
