/*
 * Shows the outcome of a purchase or a restore, with picture, title and text chosen by the state
 * passed in. Both buttons lead to OnDone, which answers once, closes the dialog and, depending on
 * where the player came from, opens the settings again.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"

#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(PurchaseStatePanel, 0, 0)
ZORV_BIND_UI(PurchaseStatePanel, {"Content/+Close", &PurchaseStatePanel::Close},
             {"Content/+Title", &PurchaseStatePanel::Title}, {"Content/+Continue", &PurchaseStatePanel::Continue},
             {"Content/Image/+State", &PurchaseStatePanel::State},
             {"Content/Image/+Message", &PurchaseStatePanel::Message})

void PurchaseStatePanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (Close) Close->AddListener(this, &PurchaseStatePanel::OnDone);
  if (Continue) Continue->AddListener(this, &PurchaseStatePanel::OnDone);
}

void PurchaseStatePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // An origin of 4, also used when none is given, means there is no settings dialog to return to;
  // OnDone tests for it.
  _from = ZorvFramework::EventArg<int>(args, 0, 4);
  // Without a state argument the dialog reports a failed purchase, not a success.
  _state = ZorvFramework::EventArg<PurchaseState>(args, 1, PurchaseState::PurchaseFailed);
  _done = false;
  struct View {
    const Kivra::Sprite* image;
    const char* title;
    const char* text;
  };
  // Stays empty for PurchaseSucceed, which has no view here; the widgets then keep what they
  // already show. The other four states fill it, with the image pointing at one of the panel's own
  // sprites.
  std::optional<View> view;
  switch (_state) {
    case PurchaseState::RestoreSucceed:
      view = View{&suc, "Purchase_Scu_Title", "Purchase_Scu_Text"};
      break;
    case PurchaseState::RestoreFailed:
      view = View{&fail, "Purchase_Fail_Title", "Purchase_Fail_Text"};
      break;
    case PurchaseState::PurchaseFailed:
      view = View{&fail, "Shop_Fail_Title", "Shop_Fail_Text"};
      break;
    case PurchaseState::NetworkError:
      view = View{&network, "Shop_NoWiFi_Title", "Shop_NoWiFi_Text"};
      break;
    case PurchaseState::PurchaseSucceed:
      break;
  }
  if (view) {
    if (State) State->sprite = *view->image;
    if (Title) Title->text = ZorvFramework::I18NMgr::GetCurStr(view->title);
    if (Message) Message->text = ZorvFramework::I18NMgr::GetCurStr(view->text);
  }
  // Only the two restore outcomes are logged here; a failed purchase or a network error shows its
  // view without an event.
  if (_state == PurchaseState::RestoreSucceed)
    EventHelper::LogEvent("Setting_Restore_SucPop_Show", "from", Kivra::Value(SettingsFromName(_from)));
  if (_state == PurchaseState::RestoreFailed)
    EventHelper::LogEvent("Setting_Restore_FailPop_Show", "from", Kivra::Value(SettingsFromName(_from)));
  PanelHelper::HideLoading();
}

void PurchaseStatePanel::OnDone() {
  // A close during the opening animation is dropped by the dialog: a tap
  // then must not use up the panel's only answer.
  if (isAnimating() || std::exchange(_done, true)) return;
  CloseSelfPanel();
  // For any other origin the settings open again with that same value, so they still know where
  // the player first came from. From 4 the dialog just closes and leaves the screen beneath as it
  // is.
  if (_from == 4) return;
  if (auto* ui = ZorvFramework::UIMgr::S())
    ui->OpenPanel(ZorvFramework::UIDataTable::StringHash("SettingsPanel"), ZorvFramework::UIArgs{_from, 0});
}

}  // namespace MainGame
