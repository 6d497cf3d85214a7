// The daily-challenge calendar and the seven-day login award, on one device
// with a pinned clock (local time is UTC).
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/DateTime.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/KilledRun.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using Kivra::DateTime;
using TestSupport::KilledRun;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {

// Saves the level first and then has LevelMgr take it up. The order matters, since UpdateGameLevel
// is given only the mode and not the level.
void OnLevel(int level) {
  SaveData::SetGameLevel(level);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
}

// Selects a date and records one pass of it, as a won daily level does.
void Pass(int year, int month, int day) {
  // UpdateDailyPassed takes no date and records the selected one, so the selection has to come
  // first. The middle call drops the mark of a started board, which would otherwise decide where
  // the calendar opens.
  DailyMgr& daily = DailyMgr::S();
  daily.UpdateDailyLevel(DateTime(year, month, day));
  daily.CleanLastDailyDate();
  daily.UpdateDailyPassed();
}

}  // namespace

TEST(DailyCalendar, TodayStaysInsideTheWindowAndTheModeOpensFromItsFirstDay) {
  PlayerDevice device;
  LogLines log;  // the daily level files are not packed here
  OnLevel(51);
  // Groups 2 and 3 are used for the calendar in these tests; group 1, set further down, closes the
  // mode.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Challenge, 2);

  device.SetNow(2025, 5, 20);
  // Today is clamped to the window from 1 June to 30 September, but the opening check goes by the
  // real clock. Asked of the clamped date, 20 May would wrongly count as open.
  EXPECT_EQ(DailyMgr::Today(), DateTime(2025, 6, 1));
  EXPECT_FALSE(DailyMgr::S().CheckHasDailyMode()) << "not before 2025-06-01, whatever today is clamped to";

  device.SetNow(2025, 10, 15);
  EXPECT_EQ(DailyMgr::Today(), DateTime(2025, 9, 30));
  EXPECT_TRUE(DailyMgr::S().CheckHasDailyMode());
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 9, 30));
  // On 15 October the clamped today is 30 September, so that date still counts as today's
  // challenge.
  EXPECT_TRUE(DailyMgr::S().IsTodayChallenge());

  OnLevel(50);
  EXPECT_FALSE(DailyMgr::S().CheckHasDailyMode()) << "from level 51";
  OnLevel(51);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Challenge, 1);
  EXPECT_FALSE(DailyMgr::S().CheckHasDailyMode());

  // Month and day are not padded with zeros. The same form names trophies and stored dates, so a
  // padded key would match none of them.
  EXPECT_EQ(DailyMgr::FormatDateKey(DateTime(2025, 6, 1)), "2025_6_1");
  EXPECT_EQ(DailyMgr::FormatMonthKey(DateTime(2025, 6, 1)), "2025_6");
  // Months outside 1 to 12 give an empty string.
  EXPECT_EQ(DailyMgr::FormatMonthSortStr(13), "");
  EXPECT_EQ(DailyMgr::FormatMonthSortStr(0), "");
}

TEST(DailyCalendar, TheLevelListIsBuiltOnceAndReadByDayFromTheFirstDate) {
  PlayerDevice device;
  LogLines log;
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Challenge, 2);
  // The first question builds the list for the group set at that moment, so the group must be set
  // before it.
  const int first = DailyMgr::S().GetDailyLevel(DateTime(2025, 6, 1));
  const int last = DailyMgr::S().GetDailyLevel(DateTime(2025, 9, 30));

  std::set<int> seen;
  for (DateTime d(2025, 6, 1); d <= DateTime(2025, 9, 30); d = d.AddDays(1)) {
    const int level = DailyMgr::S().GetDailyLevel(d);
    EXPECT_GE(level, 101);
    EXPECT_LE(level, 600);
    seen.insert(level);
  }
  // June to September have 30 + 31 + 31 + 30 = 122 days, and a set of that size means that no two
  // days share a level.
  EXPECT_EQ(seen.size(), 122u) << "122 days of the window, no repeat";

  // Another group later reads the list already built.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Challenge, 3);
  // The restart drops what is held in memory, so equal answers afterwards must come from the
  // stored list, even though the group is now 3.
  device.Restart();
  EXPECT_EQ(DailyMgr::S().GetDailyLevel(DateTime(2025, 6, 1)), first);
  EXPECT_EQ(DailyMgr::S().GetDailyLevel(DateTime(2025, 9, 30)), last);
}

