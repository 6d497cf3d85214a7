/*
 * Grants the come-back reward once and then leads the player out through an overlay. The claim
 * button grants, refreshes the home panel's icon and fades the overlay in; the continue button
 * fades it out and closes the dialog. The fades are tasks that can outlast the panel, so they test
 * a reference to it after waiting.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/BackRewardPanel.h"

#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(BackRewardPanel, 0, 0)
ZORV_BIND_UI(BackRewardPanel, {"content/animView/+btn_claim", &BackRewardPanel::btn_claim},
             {"+animView", &BackRewardPanel::animView},
             {"+animView/+btn_anim_continue", &BackRewardPanel::btn_anim_continue})

void BackRewardPanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (btn_claim) btn_claim->onClick.Add(this, [this] { btn_cliam_Event(); });
  if (btn_anim_continue) btn_anim_continue->onClick.Add(this, [this] { btn_anim_continue_Event(); });
}

void BackRewardPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  EventHelper::LogEvent("ReturnRewards_Entry");
}

void BackRewardPanel::btn_cliam_Event() {
  // The overlay covers the button from now on; this guards a second tap in the same frame.
  if (std::exchange(_claimed, true)) return;
  BackRewardActivity_Handle::S()->GetReward();
  EventHelper::LogEvent("ReturnRewards_Claim");
  // Comes after GetReward, so that the icon check runs with the reward already taken.
  if (HomePanel* home = ZorvFramework::UIMgr::S()->FindPanel<HomePanel>()) home->CheckDailyAwardIconShow();
  ShowOverlay();
}

Kivra::Task<> BackRewardPanel::ShowOverlay() {
  Kivra::Ref<BackRewardPanel> self(this);
  if (!animView) co_return;
  animView->SetActive(true);
  if (auto* group = animView->GetComponent<Kivra::CanvasGroup>()) {
    // Starts from transparent, so the fade covers the full range over one second.
    group->alpha = 0;
    co_await Kivra::Tween::Fade(group, 1, 1.0f);
  }
  // self is tested first because the panel may be gone after the fade. The button is enabled only
  // now, so a tap during the fade-in does nothing.
  if (self && btn_anim_continue) btn_anim_continue->interactable = true;
}

void BackRewardPanel::btn_anim_continue_Event() {
  if (!btn_anim_continue || !btn_anim_continue->interactable) return;
  // Switched off before the fade, so a second tap cannot start another HideOverlay.
  btn_anim_continue->interactable = false;
  HideOverlay();
}

Kivra::Task<> BackRewardPanel::HideOverlay() {
  Kivra::Ref<BackRewardPanel> self(this);
  // With no overlay or no CanvasGroup the fade is skipped and the dialog closes at once.
  if (auto* group = animView ? animView->GetComponent<Kivra::CanvasGroup>() : nullptr)
    co_await Kivra::Tween::Fade(group, 0, 0.3f);
  if (!self) co_return;
  if (animView) animView->SetActive(false);
  CloseSelfPanel();
}

}  // namespace MainGame
