/*
 * Shows the result of a won daily level and leads back to the game screen. Opening fills in the
 * date, decides whether the first-win coins are to be shown and starts a timed sequence that
 * brings in the reward and then Continue. _info holds the reward, or nothing, and steers both the
 * sequence and the click on Continue. _animing blocks Continue during the opening and again after
 * the first accepted click. The coins are already in the balance, so the screen shows a lower
 * count first and has the counters updated after the coins have flown.
 */
#include "GameScripts/UIModule/UIPanels/Main/DailySucceedPanel.h"

#include "Engine/Core/Format.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::EngineEventID;
using ZorvFramework::EnumEventSystem;
using ZorvFramework::UIDataTable;
using ZorvFramework::UIMgr;

ZORV_REGISTER_PANEL(DailySucceedPanel, 0, 0)
ZORV_BIND_UI(DailySucceedPanel, {"NewTop", &DailySucceedPanel::NewTop},
             {"NewTop/TitleTextSum", &DailySucceedPanel::TitleTextSum},
             {"NewTop/TitleTextSum/NewLevel", &DailySucceedPanel::NewLevel}, {"Banner", &DailySucceedPanel::Banner},
             {"Banner/Level", &DailySucceedPanel::Level}, {"Top/Settings", &DailySucceedPanel::Settings},
             {"Top/CoinsView", &DailySucceedPanel::CoinsView}, {"Top/CoinsView/Count", &DailySucceedPanel::CoinsText},
             {"Top/CoinsView/Coin", &DailySucceedPanel::CoinsIcon}, {"Rewards", &DailySucceedPanel::Rewards},
             {"Rewards/Count", &DailySucceedPanel::RewardsText}, {"Continue", &DailySucceedPanel::Continue})

namespace {
// One constant for the label, the reward and the subtraction, so the three cannot drift apart.
constexpr int kFirstWinCoins = DailyMgr::kFirstWinCoins;
}

void DailySucceedPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  InitView();
  InitReward();
  if (Continue) Continue->onClick.Add(this, &DailySucceedPanel::OnContinueClick);
  if (Settings) Settings->onClick.Add(this, &DailySucceedPanel::OnSettingsClick);
  if (CoinsView) CoinsView->onClick.Add(this, &DailySucceedPanel::OnCoinsViewClick);
  EnumEventSystem::S().Register(EngineEventID::OnLanguageChange,
                                ZorvFramework::OnEvent(this, &DailySucceedPanel::OnLanguageChange));
}

// Takes back the registration made on opening, with the same event and handler, before the base
// class closes.
void DailySucceedPanel::OnClose() {
  EnumEventSystem::S().UnRegister(EngineEventID::OnLanguageChange,
                                  ZorvFramework::OnEvent(this, &DailySucceedPanel::OnLanguageChange));
  AbstractPanel::OnClose();
}

void DailySucceedPanel::OnLanguageChange(int id, const ZorvFramework::EventParams& args) {}

void DailySucceedPanel::ShowCoins(int coins) {
  if (CoinsText) CoinsText->text = Kivra::Format("{0}", coins);
}

// Sets the state before the opening: Rewards and Continue are hidden so that the sequence can
// bring them in, and _animing is set so that no click counts yet.
void DailySucceedPanel::InitView() {
  _date = DailyMgr::S().Date();
  _animing = true;
  const std::string when = DailyMgr::FormatDateStr(_date);
  if (Level) Level->text = when;
  if (NewLevel) NewLevel->text = when;
  if (Rewards) Rewards->SetActive(false);
  if (Continue) Continue->node()->SetActive(false);
  EventHelper::LogEvent("Ending_Suc_Pop_Show");
  AudioHelper::S().PlaySoundShoot("level_passed");
  const bool newTop = ABTestMgr::S().GetABTestGroupBool(ABTestMgr::TEST_Turntable);
  // The test group decides which of two headers is visible; the date was written to both above, so
  // either can be shown.
  if (Banner) Banner->SetActive(!newTop);
  if (NewTop) NewTop->SetActive(newTop);
  if (newTop && TitleTextSum) {
    TitleTextSum->alpha = 0;
    // Starts after 0.6 seconds, so the title is still fading in when the reward appears at 0.7.
    Kivra::Tween::Fade(TitleTextSum.Get(), 1, 0.25f).SetDelay(0.6f);
  }
}

