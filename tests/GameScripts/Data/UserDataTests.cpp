/*
 * Checks the player's records under a clock and a random seed that the test controls: calendar
 * days, drawn rewards, daily rush steps, free revives and the extra slot's wait. Each test makes a
 * PlayerDevice before it touches player data, moves the clock with SetNow or Advance, and acts
 * through UserData and SaveData. Results are read back through the same classes, or straight from
 * the preferences where the stored format matters. Many answers depend on the group set in
 * ABTestMgr and on the level, which OnLevel changes.
 */
#include <gtest/gtest.h>

#include <regex>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Http.h"
#include "Host/Preferences.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;
using Event = UserData::DailyEvent;

namespace {
// Reachability on demand; nothing is ever sent.
class ScriptedNet final : public Host::IHttpClient {
 public:
  // Changed in the middle of a test to take the player offline and back.
  bool up = true;
  void Send(Host::HttpRequest, Kivra::Callback<Host::HttpResponse>) override {}
  size_t pendingCount() const override { return 0; }
  bool IsReachable() const override { return up; }
};

void OnLevel(int level) {
  // The level is stored first, so that the refresh of LevelMgr after it finds the new value.
  SaveData::SetGameLevel(level);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
}
}  // namespace

TEST(UserData, PlayedDaysCountCalendarDaysOnly) {
  PlayerDevice device;
  device.SetNow(2025, 6, 1, 9);
  // Callers just ask for one more; the setter decides whether the date allows it. The second
  // request, five hours later on the same date, is dropped and the count stays 1.
  SaveData::SetPlayedDays(SaveData::PlayedDays() + 1);
  device.Advance(3600 * 5);
  SaveData::SetPlayedDays(SaveData::PlayedDays() + 1);
  EXPECT_EQ(SaveData::PlayedDays(), 1);
  // The day is stored as its midnight, not as the 09:00 of the call. So 00:01 on the next date
  // counts as a new day, though only about ten hours have passed.
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_USER_LAST_PLAY_DATA, "", true), "2025-06-01 00:00:00");
  device.SetNow(2025, 6, 2, 0, 1);
  SaveData::SetPlayedDays(SaveData::PlayedDays() + 1);
  EXPECT_EQ(SaveData::PlayedDays(), 2);
  device.SetNow(2025, 6, 1, 8);  // the clock set back a day
  SaveData::SetPlayedDays(SaveData::PlayedDays() + 1);
  // An earlier date is not a new day either, so a clock set back adds nothing.
  EXPECT_EQ(SaveData::PlayedDays(), 2);
}

TEST(UserData, TheAvatarAndNameAreMadeOnceAndDefaultsHoldOnANewInstall) {
  PlayerDevice device(11);
  UserData* data = UserData::S();
  const int icon = data->UserIconID();
  EXPECT_GE(icon, 1);
  EXPECT_LE(icon, 12);
  // A drawn name: "Player" and 3 to 6 letters or digits, kept from then on.
  const std::string name = data->UserName();
  EXPECT_TRUE(std::regex_match(name, std::regex("Player[A-Za-z0-9]{3,6}"))) << name;
  // With another seed a second draw would be expected to differ, so equal values after the restart
  // show that icon and name were stored. The instance is asked for again and not reached through
  // the old pointer.
  device.seed = 12;
  device.Restart();
  EXPECT_EQ(UserData::S()->UserIconID(), icon);
  EXPECT_EQ(UserData::S()->UserName(), name);
  UserData::S()->SetUserName("Ada");
  EXPECT_EQ(UserData::S()->UserName(), "Ada");

  EXPECT_TRUE(SaveData::Vibration());
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Shockoff, 2);
  // No vibration setting was stored, so the default follows the test group at once, even after an
  // earlier read gave true.
  EXPECT_FALSE(SaveData::Vibration()) << "asked at every read";
  EXPECT_EQ(SaveData::UserGetDailyAwardCount(), 1);
  EXPECT_TRUE(SaveData::UserNotificationOpened());
  EXPECT_EQ(UserData::GetUserState(), -1);
}