TEST(DailyCalendar, TheHardListWrapsAfter132Days) {
  PlayerDevice device;
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Challenge, 3);
  DailyMgr& daily = DailyMgr::S();
  const int first = daily.GetDailyLevel(DateTime(2025, 6, 1));
  // 132 days after 1 June is 11 October, outside the window, so the lookup itself does not clamp
  // the date. Day index 132 wraps to 0, the entry of 1 June.
  EXPECT_EQ(daily.GetDailyLevel(DateTime(2025, 6, 1).AddDays(132)), first);
  EXPECT_NE(daily.GetDailyLevel(DateTime(2025, 6, 2)), first);
}

TEST(DailyCalendar, PassesMarkDaysAndTheLastDayOfAMonthEarnsItsTrophyOnce) {
  PlayerDevice device;
  LogLines log;
  // The clock stands in August, so the passes of July below are all for earlier dates and never
  // for today.
  device.SetNow(2025, 8, 10);
  DailyMgr& daily = DailyMgr::S();
  for (int day = 1; day <= 30; ++day) Pass(2025, 7, day);
  EXPECT_TRUE(daily.GetAllTrophies().empty()) << "July has 31 days";

  Pass(2025, 7, 31);
  EXPECT_EQ(daily.GetAllTrophies(), std::vector<std::string>{"2025_7"});
  EXPECT_EQ(daily.GetUnclaimedTrophies(), std::vector<std::string>{"2025_7"});
  // True while the date has exactly one pass. The second pass below turns it false, whereas
  // CheckDailyPassed stays true from the first pass on.
  EXPECT_TRUE(daily.CheckFirstPassed(DateTime(2025, 7, 31)));

  Pass(2025, 7, 31);
  EXPECT_FALSE(daily.CheckFirstPassed(DateTime(2025, 7, 31)));
  EXPECT_TRUE(daily.CheckDailyPassed(DateTime(2025, 7, 31)));
  EXPECT_EQ(daily.GetAllTrophies().size(), 1u);
  EXPECT_EQ(daily.GetUnclaimedTrophies().size(), 1u) << "a second pass awards nothing more";

  daily.RemoveUnclaimedTrophy("2025_7");
  // Removing a trophy that is no longer in the unclaimed list changes nothing.
  daily.RemoveUnclaimedTrophy("2025_7");
  EXPECT_TRUE(daily.GetUnclaimedTrophies().empty());
  // Claiming empties only the unclaimed list; the trophy itself stays. The question goes by month,
  // so any day of July answers for 2025_7.
  EXPECT_TRUE(daily.CheckHasTrophy(DateTime(2025, 7, 4)));
  EXPECT_FALSE(daily.CheckDailyPassed(DateTime(2025, 8, 1))) << "passes are kept by date, not by month";

  device.Restart();
  EXPECT_TRUE(DailyMgr::S().CheckDailyPassed(DateTime(2025, 7, 31)));
  EXPECT_TRUE(DailyMgr::S().CheckHasTrophy(DateTime(2025, 7, 1)));
}

