#pragma once
// The come-back reward dialog: the reward, a claim button that grants it, and
// an overlay whose continue button closes the dialog. It has no close button.
#include "Engine/Async/Task.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class BackRewardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(BackRewardPanel, BaseDialogPanel)
  ZORV_UI_INFO(BackRewardPanel)
 public:
  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  bool claimed() const { return _claimed; }

 private:
  void btn_cliam_Event();
  void btn_anim_continue_Event();
  Kivra::Task<> ShowOverlay();
  Kivra::Task<> HideOverlay();

  Kivra::Ref<Kivra::Button> btn_claim;
  Kivra::Ref<Kivra::Node> animView;
  Kivra::Ref<Kivra::Button> btn_anim_continue;
  bool _claimed = false;
};

}  // namespace MainGame
