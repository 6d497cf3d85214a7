#pragma once
// The screen shown once every level is passed; it leads back home.
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class PassAllPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(PassAllPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(PassAllPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnHomeClick();
  void DoClose();
  bool fromEnding() const { return _fromEnding; }

  Kivra::Ref<Kivra::Button> Home;

 private:
  bool _fromEnding = false;
  bool _left = false;
};

}  // namespace MainGame
