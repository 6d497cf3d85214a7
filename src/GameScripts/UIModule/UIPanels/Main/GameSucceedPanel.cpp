/*
 * Hosts a level-complete view inside a panel. Opening turns the view's animator off, points its
 * close callback at this panel, then sets the view's alpha to zero and starts it. Closing comes
 * back through that callback, so the view decides when the screen goes.
 */
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(GameSucceedPanel, 0, 0)
ZORV_BIND_UI(GameSucceedPanel, {"+PassedLevel", &GameSucceedPanel::PassedLevel_CanvasGroup},
             {"+PassedLevel", &GameSucceedPanel::PassedLevel_GamePassedLevel},
             {"+PassedLevel", &GameSucceedPanel::PassedLevel_Animator})

void GameSucceedPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  if (PassedLevel_Animator) PassedLevel_Animator->SetEnabled(false);
  if (PassedLevel_GamePassedLevel) {
    Kivra::Ref<GameSucceedPanel> self(this);
    // Set before ShowPassedLevel starts the view, so that a close it reports finds a handler.
    PassedLevel_GamePassedLevel->OnClose = [self] {
      if (self) self->DoClose();
    };
  }
  ShowPassedLevel();
}

void GameSucceedPanel::ShowPassedLevel() {
  if (PassedLevel_CanvasGroup) PassedLevel_CanvasGroup->alpha = 0;
  if (PassedLevel_GamePassedLevel) PassedLevel_GamePassedLevel->ShowPassedLevel();
}

void GameSucceedPanel::DoClose() { CloseSelfPanel(); }

}  // namespace MainGame