Kivra::Routine DailySucceedPanel::InitReward() {
  // The coins of the first win were paid with the pass; the counter counts up to them on Continue.
  const bool paid = DailyMgr::S().CheckFirstPassed(_date) && DailyMgr::S().IsTodayChallenge();
  if (paid) {
    _info = RewardInfo(RewardType::Coins, 0, kFirstWinCoins);
    if (RewardsText) RewardsText->text = Kivra::Format("+{0}", kFirstWinCoins);
  } else {
    // Clears a reward left from an earlier opening, which would otherwise be shown again.
    _info.reset();
  }
  // Shows the balance as it was before the payment: with 350 coins, 50 of them just paid, the
  // counter starts at 300. Without a reward it shows the full balance.
  ShowCoins(UserMgr::S().Coins() - (paid ? kFirstWinCoins : 0));
  co_await PlayOpening();
}

// The screen's opening: the title settles, then the reward or Continue comes in.
Kivra::Routine DailySucceedPanel::PlayOpening() {
  // The reward, or Continue if there is none, comes in at 0.7 seconds, and clicks count from 1.2.
  co_await Kivra::Seconds(0.7f);
  ShowReward();
  co_await Kivra::Seconds(0.5f);
  OnAnimatorFinished();
}

void DailySucceedPanel::ShowReward() {
  // Without a reward Continue takes its place, so the screen can be left either way.
  Kivra::Node* shown = _info ? Rewards.Get() : (Continue ? Continue->node() : nullptr);
  if (!shown) return;
  shown->SetActive(true);
  shown->SetLocalScale({0.5f, 0.5f, 1});
  Kivra::Tween::Scale(shown, 1, 0.3f).SetEase(Kivra::Ease::OutBack);
}

// Ends the opening: Continue accepts clicks from here on.
void DailySucceedPanel::OnAnimatorFinished() {
  _animing = false;
  // Needed after a reward only; without one ShowReward has already brought Continue in.
  if (_info && Continue) {
    Continue->node()->SetActive(true);
    Continue->node()->SetLocalScale({0.5f, 0.5f, 1});
    Kivra::Tween::Scale(Continue->node(), 1, 0.3f).SetEase(Kivra::Ease::OutBack);
  }
}

void DailySucceedPanel::OnContinueClick() {
  // Ignores clicks during the opening and after the first accepted one; the flag stays set, so the
  // coins cannot fly twice.
  if (std::exchange(_animing, true)) return;
  if (_info && Rewards) {
    Rewards->SetActive(false);
    // Passes false for the notification, because the counters are told separately by the delayed
    // call below.
    if (CoinsIcon) PanelHelper::ShowGameReward(RewardType::Coins, CoinsIcon.Get(), Rewards->position(), false);
    AudioHelper::S().PlaySoundShoot("add_coins");
  }
  // Route first: the screen closes, the coins fly on the effect layer.
  EnumEventSystem::S().Send(GameEvent::DailyContinue);
  CloseSelfPanel();
  // Counters count up once the coins have landed; nothing here outlives the screen but this.
  if (_info) ZorvFramework::TweenHelper::Delay(1.5f, [] { UserMgr::S().NotifyUpdateCoins(); });
}

void DailySucceedPanel::OnSettingsClick() {
  UIMgr::S()->OpenPanel(UIDataTable::StringHash("SettingsPanel"), {3});
  EventHelper::LogEvent("Ending_Suc_Setting_Click");
}

void DailySucceedPanel::OnCoinsViewClick() { UIMgr::S()->OpenPanel(UIDataTable::StringHash("ShopPanel")); }

}  // namespace MainGame
