/*
 * Decides when the login award dialog opens by itself and keeps count of the claims. The test
 * group picks the path: group 2 opens it on the home screen, while group 3 also wants a rewarded
 * ad ready and otherwise hands over to a counter that won levels advance. Both opening methods
 * leave marks in UserData's events of the day, and the checks read those marks to avoid a second
 * popup. The place in the seven-day cycle is a count in SaveData, moved by the first claim of a
 * day and wrapped when it is next read.
 */
#include "GameScripts/Manager/DailyawardMgr.h"

#include "Engine/Core/Format.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

namespace {

using Event = UserData::DailyEvent;

int Group() { return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_DailyReward); }
int Level() {
  LevelMgr* levels = LevelMgr::S();
  return levels ? levels->Level() : SaveData::GameLevel();
}
UserData& Days() { return *UserData::S(); }
bool PoppedToday() {
  return Days().HasEventOccurredToday(Event::DailyAwardPanelPop_Home) ||
         Days().HasEventOccurredToday(Event::DailyAwardPanelPop_Success);
}
void LogPopTimes(int waited) {
  // The counter is armed at 1 before any win has been waited for, so 6 is logged as 5 waited wins.
  EventHelper::LogEvent("daily_reward_popup_times", "PopLevel", Kivra::Value(waited - 1));
}
void OpenDialog(ZorvFramework::UIAction action) {
  if (auto* ui = ZorvFramework::UIMgr::S()) ui->OpenDialogPanel<DailyawardPanel>({std::move(action), 1});
}

}  // namespace

// Level 20 itself qualifies, and groups 0 and 1 never get the award.
bool DailyawardMgr::IsDailyAwardOpen_State() { return Level() >= 20 && Group() > 1; }

// The icon stays after the first claim and goes after the second, the one made with an ad.
bool DailyawardMgr::HomeShowICon() { return IsDailyAwardOpen_State() && IsDailyAwardGetState() != 2; }

bool DailyawardMgr::CheckShowDailyAwardPanel() {
  switch (Group()) {
    case 3:
      return CheckShowDailyAwardPanelC();
    case 2:
      return CheckShowDailyAwardPanelB();
    default:
      return false;
  }
}

bool DailyawardMgr::CheckShowDailyAwardPanelB() {
  return IsDailyAwardOpen_State() && !Days().HasEventOccurredToday(Event::DailyAwardPanelPop_Home);
}

bool DailyawardMgr::CheckShowDailyAwardPanelC() {
  if (!IsDailyAwardOpen_State() || Days().HasEventOccurredToday(Event::DailyAwardPanelPop_Home)) return false;
  if (!AdsHelper::S().IsRewardReady()) {
    // With no ad ready, the home popup is given up for now and the counter armed, which lets a
    // later won level open the dialog.
    Home_SuccessCheckDailyAwardPanel();
    return false;
  }
  if (IsDailyAwardGet(true)) return false;
  LogPopTimes(Days().GetTodayEventCount(Event::DailyAwardPanelSuccessNumber));
  return true;
}

void DailyawardMgr::Home_SuccessCheckDailyAwardPanel() {
  // Arms the counter from 0 to 1 and leaves a running one alone, so returning to the home screen
  // does not add to the wait.
  if (Days().GetTodayEventCount(Event::DailyAwardPanelSuccessNumber) <= 0)
    Days().IncrementTodayEventCount(Event::DailyAwardPanelSuccessNumber);
}

Kivra::Task<> DailyawardMgr::PopDailyAwardPanel_Home(ZorvFramework::UIAction action) {
  co_await Kivra::Seconds(0.5f);
  OpenDialog(std::move(action));
  // Marked after the delay, together with the opening, so a wait that never finishes does not use
  // up the day's popup.
  Days().MarkEventAsDoneToday(Event::DailyAwardPanelPop_Home);
}

bool DailyawardMgr::IsDailyAwardPanelPop_Home() {
  if (!IsDailyAwardOpen_State()) return false;
  // Evaluated first: its counter moves even when the flag then decides.
  const bool due = SuccessCheckDailyAwardPanel();
  if (!due && !FristOpenDailyAwardPanel) return false;
  EventHelper::LogEvent("daily_reward_popup_show");
  PopDailyAwardPanel_Success([] { DailyAwardPanelEnd(); });
  // Cleared once the dialog has been requested; left set, it would open the dialog after every won
  // level.
  FristOpenDailyAwardPanel = false;
  return true;
}

