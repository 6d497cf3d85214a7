/*
 * Declares a panel whose three bound references come from one node, +PassedLevel: its canvas
 * group, its animator and the view component. Opening hands the view a close callback and starts
 * it; the callback runs DoClose, which closes the panel.
 */
#pragma once
// The level-passed screen: it hosts the level-complete view and closes with it.
#include "Engine/Animation/Animator/Animator.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class GamePassedLevel;

class GameSucceedPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(GameSucceedPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(GameSucceedPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void ShowPassedLevel();
  void DoClose();
  bool CheckNeedSkipShow() { return false; }

  Kivra::Ref<Kivra::CanvasGroup> PassedLevel_CanvasGroup;
  Kivra::Ref<GamePassedLevel> PassedLevel_GamePassedLevel;
  Kivra::Ref<Kivra::Animator> PassedLevel_Animator;
};

}  // namespace MainGame
