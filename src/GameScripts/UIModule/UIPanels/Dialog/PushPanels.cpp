/*
 * Asks the player for the notification and draw-over-other-apps permissions, and pays coins when
 * notifications are granted. The big prompt opens the small one with origin 2 and stays open,
 * subscribed to the manager's permission event. The small prompt closes itself and passes its
 * origin to NotificationNewMgr; a permission change then reaches the big prompt's handler, which
 * opens the reward or shows a toast, depending on a stored flag that the reward panel sets. The
 * small prompt and both overlay prompts close themselves before they call
 * PanelHelper::LogoToNextPanel.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"

#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

ZORV_REGISTER_PANEL(PushGuidePanel, 0, 0)
// The game screen opens it by its name's hash: known from the start.
[[maybe_unused]] static const ZorvFramework::UIInfoConfigAttribute* const kPushGuidePanelInfo =
    PushGuidePanel::UIInfoConfig();
ZORV_BIND_UI(PushGuidePanel, {"Content/+Close", &PushGuidePanel::CloseButton},
             {"Content/+Claim", &PushGuidePanel::Claim})
ZORV_REGISTER_PANEL(PushSmallGuidePanel, 0, 0)
ZORV_BIND_UI(PushSmallGuidePanel, {"Content/+Title", &PushSmallGuidePanel::Title},
             {"Content/+Message", &PushSmallGuidePanel::Message}, {"Content/+Dont", &PushSmallGuidePanel::Dont},
             {"Content/+Allow", &PushSmallGuidePanel::Allow},
             {"Content/+Dont/+DontText", &PushSmallGuidePanel::DontText},
             {"Content/+Allow/+AllowText", &PushSmallGuidePanel::AllowText})
ZORV_REGISTER_PANEL(PushRewardPanel, 0, 0)
ZORV_BIND_UI(PushRewardPanel, {"Content/+Reward", &PushRewardPanel::Reward},
             {"Content/+Content", &PushRewardPanel::ContentNode}, {"Content/+Content", &PushRewardPanel::ContentGroup},
             {"Content/+Content/+Count", &PushRewardPanel::Count})
ZORV_REGISTER_PANEL(OverlayBigPanel, 0, 0)
ZORV_BIND_UI(OverlayBigPanel, {"Content", &OverlayBigPanel::ContentNode}, {"Content/+Skip", &OverlayBigPanel::Skip},
             {"Content/+Continue", &OverlayBigPanel::Continue})
ZORV_REGISTER_PANEL(OverlaySmailPanel, 0, 0)
ZORV_BIND_UI(OverlaySmailPanel, {"Content/+Close", &OverlaySmailPanel::CloseButton},
             {"Content/+Continue", &OverlaySmailPanel::Continue})

using Tarvo::Notification::NotificationUtilities;
using ZorvFramework::I18NMgr;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {
// Takes a translation key, not display text; the key is looked up in the current language at the
// moment of the call.
void Toast(const char* key) { PanelHelper::ShowMessage(I18NMgr::GetCurStr(key), 2.5f); }
}  // namespace

// ---- the big prompt --------------------------------------------------------------------------------

void PushGuidePanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  Kivra::Ref<PushGuidePanel> self(this);
  OnButtonClick(CloseButton.Get(), this, [self] {
    // The event is logged past this check, so a tap during an animation neither closes the prompt
    // nor counts as a close.
    if (self->isAnimating()) return;
    self->CloseSelfPanel();
    EventHelper::LogEvent("Push_Big_Pop_Close");
  });
  // Claim leaves this prompt open because the permission answer is handled here. The 2 is the
  // origin that OriginName turns into "bigpop".
  OnButtonClick(Claim.Get(), this, [] {
    UIMgr::S()->OpenPanel<PushSmallGuidePanel>(UIArgs{2});
    EventHelper::LogEvent("Push_Big_Pop_Click_Allow");
  });
  // Paired with the Remove in OnClose. Without a manager the prompt still opens but hears no
  // answer.
  if (NotificationNewMgr* m = NotificationNewMgr::S())
    m->OnNotificationPermissionChange.Add(this, &PushGuidePanel::OnNotificationPermissionChange);
  EventHelper::LogEvent("Push_Big_Pop_Show");
}

void PushGuidePanel::OnNotificationPermissionChange(bool hasPermission) {
  if (!hasPermission) {
    Toast("Push_PreAuth_Toast_No");
    return;
  }
  // PushRewardPanel sets this flag when it opens, so a player who turns notifications off and on
  // again gets a toast and not a second payment. Both branches then close the prompt.
  if (CPlayerPrefs::GetBool(PushRewardPanel::ReceivedKey, false, true))
    Toast("Push_PreAuth_Toast_Yes");
  else
    UIMgr::S()->OpenPanel<PushRewardPanel>();
  CloseSelfPanel();
}

// Removes the same object and method that OnPanelOpen added; otherwise the manager would go on
// calling a prompt that has closed.
void PushGuidePanel::OnClose() {
  BaseDialogPanel::OnClose();
  if (NotificationNewMgr* m = NotificationNewMgr::S())
    m->OnNotificationPermissionChange.Remove(this, &PushGuidePanel::OnNotificationPermissionChange);
}

// ---- the small prompt ------------------------------------------------------------------------------

std::string PushSmallGuidePanel::OriginName(int from) {
  // These names also end the stored counter's key, so changing one would start that origin's count
  // again from zero.
  switch (from) {
    case 0:
      return "gamestart";
    case 1:
      return "setting";
    case 2:
      return "bigpop";
    default:
      return "none";
  }
}

void PushSmallGuidePanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // Without an argument the origin is -1, which OriginName maps to "none"; such openings share one
  // counter.
  _from = ZorvFramework::EventArg<int>(args, 0, -1);
  if (Title) Title->text = I18NMgr::GetCurStr("Push_PreAuth_Smallpop_Title");
  if (Message) Message->text = I18NMgr::GetCurStr("Push_PreAuth_Smallpop_Text");
  if (DontText) DontText->text = I18NMgr::GetCurStr("Push_PreAuth_Smallpop_No");
  if (AllowText) AllowText->text = I18NMgr::GetCurStr("Push_PreAuth_Smallpop_Yes");
  // Counted per origin and including this opening: the first one from the settings reads 0, stores
  // 1 under push_pop_show_times_setting and reports times as 1.
  const int times = CPlayerPrefs::GetInt(TimesKey(_from), 0, true) + 1;
  CPlayerPrefs::SetInt(TimesKey(_from), times, true);
  Kivra::Ref<PushSmallGuidePanel> self(this);
  // Each answer goes with the close: none while the dialog refuses to close.
  OnButtonClick(Dont.Get(), this, [self] {
    if (self->isAnimating()) return;
    self->CloseSelfPanel();
    Toast("Push_PreAuth_Toast_No");
    EventHelper::LogEvent("Push_Small_Pop_No", self->_params);
    PanelHelper::LogoToNextPanel();
  });
  OnButtonClick(Allow.Get(), this, [self] {
    if (self->isAnimating()) return;
    self->CloseSelfPanel();
    EventHelper::LogEvent("Push_Small_Pop_Yes", self->_params);
    if (NotificationNewMgr* m = NotificationNewMgr::S()) m->GuideRegisterPermission(self->_from);
    PanelHelper::LogoToNextPanel();
  });
  // Filled once here and read by both button handlers at click time, so an answer carries the same
  // origin and count as the show event.
  _params.clear();
  _params["from"] = Kivra::Value(OriginName(_from));
  _params["times"] = Kivra::Value(int32_t(times));
  EventHelper::LogEvent("Push_Small_Pop_Show", _params);
}

// ---- the reward ------------------------------------------------------------------------------------

void PushRewardPanel::OnPanelOpen(const UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  if (Count) Count->text = Kivra::Format("x{0}", PushRewardCount);
  // Granted before any animation, so closing early loses nothing.
  UserMgr::S().AddCoins(PushRewardCount, "push_reward", false);
  // Stored together with the coins and not at the end of Play, so the next grant already finds it
  // set.
  CPlayerPrefs::SetBool(ReceivedKey, true, true);
  Play();
}

// With its parts bound the show takes about 2.5 seconds: 0.5 hidden, 1 fading in, 0.5 at rest and
// 0.5 rising. OnPanelOpen does not wait for it.
Kivra::Routine PushRewardPanel::Play() {
  if (ContentGroup) ContentGroup->alpha = 0;
  if (Reward) Reward->SetActive(false);
  co_await Kivra::Seconds(0.5f);
  if (Reward) Reward->SetActive(true);
  if (ContentGroup) co_await Kivra::Tween::Fade(ContentGroup.Get(), 1, 1);
  co_await Kivra::Seconds(0.5f);
  if (Reward) Reward->SetActive(false);
  if (Count) Count->node()->SetActive(false);
  // Not awaited, so it runs beside the rise below: 0.2 of delay plus 0.3 of fade ends with the 0.5
  // second move.
  if (ContentGroup) Kivra::Tween::Fade(ContentGroup.Get(), 0, 0.3f).SetDelay(0.2f);
  if (ContentNode) co_await Kivra::Tween::LocalMoveY(ContentNode.Get(), ContentNode->localPosition().y + 500, 0.5f);
  UserMgr::S().NotifyUpdateCoins();
  CloseSelfPanel();
}

// ---- the overlay prompts ---------------------------------------------------------------------------

void OverlayBigPanel::OnPanelOpen(const UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  Kivra::Ref<OverlayBigPanel> self(this);
  OnButtonClick(Continue.Get(), this, [self] {
    self->CloseSelfPanel();
    EventHelper::LogEvent("Popup_Page_Continue");
    if (NotificationNewMgr* m = NotificationNewMgr::S()) m->CheckOverlayPermission();
    PanelHelper::LogoToNextPanel();
  });
  OnButtonClick(Skip.Get(), this, [self] {
    self->CloseSelfPanel();
    EventHelper::LogEvent("Popup_Page_Skip");
    PanelHelper::LogoToNextPanel();
  });
  // Set as the prompt is shown, so it does not depend on which button is pressed.
  NotificationUtilities::UpdateHasPopup(true);
  EventHelper::LogEvent("Popup_Page_Show");
  if (ContentNode)
    if (auto* skeleton = ContentNode->GetComponentInChildren<Kivra::SkeletonGraphic>())
      if (auto* state = skeleton->state()) {
        // Two separate tracks, so both loops play together; on the same track the second would
        // replace the first.
        state->SetAnimation(0, "loop", true);
        state->SetAnimation(1, "loop2", true);
      }
}

void OverlaySmailPanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  Kivra::Ref<OverlaySmailPanel> self(this);
  OnButtonClick(CloseButton.Get(), this, [self] {
    // Drops taps while the dialog animates; a second tap during the close would otherwise run
    // LogoToNextPanel twice.
    if (self->isAnimating()) return;
    self->CloseSelfPanel();
    EventHelper::LogEvent("Popup_Pop_Skip");
    PanelHelper::LogoToNextPanel();
  });
  OnButtonClick(Continue.Get(), this, [self] {
    if (self->isAnimating()) return;
    self->CloseSelfPanel();
    EventHelper::LogEvent("Popup_Pop_Continue");
    if (NotificationNewMgr* m = NotificationNewMgr::S()) m->CheckOverlayPermission();
    PanelHelper::LogoToNextPanel();
  });
  NotificationUtilities::UpdateHasPopup(true);
  EventHelper::LogEvent("Popup_Pop_Show");
}

}  // namespace MainGame