bool DailyawardMgr::SuccessCheckDailyAwardPanel() {
  if (Group() != 3 || PoppedToday()) return false;
  const int n = Days().GetTodayEventCount(Event::DailyAwardPanelSuccessNumber);
  // After arming at 1, five wins without network or ad raise the counter to 6, and the sixth win
  // opens the dialog without asking for either.
  if (n >= 6) {
    LogPopTimes(n);
    return true;
  }
  // Zero means the home screen has not armed the counter today, so wins neither count nor open
  // anything.
  if (n <= 0) return false;
  if (!GameUtilities::NetAvailable() || !AdsHelper::S().IsRewardReady()) {
    Days().IncrementTodayEventCount(Event::DailyAwardPanelSuccessNumber);
    return false;
  }
  LogPopTimes(n);
  return true;
}

void DailyawardMgr::PopDailyAwardPanel_Success(ZorvFramework::UIAction action) {
  OpenDialog(std::move(action));
  Days().MarkEventAsDoneToday(Event::DailyAwardPanelPop_Success);
  // The home checks look at the home mark alone, so it is set here too; otherwise the home screen
  // could open the dialog again the same day.
  Days().MarkEventAsDoneToday(Event::DailyAwardPanelPop_Home);
}

Kivra::Task<> DailyawardMgr::DailyAwardPanelEnd() {
  co_await Kivra::Seconds(0.2f);
  // Not awaited: the result screen is requested right after the interstitial.
  AdsHelper::S().ShowInterstitial("win");
  // A daily win goes on to its own result screen.
  const bool daily = LevelCacheMgr::S().GetGameMode() == GameMode::Daily;
  PanelHelper::ShowEffectPanel(daily ? GameResult::PassedDaily : GameResult::PassedLevel);
}

int DailyawardMgr::IsDailyAwardGetState() { return Days().GetTodayEventCount(Event::GetDailyAward_Reward); }

bool DailyawardMgr::IsDailyAwardGet(bool ads) { return IsDailyAwardGetState() == (ads ? 2 : 1); }

void DailyawardMgr::IsDailyAwardGet() {
  // Tested before the mark below is set, or the cycle would never move. A second claim on the same
  // day raises only the day's counter.
  if (!Days().HasEventOccurredToday(Event::GetDailyAward_Reward))
    SaveData::SetUserGetDailyAwardCount(SaveData::UserGetDailyAwardCount() + 1);
  Days().MarkEventAsDoneToday(Event::GetDailyAward_Reward);
  Days().IncrementTodayEventCount(Event::GetDailyAward_Reward);
}

int DailyawardMgr::GetDailyAwardCount() {
  // After today's claim the count already points to the next day. With a count of 3, today is day
  // 3; the claim makes it 4, and subtracting 1 still gives 3.
  if (Days().HasEventOccurredToday(Event::GetDailyAward_Reward)) return SaveData::UserGetDailyAwardCount() - 1;
  // The cycle wraps in this read, not in the claim: claiming day 7 leaves 8, which still reads as
  // 7 that day and becomes 1 on a later day.
  if (SaveData::UserGetDailyAwardCount() > 7) SaveData::SetUserGetDailyAwardCount(1);
  return SaveData::UserGetDailyAwardCount();
}

std::vector<RewardInfo> DailyawardMgr::GetDailyAwardPool(int day) {
  using enum RewardType;
  switch (day) {
    case 1:
      return {{Coins, 0, 50}};
    case 2:
      return {{Coins, 0, 100}, {Solve, 0, 1}};
    case 3:
      return {{Coins, 0, 80}};
    case 4:
      return {{Shuffle, 0, 1}, {Undo, 0, 1}};
    case 5:
      return {{Coins, 0, 100}};
    case 6:
      return {{Shuffle, 0, 1}, {Solve, 0, 1}};
    case 7:
      return {{Coins, 0, 150}, {Shuffle, 0, 1}, {Solve, 0, 1}, {Undo, 0, 1}};
    default:
      // Days outside 1 to 7 give no rewards. The limit in GetDailyAwardCount has to match the
      // number of cases here.
      return {};
  }
}

}  // namespace MainGame
