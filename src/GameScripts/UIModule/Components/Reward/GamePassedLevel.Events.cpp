// The level-complete view: what it hears on the game's bus, and the pop-ups
// that follow it.
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.Internal.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableEntry.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using namespace passedlevel;

// Registration follows the enabled state, so a hidden view does not react to the bus.
void GamePassedLevel::OnEnable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  bus.Register(ZorvFramework::EngineEventID::OnLanguageChange,
               ZorvFramework::OnEvent(this, &GamePassedLevel::HandleEvent));
  bus.Register(GameEvent::CakeSuccessClickNext,
               ZorvFramework::OnEvent(this, &GamePassedLevel::CakeSuccessClickNextEvnet));
  bus.Register(GameEvent::TurnTableCoolDownStart,
               ZorvFramework::OnEvent(this, &GamePassedLevel::TurnTableCoolDownEvent));
}

void GamePassedLevel::OnDisable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  // The handlers are built anew here, so each event and method must match its pair in OnEnable; a
  // registration added there needs its counterpart here.
  bus.UnRegister(ZorvFramework::EngineEventID::OnLanguageChange,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::HandleEvent));
  bus.UnRegister(GameEvent::CakeSuccessClickNext,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::CakeSuccessClickNextEvnet));
  bus.UnRegister(GameEvent::TurnTableCoolDownStart,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::TurnTableCoolDownEvent));
}

void GamePassedLevel::CheckFristView() { CheckDailyRushPanel(); }

// Puts the daily rush panel ahead of the cake view. When the pop-up check refuses, the cake view
// is tried directly; otherwise it is left to the action handed to the panel.
void GamePassedLevel::CheckDailyRushPanel() {
  UserData* data = UserData::S();
  if (!data || !data->SuccessPopCheck()) {
    CheckShowView();
    return;
  }
  // PlayBoxAnim and CheckFristView both lead here; only the first call to get this far opens the
  // panel.
  if (std::exchange(ShowDailyRushPanelState, true)) return;
  auto* ui = ZorvFramework::UIMgr::S();
  if (ui && !ui->FindPanel(ZorvFramework::UIDataTable::StringHash("DailyRushPanel"))) {
    Kivra::Ref<GamePassedLevel> self(this);
    std::function<void()> action = [self] {
      if (self) self->CheckShowView();
    };
    PanelHelper::OpenPanelByName("DailyRushPanel", {action, 1}, true);
  }
}

void GamePassedLevel::CheckShowView() {
  if (!CakeChallenge_Handle::OpenCkaeTest() || !CakeChallenge_Handle::FristOpenCake || !CakeFristOpen) return;
  // Cleared even when there is no handler to show the cake, because claim2Click and DelayNextClick
  // refuse to work while the flag is set.
  CakeFristOpen = false;
  if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) cake->ShowCakeView(false, false);
}

void GamePassedLevel::HandleEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  SetCaptions();
}

void GamePassedLevel::CakeSuccessClickNextEvnet(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  // Moving on from the cake stands for a tap on whatever this view shows: Next if it is up,
  // otherwise the plain claim, never the doubled one.
  if (Active(New_NextBtn) || Active(nextCanvas))
    OnNextClick();
  else if (Active(claim))
    claimClick();
}

void GamePassedLevel::TurnTableCoolDownEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  // One countdown at a time: a repeated event while one is running would start a second on the
  // same image and text.
  if (!isTurntableCoolDown) FillTimeCoroutine();
}

Kivra::Routine GamePassedLevel::FillTimeCoroutine() {
  isTurntableCoolDown = true;
  co_await TurnTableEntry::CountDown(this, img_turntable_bg, tex_turntable_time);
  isTurntableCoolDown = false;
}

}  // namespace MainGame