TEST(UserData, PerDayCountersStartAgainOnANewDay) {
  PlayerDevice device;
  UserData* data = UserData::S();
  device.SetNow(2025, 6, 1, 22);
  data->IncrementTodayEventCount(Event::DailyRushOpen);
  data->IncrementTodayEventCount(Event::DailyRushOpen);
  data->MarkEventAsDoneToday(Event::ShowUpdatePanel);
  EXPECT_EQ(data->GetTodayEventCount(Event::DailyRushOpen), 2);
  // A counter is stored as date, bar and count, a done mark as the date alone. Both are valid only
  // while that date is today.
  EXPECT_EQ(Host::Preferences().GetString("DailyEvent_DailyRushOpen_Count"), "20250601|2");
  EXPECT_EQ(Host::Preferences().GetString("DailyEvent_ShowUpdatePanel"), "20250601");
  EXPECT_TRUE(data->HasEventOccurredToday(Event::ShowUpdatePanel));
  device.SetNow(2025, 6, 2, 1);
  EXPECT_EQ(data->GetTodayEventCount(Event::DailyRushOpen), 0);
  EXPECT_FALSE(data->HasEventOccurredToday(Event::ShowUpdatePanel));
  data->IncrementTodayEventCount(Event::DailyRushOpen);
  // Yesterday's 2 is not added to: the first increment of the new day starts from 0 and writes the
  // new date.
  EXPECT_EQ(Host::Preferences().GetString("DailyEvent_DailyRushOpen_Count"), "20250602|1");
  Host::Preferences().SetString("DailyEvent_DailyRushOpen_Count", "garbage");
  EXPECT_EQ(data->GetTodayEventCount(Event::DailyRushOpen), 0);
}

TEST(UserData, TheWeightedPickWalksTheEntriesInOrder) {
  PlayerDevice device;
  const Kivra::OrderedMap<std::string, int> tiers{{"High", 20}, {"Normal", 30}, {"Low", 50}};
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    // Seeded twice with the same number: once to see which draw comes, once so that the pick makes
    // that very draw.
    device.engine->random.Seed(seed);
    const int r = device.engine->random.Range(0, 100);
    device.engine->random.Seed(seed);
    // The weights add up in entry order: High takes 0 to 19, Normal 20 to 49, Low 50 to 99. A draw
    // of 20 is therefore Normal, and another order of the entries would move the limits.
    const std::string expected = r < 20 ? "High" : r < 50 ? "Normal" : "Low";
    EXPECT_EQ(UserData::RandomSelectByWeight(tiers), expected) << r;
  }
  // With a total weight of zero there is nothing to pick, and the result is empty.
  EXPECT_EQ(UserData::RandomSelectByWeight(Kivra::OrderedMap<std::string, int>{{"a", 0}}), "");
}

TEST(UserData, TheFifthLowChestInARowIsHigh) {
  // A seed whose first five tier draws are all Low.
  uint64_t seed = 1;
  for (;; ++seed) {
    Kivra::Random r;
    r.Seed(seed);
    bool allLow = true;
    // 50 and above is Low. The search works as long as a fresh generator with this seed gives the
    // same draws as the device's, and nothing else draws ahead of the chests.
    for (int i = 0; i < 5; ++i) allLow = allLow && r.Range(0, 100) >= 50;
    if (allLow) break;
  }
  PlayerDevice device(seed);
  std::string tier;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(UserData::GenerateRandomRewards(tier), "Low");
    EXPECT_EQ(SaveData::RewardLowNumber(), i);
  }
  // The seed would make this fifth draw Low too, but four Lows in a row force High and set the
  // counter back to 0.
  EXPECT_EQ(UserData::GenerateRandomRewards(tier), "High");
  EXPECT_EQ(tier, "High");
  EXPECT_EQ(SaveData::RewardLowNumber(), 0);
  EXPECT_EQ(UserData::GetRewardPool("Normal").size(), 6u);
  EXPECT_TRUE(UserData::GetRewardPool("Other").empty());
}