TEST(DailyCalendar, TodaysFirstWinPaysItsCoinsOnceWithThePass) {
  PlayerDevice device;
  LogLines log;
  device.SetNow(2025, 7, 14, 20);
  const int before = UserMgr::S().Coins();
  Pass(2025, 7, 13);
  // FirstWinPaid speaks of the latest pass, not of the day as a whole: it is false here and again
  // after the replay of the 14th.
  EXPECT_FALSE(DailyMgr::S().FirstWinPaid()) << "an earlier date pays nothing";
  EXPECT_EQ(UserMgr::S().Coins(), before);

  // Killed right after the frame of the pass: the pass and its coins are on disk together.
  KilledRun(device, [&] {
    Pass(2025, 7, 14);
    // This step ends the frame and so lets the pass and the coins reach the disk. The second
    // killed run below leaves it out and loses its pass.
    device.Step();
  });
  EXPECT_EQ(UserMgr::S().Coins(), before + DailyMgr::kFirstWinCoins);
  EXPECT_TRUE(DailyMgr::S().CheckFirstPassed(DateTime(2025, 7, 14)));

  // Killed within the frame of the pass: neither reached the disk, so the next win pays.
  KilledRun(device, [&] { Pass(2025, 7, 15); });
  EXPECT_FALSE(DailyMgr::S().CheckDailyPassed(DateTime(2025, 7, 15)));

  // The 14th already has its pass on disk from the first killed run, so this is a replay and the
  // coins stay at one payment.
  Pass(2025, 7, 14);
  EXPECT_FALSE(DailyMgr::S().FirstWinPaid());
  EXPECT_EQ(UserMgr::S().Coins(), before + DailyMgr::kFirstWinCoins) << "a replay of today pays nothing";
}

TEST(DailyCalendar, AStartedBoardIsContinuedTheSameDayOnly) {
  PlayerDevice device;
  LogLines log;
  // Ten minutes before midnight, so that the 20 minutes added below lead to 00:10 on the 21st.
  device.SetNow(2025, 8, 20, 23, 50);
  DailyMgr& daily = DailyMgr::S();
  daily.UpdateDailyLevel(DateTime(2025, 8, 12));
  // Stamps the selected date together with the current day. CheckHasDailyCache wants both to
  // match: the date asked for, and a stamp made today.
  daily.UpdateLastDailyDate();
  EXPECT_TRUE(daily.CheckHasDailyCache(DateTime(2025, 8, 12)));
  EXPECT_FALSE(daily.CheckHasDailyCache(DateTime(2025, 8, 13)));
  daily.UpdateDailyLevel(DateTime(2025, 8, 20));
  EXPECT_EQ(daily.GetLastDailyTime(), DateTime(2025, 8, 12)) << "the calendar opens on the board started today";

  device.Advance(20 * 60);  // past midnight
  EXPECT_FALSE(daily.CheckHasDailyCache(DateTime(2025, 8, 12)));
  // With the stamp out of date the calendar falls back to its search for an unpassed day, and the
  // new today, the 21st, is the first it meets.
  EXPECT_EQ(daily.GetLastDailyTime(), DateTime(2025, 8, 21));

  // Turning the clock back makes the stamp of the 20th current again, so the refusal that follows
  // can only come from the cleaning.
  device.SetNow(2025, 8, 20, 23, 50);
  daily.CleanLastDailyDate();
  EXPECT_FALSE(daily.CheckHasDailyCache(DateTime(2025, 8, 12)));

  // A stamp that does not parse never matches.
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_DAILY_TIME, "yesterday", true);
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_DAILY_UPDATE_TIME, "today", true);
  EXPECT_FALSE(daily.CheckHasDailyCache(DateTime(2025, 8, 20)));
}

TEST(DailyCalendar, ANewDayMovesAStaleTodayOnAfterAFailure) {
  PlayerDevice device;
  LogLines log;
  device.SetNow(2025, 6, 30, 23, 59);
  DailyMgr& daily = DailyMgr::S();
  daily.UpdateDailyLevel(DailyMgr::Today());
  EXPECT_FALSE(daily.CheckAndUpdateDaily());
  device.Advance(120);  // 1 July, across the month's end
  // The selected date was today and the clock has moved to 00:01 on 1 July, so the selection moves
  // with it. The second call finds it up to date and answers false.
  EXPECT_TRUE(daily.CheckAndUpdateDaily());
  EXPECT_EQ(daily.Date(), DateTime(2025, 7, 1));
  EXPECT_EQ(daily.Info().date, "2025_7_1");
  EXPECT_FALSE(daily.CheckAndUpdateDaily());

  // The 12th is a past day the player chose. It stays selected although the date changes again.
  daily.UpdateDailyLevel(DateTime(2025, 6, 12));
  device.Advance(24 * 3600);
  EXPECT_FALSE(daily.CheckAndUpdateDaily()) << "only a selected today moves";
}

