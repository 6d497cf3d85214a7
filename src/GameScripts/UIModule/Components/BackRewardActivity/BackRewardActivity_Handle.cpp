/*
 * Decides at start-up whether a returning player is due a reward, and pays it out. Initialize
 * loads the stored record, compares the days away with a threshold that rises with each showing,
 * plans the next reminder and opens the dialog. GetReward then pays coins and props, refills the
 * ad passes and closes the record. Data holds the record in memory between these calls, and
 * changes are written back through Store.
 */
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/UIPanels/Dialog/BackRewardPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(BackRewardActivity_Handle)

namespace {
constexpr const char* kSource = "backreward";

// Hours until the reminder, matching DaysNeeded times 24. showCount is the count before this
// showing: at 0 a start without the dialog gives 72 (3 days), while one that shows it gives 168,
// the 7 days that count 1 will need.
int32_t ReminderHours(int32_t showCount, bool shown) {
  if (showCount <= 0) return shown ? 168 : 72;
  if (showCount == 1) return shown ? 336 : 168;
  return 336;
}
}  // namespace

Kivra::DateTime BackRewardActivity_Data::Read(const std::string& text) {
  return Kivra::DateTime::ParseIso8601(text).value_or(Kivra::DateTime::MinValue());
}

// The minimum date is written plainly, without a time zone kind. Other dates are tagged as local
// from their raw ticks, so the clock reading is not shifted.
std::string BackRewardActivity_Data::Write(Kivra::DateTime date) {
  if (date == Kivra::DateTime::MinValue()) return date.ToString("s");
  return Kivra::DateTime(date.ticks(), Kivra::DateTimeKind::Local).ToIso8601();
}

int32_t BackRewardActivity_Handle::DaysNeeded(int32_t showCount) {
  return showCount <= 0 ? 3 : showCount == 1 ? 7 : 14;
}

std::optional<BackRewardActivity_Data> BackRewardActivity_Handle::Load() {
  // An unreadable record is logged by the reader and counts as none.
  auto data = CPlayerPrefs::GetRecord<BackRewardActivity_Data>(Constants::BackRewardActivity_Data);
  // Checked here because Read turns unreadable text into the minimum date, which would look like a
  // huge absence and bring up the dialog at once.
  if (data && !Kivra::DateTime::ParseIso8601(data->lastLoginTime)) {
    CPlayerPrefs::ReportBadValue(Constants::BackRewardActivity_Data, "has no readable date");
    return std::nullopt;
  }
  return data;
}

void BackRewardActivity_Handle::Store(const BackRewardActivity_Data& data) {
  CPlayerPrefs::SetRecord(Constants::BackRewardActivity_Data, data);
}

bool BackRewardActivity_Handle::Initialize() {
  const int group = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_BackReward);
  if (group != 2 && group != 3) return false;
  LevelMgr* levels = LevelMgr::S();
  if (!levels || levels->Level() <= unlockLevel) return false;

  const Kivra::DateTime today = Kivra::DateTime::Today();
  Data = Load();
  // A first start only records today and plans the 72-hour reminder; there is no earlier login to
  // measure an absence from.
  if (!Data) {
    BackRewardActivity_Data fresh;
    fresh.SetLastLogin(today);
    fresh.SetLastOpen(Kivra::DateTime::MinValue());
    Data = fresh;
    Store(fresh);
    NotificationNewMgr::UpdateActiveReturnRewardHour(ReminderHours(0, false));
    return false;
  }

  BackRewardActivity_Data& data = *Data;
  // Calendar days, not full 24-hour spans: a login late on the 1st and a start early on the 4th
  // make 3. A clock set back gives a negative number, which counts as not due.
  const int32_t days = (today - data.LastLogin().Date()).Days();
  // Copied before showCount goes up, since ReminderHours expects the old count.
  const int32_t count = data.showCount;
  const bool shown = days >= DaysNeeded(count);
  if (shown) {
    data.CurrentState = 0;
    data.showCount += 1;
    data.SetLastOpen(today);
  } else {
    // Only a start without the dialog moves the last login here; after a showing, GetReward does
    // it.
    data.SetLastLogin(today);
  }
  NotificationNewMgr::UpdateActiveReturnRewardHour(ReminderHours(count, shown));
  Store(data);
  if (!shown) return false;

  if (ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S())
    ui->OpenDialogPanel<BackRewardPanel>(ZorvFramework::UIArgs{std::any(), int32_t(1)});
  const int64_t minutes = int64_t((Kivra::DateTime::Now() - data.LastOpen()).TotalMinutes());
  EventHelper::LogEvent("start_app_gap", "time", Kivra::Value(minutes));
  return true;
}

void BackRewardActivity_Handle::GetReward() {
  UserMgr& wallet = UserMgr::S();
  wallet.AddCoins(rewardCoins, kSource, true);
  wallet.AddProp(RewardType::Undo, rewardProps, kSource);
  wallet.AddProp(RewardType::Shuffle, rewardProps, kSource);
  wallet.AddProp(RewardType::Solve, rewardProps, kSource);
  // Data is empty when Initialize stopped early, so the stored record is tried next and a blank
  // one last.
  BackRewardActivity_Data data = Data ? *Data : Load().value_or(BackRewardActivity_Data{});
  data.CurrentState = 1;
  data.SetLastLogin(Kivra::DateTime::Today());
  AddPassAdCount();
  Data = data;
  Store(data);
}

void BackRewardActivity_Handle::AddPassAdCount() {
  // Sets the passes to the full amount and does not add, so passes left from an earlier reward are
  // not carried over.
  CPlayerPrefs::SetInt(Constants::BackRewardActivity_PassAd, activityPassAd, true);
}

bool BackRewardActivity_Handle::UsePassAd() {
  const int32_t passes = CPlayerPrefs::GetInt(Constants::BackRewardActivity_PassAd, 0, true);
  if (passes <= 0) return false;
  CPlayerPrefs::SetInt(Constants::BackRewardActivity_PassAd, passes - 1, true);
  return true;
}

// Answers whether a pass remains, not how many, and uses none up; UsePassAd does that.
bool BackRewardActivity_Handle::GetPassCount() {
  return CPlayerPrefs::GetInt(Constants::BackRewardActivity_PassAd, 0, true) > 0;
}

bool BackRewardActivity_Handle::CheckInterval() {
  if (!Data) return true;
  return (Kivra::DateTime::Now() - Data->LastLogin()).Days() > 86399;
}

}  // namespace MainGame
