#pragma once
// The base of the game's pop-up dialogs: every open puts the dimming mask
// panel directly under the dialog, pops the content box in, and a close
// through the dialog's own type scales it out first. Close requests while
// either animation runs are dropped.
//
// CloseSelfPanel here hides the page's virtual one instead of overriding it:
// through a dialog type it animates, through a page or panel pointer it
// closes at once (the manager and masters close dialogs that way).
#include <functional>
#include <string>

#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class BaseDialogPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(BaseDialogPanel, ZorvFramework::AbstractPanel, showAnim, animRoot)
 public:
  // Plays the pop-in and the scale-out; needs `animRoot`.
  bool showAnim = true;
  // The content box both animations scale.
  Kivra::Ref<Kivra::Node> animRoot;

  // Each replaces the previous one; each runs once.
  void AddAnimOpenAction(std::function<void()> action) { m_OpenAnimFinish = std::move(action); }
  void AddAnimStartCloseAction(std::function<void()> action) { m_OnCloseAnimStartAction = std::move(action); }

  // Subclasses call this one first, or get neither the mask nor the pop-in.
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  virtual void OnShow();

  struct AnimatedClose {};
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
  // The animated close; hides, and does not override, the page's.
  void CloseSelfPanel(AnimatedClose = {});
#pragma clang diagnostic pop
  void CloseSelfPanel(std::string animatorName, float delayTime) {
    AbstractPanel::CloseSelfPanel(std::move(animatorName), delayTime);
  }
  void DoClose();
  void OnClose() override;

  bool isAnimating() const { return m_IsAnim; }
  // Stops a scale-out under way, so that the dialog asked for again stays;
  // false when none runs.
  bool CancelClose();

 protected:
  bool m_IsAnim = false;
  std::function<void()> m_OpenAnimFinish;
  std::function<void()> m_OnCloseAnimStartAction;

 private:
  // A dialog with no content box to scale opens and closes without animation.
  bool Animates() const { return showAnim && animRoot; }

  bool m_Closing = false;  // the scale-out runs
};

}  // namespace MainGame