TEST(DailyCalendar, TheCalendarOpensOnTheFirstUnpassedDayWalkingBack) {
  PlayerDevice device;
  LogLines log;
  device.SetNow(2025, 7, 10);
  DailyMgr& daily = DailyMgr::S();
  for (int day = 8; day <= 10; ++day) Pass(2025, 7, day);
  daily.UpdateDailyLevel(DateTime(2025, 7, 10));
  // The walk starts at today, the 10th, passes over the 10th, 9th and 8th, and stops at the 7th.
  EXPECT_EQ(daily.GetLastDailyTime(), DateTime(2025, 7, 7));

  // In an earlier month the walk starts at its last day.
  Pass(2025, 6, 30);
  daily.UpdateDailyLevel(DateTime(2025, 6, 3));
  EXPECT_EQ(daily.GetLastDailyTime(), DateTime(2025, 6, 29));

  // A June with every day from the 2nd passed never tests the 1st.
  for (int day = 2; day <= 29; ++day) Pass(2025, 6, day);
  daily.UpdateDailyLevel(DateTime(2025, 6, 3));
  EXPECT_EQ(daily.GetLastDailyTime(), DateTime(2025, 6, 3));
}

TEST(DailyCalendar, AnUnreadableRecordStartsEmptyAndSaysSo) {
  PlayerDevice device;
  // Both values are stored as proper ciphers, so they decrypt and the failure lies in reading the
  // text.
  CPlayerPrefs::SetString(Constants::KEY_USER_DAILY_STATE, "{not json", true);
  CPlayerPrefs::SetString(Constants::KEY_USER_TROPHIES, "[", true);
  // Makes DailyMgr read its records again; otherwise it could answer from what it already holds.
  device.Restart();
  LogLines log;
  EXPECT_FALSE(DailyMgr::S().CheckDailyPassed(DateTime(2025, 6, 1)));
  EXPECT_TRUE(DailyMgr::S().GetAllTrophies().empty());
  EXPECT_GE(log.Count(Kivra::LogLevel::Error, "user_daily_state"), 1);
}

// ---- login award ---------------------------------------------------------------------------

namespace {
// Sums the coins a player would get over many claims. The pool is read before IsDailyAwardGet,
// which despite its name records a claim: two calls take the day's state from 0 to 2. The argument
// only marks the kind of claim at the call, and both kinds count the same coins.
struct Claims {
  int coins = 0;
  void Claim(bool ads) {
    const int day = DailyawardMgr::GetDailyAwardCount();
    for (const auto& r : DailyawardMgr::GetDailyAwardPool(day))
      if (r.type == RewardType::Coins) coins += r.count;
    (void)ads;
    DailyawardMgr::IsDailyAwardGet();
  }
};
}  // namespace

TEST(LoginAward, SevenClaimingDaysRunTheCycleAndMissedDaysDoNotBreakIt) {
  PlayerDevice device;
  OnLevel(20);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_DailyReward, 2);
  ASSERT_TRUE(DailyawardMgr::IsDailyAwardOpen_State());
  Claims claims;
  std::vector<int> shown;
  for (int day = 0; day < 8; ++day) {
    // Two days missed after the third, across June's end.
    device.nowMs = DateTime(2025, 6, 28, 12, 0, 0, 0, Kivra::DateTimeKind::Utc)
                       .AddDays(day + (day >= 3 ? 2 : 0))
                       .ToUnixMilliseconds();
    shown.push_back(DailyawardMgr::GetDailyAwardCount());
    EXPECT_EQ(DailyawardMgr::IsDailyAwardGetState(), 0);
    EXPECT_TRUE(DailyawardMgr::HomeShowICon());
    claims.Claim(false);
    EXPECT_EQ(DailyawardMgr::GetDailyAwardCount(), shown.back()) << "the day just claimed stays shown";
    EXPECT_TRUE(DailyawardMgr::HomeShowICon());
    claims.Claim(true);
    EXPECT_EQ(DailyawardMgr::IsDailyAwardGetState(), 2);
    EXPECT_FALSE(DailyawardMgr::HomeShowICon()) << "both claims done";
    device.Restart();
  }
  // The cycle counts days with a claim and not calendar days, so the two missed days leave no gap,
  // and the eighth claiming day starts again at 1.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
  // Each day is claimed twice, hence the factor 2: 530 coins over the eight days make 1060.
  EXPECT_EQ(claims.coins, 2 * (50 + 100 + 80 + 100 + 150 + 50));
  // The saved counter already points to the next day of the cycle, 2, while the day just claimed
  // was still shown as 1.
  EXPECT_EQ(SaveData::UserGetDailyAwardCount(), 2);
}