TEST(UserData, DailyRushStepsFollowThePassesOfTheDay) {
  PlayerDevice device;
  UserData* data = UserData::S();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassLevelBonus, 4);
  OnLevel(14);
  data->SuccessDailyHandle();
  EXPECT_EQ(data->GetDailyRushCount(), 0) << "below level 15 nothing is counted";

  OnLevel(30);
  for (int i = 0; i < 3; ++i) data->SuccessDailyHandle();
  EXPECT_EQ(data->GetDailyRushCount(), 3);
  EXPECT_TRUE(data->SuccessPopCheck());
  EXPECT_TRUE(data->HasUnclaimedReward(0, 3));
  EXPECT_FALSE(data->HasUnclaimedReward(3, 5));
  // Marks passes up to 3 as already shown in the dialog. Passes 4 and 5 reach no new step and do
  // not pop; the sixth does.
  SaveData::SetGetDailyRushShowA_count(3);  // the rush dialog opened
  data->SetRewardState(1, 1);
  for (int i = 0; i < 2; ++i) data->SuccessDailyHandle();
  EXPECT_FALSE(data->SuccessPopCheck());
  data->SuccessDailyHandle();
  EXPECT_TRUE(data->SuccessPopCheck()) << "the sixth pass reaches step 3";

  device.SetNow(2025, 6, 2);
  SaveData::SetGetDailyRushRewardState(true);
  // The first pass of a new date clears the count, the claims, the shown count and the reward
  // flag, and only then counts itself, which gives 1 and not 0.
  data->SuccessDailyHandle();
  EXPECT_EQ(data->GetDailyRushCount(), 1);
  EXPECT_EQ(data->GetRewardState(1), 0) << "yesterday's claims are cleared";
  EXPECT_EQ(SaveData::GetDailyRushShowA_count(), 0);
  EXPECT_FALSE(SaveData::GetDailyRushRewardState());

  EXPECT_EQ(data->GetDailyRushlLevelid(10), UserData::MaxDailyRushCount);
  EXPECT_EQ(data->GetDailyRushlLevelid(6), 20);
  EXPECT_TRUE(data->GetDailyRushAds(3));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassLevelBonus, 3);
  // The same step asks for an advertisement in group 4 and not in group 3; the group is read at
  // the call.
  EXPECT_FALSE(data->GetDailyRushAds(3));
  EXPECT_EQ(data->GetDailyRushCountPool(10).size(), 3u);
  EXPECT_TRUE(data->GetDailyRushCountPool(11).empty());
  EXPECT_EQ(UserData::GetMappedValue(7), 6);
}

// The daily rush's groups: P pops on the day's first pass only, N on every
// unclaimed step, A does both with the icon of P; the NoAd groups never ask
// for an advertisement.
TEST(UserData, EachDailyRushGroupPopsShowsItsIconAndAsksForAdsAsItsName) {
  const struct {
    int group;
    bool open, icon, popsOnTheSecondPass, adAtStep3;
  } cases[] = {
      {1, false, false, false, false}, {2, true, true, false, true},  {3, true, true, false, false},
      {4, true, false, true, true},    {5, true, false, true, false}, {6, true, true, true, true},
      {7, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    // A new device for every group, so passes counted for one case do not reach the next.
    PlayerDevice device;
    UserData* data = UserData::S();
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassLevelBonus, c.group);
    OnLevel(30);
    EXPECT_EQ(data->IsDailyRushOpen(), c.open);
    EXPECT_EQ(data->SuccessShowIconCheck(), c.icon);
    data->SuccessDailyHandle();
    EXPECT_EQ(data->SuccessPopCheck(), c.open) << "the day's first pass";
    data->SuccessDailyHandle();
    // The first pass is still unclaimed here: groups 4 to 7 pop again for it, groups 2 and 3 do
    // not.
    EXPECT_EQ(data->SuccessPopCheck(), c.popsOnTheSecondPass);
    if (c.open) EXPECT_EQ(data->GetDailyRushAds(3), c.adAtStep3);
  }
}

