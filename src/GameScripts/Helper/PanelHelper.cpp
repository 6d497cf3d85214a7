/*
 * Turns requests for a screen, a toast or a reward effect into calls on the UI manager, which is
 * fetched anew for each request; without one, nothing opens. Work for the effect panel goes
 * through one function that finds the open panel, or opens it, and then hands it to a callback.
 * That callback may run after the caller has returned, so whatever it needs is captured by value.
 * Panels known just by name are resolved through the UI data table first.
 */
#include "GameScripts/Helper/PanelHelper.h"

#include <any>
#include <string>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/UIModule/Components/Home/HomeWidgets.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

using ZorvFramework::UIMgr;

namespace {
UIMgr* Ui() { return UIMgr::S(); }
}  // namespace

void PanelHelper::ShowLoading() {
  // Opens the overlay only when none is found, so repeated calls while it is up do not ask for
  // another.
  UIMgr* ui = Ui();
  if (ui && !ui->FindPanel<LoadingPanel>()) ui->OpenPanel<LoadingPanel>();
}

void PanelHelper::HideLoading() {
  // By class, so that an overlay whose template is still loading closes too.
  if (UIMgr* ui = Ui()) ui->ClosePanel<LoadingPanel>();
}

void PanelHelper::ShowHomePanel() {
  // Its background was let go under the screen it leaves: decoded again
  // while the home screen is made.
  Kivra::Assets::Get().Prefetch(HomeBackground::CurrentPictureName());
  if (UIMgr* ui = Ui()) ui->OpenPanel<HomePanel>();
}

void PanelHelper::ShowGamePanel(GameMode gameMode) {
  if (UIMgr* ui = Ui()) ui->OpenPanel<GamePanel>({gameMode});
}

void PanelHelper::ShowDailyPanel(int from, std::optional<Kivra::DateTime> date, bool win) {
  // The values go by position, with the last daily time put in front of the caller's three, so a
  // change of order here must be matched in the panel. `date` is passed on as an optional, empty
  // or not.
  if (UIMgr* ui = Ui()) ui->OpenPanel<DailyChallengePanel>({DailyMgr::S().GetLastDailyTime(), from, date, win});
}

void PanelHelper::ShowPassedAllLevel() {
  if (UIMgr* ui = Ui()) ui->OpenPanel<PassAllPanel>();
}

void PanelHelper::InitEffectPanel() {
  if (UIMgr* ui = Ui()) ui->OpenTopPanel<EffectPanel>();
}

// An empty `opened` is allowed and just makes sure the panel is opened.
void PanelHelper::OpenEffectPanel(std::function<void(EffectPanel*)> opened) {
  UIMgr* ui = Ui();
  if (!ui) return;
  if (EffectPanel* panel = ui->FindPanel<EffectPanel>()) {
    if (opened) opened(panel);
    return;
  }
  // The callback is moved into the lambda because the parameter ends with this call. Once the
  // panel has opened it is looked up again by class, and if it is no longer there the request is
  // dropped.
  ui->OpenPanel<EffectPanel>(ZorvFramework::PanelType::Top, [opened = std::move(opened)](auto*) {
    if (!opened) return;
    if (UIMgr* again = UIMgr::S())
      if (EffectPanel* panel = again->FindPanel<EffectPanel>()) opened(panel);
  });
}

void PanelHelper::ShowEffectPanel(GameResult result) {
  OpenEffectPanel([result](EffectPanel* panel) { panel->ShowEffect(result); });
}

void PanelHelper::ShowMessage(std::string_view messsage, float time) {
  // The text is copied, since the view may point to a string that is gone by the time the panel
  // has opened.
  OpenEffectPanel([text = std::string(messsage), time](EffectPanel* panel) { panel->ShowMessage(text, time); });
}

void PanelHelper::ShowAdsFailed() {
  ShowMessage(ZorvFramework::I18NMgr::GetCurStr(ZorvFramework::LanguageDefine::ads_failed), 2.5f);
}

void PanelHelper::ShowGameReward(RewardType type, Kivra::Node* tf, Kivra::Vec3 pos, bool notify) {
  // Held by a `Ref` rather than the raw pointer, because the panel may open later; the node is
  // read from it only when the effect starts.
  Kivra::Ref<Kivra::Node> target(tf);
  OpenEffectPanel([=](EffectPanel* panel) { panel->ShowGameReward(type, target.Get(), pos, notify); });
}

void PanelHelper::RemoveEffect() {
  // Finds the panel without opening it: with no panel there is no effect to remove.
  if (UIMgr* ui = Ui())
    if (EffectPanel* panel = ui->FindPanel<EffectPanel>()) panel->RemoveEffect();
}

void PanelHelper::LogoToNextPanel() {
  UIMgr* ui = Ui();
  if (!ui) return;
  // Both screens are looked up before either moves on, so a launch screen opened by the logo
  // screen's step is not itself moved on in the same call.
  LogoPanel* logo = ui->FindPanel<LogoPanel>();
  LaunchPanel* launch = ui->FindPanel<LaunchPanel>();
  if (logo) logo->ToNextPanel();
  if (launch) launch->ToNextPanel();
}

void PanelHelper::OpenPanelByName(std::string_view name, ZorvFramework::UIArgs args, bool dialog) {
  UIMgr* ui = Ui();
  if (!ui) return;
  // The table is keyed by the hash of the class name. An id it does not hold stops here, before
  // either way of opening is tried.
  const int32_t id = ZorvFramework::UIDataTable::StringHash(name);
  if (!ZorvFramework::UIDataTable::GetById(id)) {
    Kivra::Log::Warning(std::string(name) + " is not built in; nothing opens");
    return;
  }
  if (dialog)
    ui->OpenDialogPanel(id, UIMgr::DialogShowType::Normal, true, {}, std::move(args));
  else
    ui->OpenPanel(id, std::move(args));
}

}  // namespace MainGame