TEST(LoginAward, DayRewardsAndWhoGetsTheFeature) {
  PlayerDevice device;
  EXPECT_EQ(DailyawardMgr::GetDailyAwardPool(7).size(), 4u);
  EXPECT_EQ(DailyawardMgr::GetDailyAwardPool(2),
            (std::vector<RewardInfo>{{RewardType::Coins, 0, 100}, {RewardType::Solve, 0, 1}}));
  // Only days 1 to 7 have rewards; past the cycle the pool is empty.
  EXPECT_TRUE(DailyawardMgr::GetDailyAwardPool(8).empty());

  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_DailyReward, 2);
  OnLevel(19);
  // Set on purpose to show that the level check comes first and that this flag cannot get round
  // it.
  DailyawardMgr::FristOpenDailyAwardPanel = true;
  EXPECT_FALSE(DailyawardMgr::HomeShowICon());
  EXPECT_FALSE(DailyawardMgr::CheckShowDailyAwardPanel());
  EXPECT_FALSE(DailyawardMgr::IsDailyAwardPanelPop_Home()) << "below level 20 even the first-draw flag opens nothing";

  OnLevel(20);
  EXPECT_TRUE(DailyawardMgr::CheckShowDailyAwardPanel()) << "group 2 pops once a day on the home screen";
  // The check alone does not use up the day's turn. The mark does, and it holds only until the
  // date changes.
  UserData::S()->MarkEventAsDoneToday(UserData::DailyEvent::DailyAwardPanelPop_Home);
  EXPECT_FALSE(DailyawardMgr::CheckShowDailyAwardPanel());
  device.SetNow(2025, 6, 2);
  EXPECT_TRUE(DailyawardMgr::CheckShowDailyAwardPanel());
}

TEST(LoginAward, GroupThreeWaitsForAnAdvertisementOverWonLevels) {
  PlayerDevice device;
  OnLevel(25);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_DailyReward, 3);
  // No advertisement is ready on this device.
  EXPECT_FALSE(DailyawardMgr::CheckShowDailyAwardPanel());
  using E = UserData::DailyEvent;
  // The refused check above has itself counted one wait, which is why the loop begins at 2.
  EXPECT_EQ(UserData::S()->GetTodayEventCount(E::DailyAwardPanelSuccessNumber), 1);
  for (int won = 2; won <= 5; ++won) {
    EXPECT_FALSE(DailyawardMgr::SuccessCheckDailyAwardPanel());
    EXPECT_EQ(UserData::S()->GetTodayEventCount(E::DailyAwardPanelSuccessNumber), won);
  }
  // The sixth refusal, counting the one from CheckShowDailyAwardPanel. The call after it answers
  // true although no advertisement is ready.
  EXPECT_FALSE(DailyawardMgr::SuccessCheckDailyAwardPanel());
  EXPECT_TRUE(DailyawardMgr::SuccessCheckDailyAwardPanel()) << "the sixth wait pops without an advertisement";
  UserData::S()->MarkEventAsDoneToday(E::DailyAwardPanelPop_Success);
  EXPECT_FALSE(DailyawardMgr::SuccessCheckDailyAwardPanel()) << "once a day";
}