TEST(UserData, FreeRevivesWaitBetweenAndStopForTheDay) {
  PlayerDevice device;
  // The test keeps its own pointer, so it can change reachability after the client is installed.
  auto net = std::make_shared<ScriptedNet>();
  Host::Service<Host::IHttpClient>::Install(net);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Free_Revive, 3);
  OnLevel(7);
  EXPECT_FALSE(UserData::IsFailNoAdsReward());
  OnLevel(8);
  EXPECT_TRUE(UserData::IsFailNoAdsReward());
  net->up = false;
  EXPECT_FALSE(UserData::IsFailNoAdsReward());
  net->up = true;

  device.SetNow(2025, 6, 1, 9);
  UserData::SetFailNoAdsRewardState();
  device.Advance(299);
  // The wait is 300 s from the last use: refused at 299 and granted at exactly 300.
  EXPECT_FALSE(UserData::IsFailNoAdsReward());
  device.Advance(1);
  EXPECT_TRUE(UserData::IsFailNoAdsReward());
  UserData::SetFailNoAdsRewardState();
  device.Advance(3600);
  // An hour is well past the wait, so this refusal comes from the daily limit. The next date lifts
  // it.
  EXPECT_FALSE(UserData::IsFailNoAdsReward()) << "two a day in group 3";
  device.SetNow(2025, 6, 2, 9);
  EXPECT_TRUE(UserData::IsFailNoAdsReward());

  LogLines log;
  CPlayerPrefs::SetString(Constants::TEST_Free_Revive_Time, "yesterday", true);
  EXPECT_TRUE(UserData::IsFailNoAdsReward()) << "an unreadable time counts as long past";
  EXPECT_EQ(log.Count(Kivra::LogLevel::Warning, Constants::TEST_Free_Revive_Time), 1);
}

TEST(UserData, TheExtraSlotWaitsFifteenMinutes) {
  PlayerDevice device;
  UserData* data = UserData::S();
  EXPECT_FALSE(data->CheckCardsTime()) << "no stored end reads as now";
  data->AddCardsTime();
  device.Advance(15 * 60);
  // The end itself does not count as past: at exactly 900 s the answer is still false, one second
  // later it is true. The missing end above reads as now and is false by the same rule.
  EXPECT_FALSE(data->CheckCardsTime());
  device.Advance(1);
  EXPECT_TRUE(data->CheckCardsTime());

  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_SpaceRv, 2);
  data->Event_Cards_Handle("Ads_Extra_Slot_Pop_Show");
  EXPECT_EQ(data->CardsEventSlot, "7");
  EXPECT_EQ(data->CardsEventFrom, "Pop");
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_SpaceRv, 5);
  // The same event name is recorded differently by group: slot 7 from Pop in group 2, slot 8 from
  // Gamepage in group 5.
  data->Event_Cards_Handle("Ads_Extra_Slot_Pop_Show");
  EXPECT_EQ(data->CardsEventSlot, "8");
  EXPECT_EQ(data->CardsEventFrom, "Gamepage");
}

TEST(UserData, LevelTestsAndFirstFailureRules) {
  PlayerDevice device;
  EXPECT_FALSE(UserData::CheckLevelTest(99));
  EXPECT_FALSE(UserData::CheckLevelTest(201));
  EXPECT_EQ(ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_New_Level101_200), 0);
  // Called for its side effect: a level inside the tested range draws a group, while 99 and 201
  // above left it at 0.
  UserData::CheckLevelTest(150);
  EXPECT_GT(ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_New_Level101_200), 0);

  EXPECT_TRUE(UserData::GetTEST_First_FailState()) << "without the tests";
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_First_Fail_V2, 2);
  EXPECT_FALSE(UserData::GetTEST_First_FailState()) << "no pass yet today";
  UserData::SuccessTEST_First_Fail();
  EXPECT_TRUE(UserData::GetTEST_First_FailState());
  // This second test outranks the first: the answer is false although today's pass is recorded.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Int_Bef_Revive_Two, 2);
  EXPECT_FALSE(UserData::GetTEST_First_FailState());
}
