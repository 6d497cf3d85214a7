/*
 * Runs a dialog's pop-in and scale-out around the plain panel open and close. m_IsAnim is set
 * during both animations and makes the animated close drop requests; m_Closing marks the scale-out
 * alone, the one CancelClose may stop. The tween callbacks hold a Ref and do nothing once the
 * dialog is gone.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

#include "Engine/Tween/Tween.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MaskPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

using ZorvFramework::TweenHelper;

KIVRA_REGISTER_ABSTRACT(BaseDialogPanel)

void BaseDialogPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // One step below the dialog, above everything under it, closed with it.
  OpenDependPanel<MaskPanel>(-1, ZorvFramework::PanelCallback(), {});
  if (showAnim) OnShow();
}

void BaseDialogPanel::OnShow() {
  if (!Animates()) return;
  // Opened again by id while scaling out: that close must not take the new opening.
  CancelClose();
  m_IsAnim = true;
  Kivra::Ref<BaseDialogPanel> self(this);
  TweenHelper::DoPopAnim(animRoot.Get(), true, 0.33f, [self] {
    if (!self) return;
    self->m_IsAnim = false;
    // Emptied before the call, so the action can set a new one for the next pop-in.
    if (auto done = std::exchange(self->m_OpenAnimFinish, nullptr)) done();
  });
}

void BaseDialogPanel::CloseSelfPanel(AnimatedClose) {
  if (m_IsAnim) return;  // dropped, not queued
  if (!Animates()) {
    m_IsAnim = false;
    AbstractPage::CloseSelfPanel();
    return;
  }
  if (auto start = std::exchange(m_OnCloseAnimStartAction, nullptr)) start();
  m_IsAnim = true;
  m_Closing = true;
  Kivra::Ref<BaseDialogPanel> self(this);
  TweenHelper::DoScale(animRoot.Get(), 0, 0.2f).OnComplete([self] {
    if (self) self->DoClose();
  });
}

bool BaseDialogPanel::CancelClose() {
  if (!std::exchange(m_Closing, false)) return false;
  Kivra::Tween::KillTarget(animRoot.Get());
  m_IsAnim = false;
  return true;
}

void BaseDialogPanel::DoClose() {
  m_IsAnim = false;
  m_Closing = false;
  // Sends the request directly, because CloseSelfPanel on this type would start the scale-out
  // again.
  SendViewEvent(ZorvFramework::ViewEvent::Action_ClosePanel);
}

void BaseDialogPanel::OnClose() {
  AbstractPanel::OnClose();
  // A pop-in action that has not run by now must not fire at a later opening.
  m_OpenAnimFinish = nullptr;
}

}  // namespace MainGame
