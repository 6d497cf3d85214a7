/*
 * Decides what the player is offered from the experiment groups, the level reached and stored
 * counters. Daily counts are saved together with their date, so they lapse without a reset when
 * the day changes; the daily rush also keeps claim marks, which CheckUserSuccess removes when the
 * day's count reads 0. SuccessDailyHandle feeds the rush: it runs the experiment hooks, then
 * counts the passed level, and the popup and reward checks read that count.
 */
#include "GameScripts/UserData.h"

#include <charconv>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Format.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "Host/Preferences.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/KeyValueStore/MMKV.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(UserData)

using Tarvo::MMKV::MMKV;

namespace {
constexpr const char* kIconKey = "UserIconID_Kay";
constexpr const char* kNameKey = "UserNameID_Kay";
constexpr const char* kRushClaimPrefix = "GetDailyRushShowA_count_";

std::string Today() { return Kivra::DateTime::Now().ToString("yyyyMMdd"); }

int Group(const char* test) { return ABTestMgr::S().GetABTestGroup(test); }
bool On(const char* test) { return ABTestMgr::S().GetABTestGroupBool(test); }
// Falls back to the saved level while there is no LevelMgr.
int Level() {
  LevelMgr* levels = LevelMgr::S();
  return levels ? levels->Level() : SaveData::GameLevel();
}

// "yyyyMMdd|count"; anything else reads as no count for today.
int CountOf(const std::string& text, const std::string& today) {
  auto bar = text.find('|');
  // The whole part before the bar must equal today, so a record from another day counts as 0.
  if (bar == std::string::npos || text.compare(0, bar, today) != 0) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(text.data() + bar + 1, text.data() + text.size(), n);
  // The number must reach the end of the text: "3" gives 3, while "3x" or nothing after the bar
  // gives 0.
  return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}

// The least time between two free revives and how many one day allows; group 4, for example, gets
// 180 seconds and 3 a day.
struct FreeRevive {
  double waitSeconds;
  int perDay;
};
std::optional<FreeRevive> FreeReviveLimits(int group) {
  switch (group) {
    case 2:
      return FreeRevive{300, 3};
    case 3:
      return FreeRevive{300, 2};
    case 4:
      return FreeRevive{180, 3};
    case 5:
      return FreeRevive{180, 2};
    default:
      return std::nullopt;
  }
}
}  // namespace

// ---- profile -------------------------------------------------------------------

int32_t UserData::UserIconID() {
  if (MMKV::HasKey(kIconKey)) return CPlayerPrefs::GetInt(kIconKey, 1, true);
  // The upper bound is excluded, so this draws 1 to 12. It is stored at once so that later reads
  // return the same icon.
  const int32_t id = Kivra::Random::Current().Range(1, 13);
  SetUserIconID(id);
  return id;
}

void UserData::SetUserIconID(int32_t id) { CPlayerPrefs::SetInt(kIconKey, id, true); }

std::string UserData::UserName() {
  // A generated name is stored before it is read back, so it stays the same from then on; the
  // literal below serves only if the read yields nothing.
  if (!MMKV::HasKey(kNameKey)) SetUserName(CakeChallenge_Handle::GenerateRandomUsername());
  return CPlayerPrefs::GetString(kNameKey, "Playerd4a8b8", true).value_or("Playerd4a8b8");
}

void UserData::SetUserName(std::string_view name) { CPlayerPrefs::SetString(kNameKey, name, true); }

// ---- per-day records -----------------------------------------------------------

std::string UserData::GetKey(DailyEvent evt) { return Kivra::Format("DailyEvent_{0}", Kivra::EnumName(evt)); }
// Separate from GetKey's key, so an event can hold both a stamp and a counter. Both contain the
// enumerator's name, so renaming one orphans its stored records.
std::string UserData::GetDateKey(DailyEvent evt) { return Kivra::Format("DailyEvent_{0}_Count", Kivra::EnumName(evt)); }

bool UserData::HasEventOccurredToday(DailyEvent evt) { return Host::Preferences().GetString(GetKey(evt)) == Today(); }

void UserData::MarkEventAsDoneToday(DailyEvent evt) {
  Host::Preferences().SetString(GetKey(evt), Today());
  Host::Preferences().Save();
}

int UserData::GetTodayEventCount(DailyEvent evt) {
  return CountOf(Host::Preferences().GetString(GetDateKey(evt)), Today());
}

void UserData::IncrementTodayEventCount(DailyEvent evt) {
  // Taken once, so the comparison and the new record use the same day even if midnight passes in
  // between. The first call on a new day writes a count of 1.
  const std::string today = Today();
  const int count = CountOf(Host::Preferences().GetString(GetDateKey(evt)), today) + 1;
  Host::Preferences().SetString(GetDateKey(evt), Kivra::Format("{0}|{1}", today, count));
  Host::Preferences().Save();
}

// ---- difficulty tables -----------------------------------------------------------

int UserData::GetUserState() {
  UserData* self = S();
  if (!self) return Constants::LevelDifficultyNormal;
  auto it = self->levelDict.find(UserId);
  return it == self->levelDict.end() ? Constants::LevelDifficultyNormal : it->second;
}

bool UserData::LevelCheck() {
  // Group 1 of this test switches replacement off whatever the other test says. Otherwise group 2
  // of the other test, or a group above 1 here, switches it on.
  const int friendly1 = Group(ABTestMgr::TEST_Oldfriendly1);
  if (friendly1 == 1) return false;
  if (Group(ABTestMgr::TEST_Oldfriendly) == 2) return true;
  return friendly1 > 1;
}

// Looks up the table without asking the experiments, unlike the overload below.
int UserData::LevelCheck(int levelID) {
  auto it = LevelReplacement.find(levelID);
  return it == LevelReplacement.end() ? levelID : it->second;
}

int UserData::LevelCheck(int levelID, bool& isReplace) {
  isReplace = false;
  const int friendly1 = Group(ABTestMgr::TEST_Oldfriendly1);
  if (friendly1 == 1) return levelID;
  // The same rule as LevelCheck() in negated form; the two must change together.
  if (Group(ABTestMgr::TEST_Oldfriendly) != 2 && friendly1 < 2) return levelID;
  auto it = LevelReplacement.find(levelID);
  if (it == LevelReplacement.end()) return levelID;
  isReplace = true;
  return it->second;
}

// ---- daily rush --------------------------------------------------------------------

const std::vector<int32_t>& UserData::RushLevels() {
  // Filled at the first call with the running totals of levels needed for each step: 1, 3, 6, 10,
  // 15, 20, 26, 33, 41, 50. Steps 5 and 6 both add 5, because the increment drops back by one
  // after step 5.
  if (GetDailyRushlLevel.empty()) {
    int total = 0;
    for (int i = 1; i <= 10; ++i) {
      total += i > 5 ? i - 1 : i;
      GetDailyRushlLevel.push_back(total);
    }
  }
  return GetDailyRushlLevel;
}

bool UserData::IsDailyRushOpen() { return On(ABTestMgr::TEST_PassLevelBonus) && Level() > 14; }

bool UserData::SuccessShowIconCheck() {
  const int g = Group(ABTestMgr::TEST_PassLevelBonus);
  return IsDailyRushOpen() && (g == 2 || g == 3 || g == 6 || g == 7);
}

bool UserData::SuccessPopCheck() {
  if (!IsDailyRushOpen()) return false;
  const int g = Group(ABTestMgr::TEST_PassLevelBonus);
  // Groups 2 and 3 get the popup at the day's first counted pass, groups 4 to 7 whenever a reached
  // step is unclaimed.
  if (g == 2 || g == 3) return GetDailyRushCount() == 1;
  if (g >= 4 && g <= 7) return DailyRushReward();
  return false;
}

// Not a plain getter: when today's count is 0 it also clears the claims of the previous rush
// through CheckUserSuccess.
int UserData::GetDailyRushCount() {
  DailyRushCount = GetTodayEventCount(DailyEvent::DailyRushOpen);
  CheckUserSuccess(DailyRushCount);
  return DailyRushCount;
}

void UserData::CheckUserSuccess(int number) {
  if (number != 0) return;
  SaveData::SetGetDailyRushShowA_count(0);
  for (int i = 1; i <= 10; ++i) MMKV::RemoveKey(kRushClaimPrefix + std::to_string(i));
  if (SaveData::GetDailyRushRewardState()) {
    EventHelper::LogEvent("DailyRush_No_claim");
    SaveData::SetGetDailyRushRewardState(false);
  }
}

bool UserData::DailyRushReward() {
  // The arguments may be evaluated in either order. The claimed count is reset only when today's
  // count is 0, and then no step is reached anyway.
  return HasUnclaimedReward(SaveData::GetDailyRushShowA_count(), GetDailyRushCount());
}

// Both arguments are counts of levels, not step numbers. With 3 claimed, 5 reached gives false,
// since the next threshold is 6; 6 reached gives true.
bool UserData::HasUnclaimedReward(int claimedLevel, int reachedLevel) {
  for (int t : RushLevels())
    if (claimedLevel < t && t <= reachedLevel) return true;
  return false;
}

void UserData::AddDailyRushShowA_count() {
  // Called for its reset, which must run while the count still reads 0. After the increment it
  // would read 1, and the old claim marks would carry over into the new day.
  GetDailyRushCount();
  IncrementTodayEventCount(DailyEvent::DailyRushOpen);
}

int UserData::GetDailyRushShowA_count() { return SaveData::GetDailyRushShowA_count(); }

// Turns a step into the number of levels it needs: step 4 gives 10, steps beyond 10 give 50 like
// the last, and 0 or less gives 0.
int UserData::GetDailyRushlLevelid(int SuccessNumber) {
  if (SuccessNumber <= 0) return 0;
  const auto& levels = RushLevels();
  return levels[size_t(std::min(SuccessNumber, int(levels.size())) - 1)];
}

int UserData::GetRewardState(int index) {
  // CheckUserSuccess removes these keys for indexes 1 to 10, so a state lasts until the next rush
  // begins.
  return CPlayerPrefs::GetInt(kRushClaimPrefix + std::to_string(index), 0, true);
}

void UserData::SetRewardState(int index, int state) {
  CPlayerPrefs::SetInt(kRushClaimPrefix + std::to_string(index), state, true);
}

bool UserData::GetDailyRushAds(int SuccessNumber) {
  const int g = Group(ABTestMgr::TEST_PassLevelBonus);
  if (g == 3 || g == 5 || g == 7) return false;
  // These are the steps whose pool is a single prop instead of coins; groups 3, 5 and 7 are
  // excluded above.
  return SuccessNumber == 3 || SuccessNumber == 6 || SuccessNumber == 9;
}

std::vector<RewardInfo> UserData::GetDailyRushCountPool(int SuccessNumber) {
  switch (SuccessNumber) {
    case 1:
      return {{RewardType::Coins, 0, 10}};
    case 2:
      return {{RewardType::Coins, 0, 20}};
    case 3:
      return {{RewardType::Undo, 0, 1}};
    case 4:
      return {{RewardType::Coins, 0, 30}};
    case 5:
      return {{RewardType::Coins, 0, 40}};
    case 6:
      return {{RewardType::Shuffle, 0, 1}};
    case 7:
      return {{RewardType::Coins, 0, 50}};
    case 8:
      return {{RewardType::Coins, 0, 60}};
    case 9:
      return {{RewardType::Solve, 0, 1}};
    case 10:
      return {{RewardType::Coins, 0, 100}, {RewardType::Shuffle, 0, 1}, {RewardType::Solve, 0, 1}};
    // Steps outside 1 to 10 have no reward, so callers must expect an empty list.
    default:
      return {};
  }
}

// Matches the increments used in RushLevels: 5 and 6 both give 5, and 10 gives 9.
int UserData::GetMappedValue(int input) {
  if (input <= 0) return 0;
  return input <= 5 ? input : input - 1;
}

// ---- level pass ------------------------------------------------------------------------

void UserData::SuccessDailyHandle() {
  try {
    EventHelper::LogEvent("Check_Game_ABTestData", "UserState", Kivra::Value(int(AppVersionMgr::S().State())));
  } catch (const std::exception& e) {
    ZorvFramework::Log::e(e);
    // Passed on after logging, so a failure here also skips the experiment hooks and the rush
    // count.
    throw;
  }
  const int level = Level();
  ABTestMgr& ab = ABTestMgr::S();
  if (AppVersionMgr::S().State() == UserState::New) {
    if (level > 14) ab.New_TEST_PassLevelBonus_Event();
    if (level >= 20) ab.New_TEST_DailyReward_Event();
  } else if (level >= 100) {
    ab.Old_TEST_PassLevelBonus_Event();
    ab.Old_TEST_DailyReward_Event_ForOldUser();
  }
  // Comes after the hooks because IsDailyRushOpen reads the pass-level bonus experiment they deal
  // with.
  if (IsDailyRushOpen()) AddDailyRushShowA_count();
}

// ---- free revive --------------------------------------------------------------------------

bool UserData::IsFailNoAdsReward() {
  // The conditions run from the experiment, network and level to the waiting time and the daily
  // limit. A missing UserData instance also means no free revive.
  if (!On(ABTestMgr::TEST_Free_Revive) || !GameUtilities::NetAvailable() || Level() < 8) return false;
  auto limits = FreeReviveLimits(Group(ABTestMgr::TEST_Free_Revive));
  if (!limits) return false;
  const Kivra::DateTime last =
      TimeUtilities::ReadStoredDate(Constants::TEST_Free_Revive_Time, "yyyyMMddHHmmss").value_or(Kivra::DateTime());
  if ((Kivra::DateTime::Now() - last).TotalSeconds() < limits->waitSeconds) return false;
  UserData* self = S();
  return self && self->GetTodayEventCount(DailyEvent::OpenResuAdsTime) < limits->perDay;
}

// Writes the two records IsFailNoAdsReward reads, the day's count and the time of last use, so it
// belongs after each free revive granted.
void UserData::SetFailNoAdsRewardState() {
  if (UserData* self = S()) self->IncrementTodayEventCount(DailyEvent::OpenResuAdsTime);
  CPlayerPrefs::SetString(Constants::TEST_Free_Revive_Time, Kivra::DateTime::Now().ToString("yyyyMMddHHmmss"), true);
}

// ---- win chest --------------------------------------------------------------------------------

std::string UserData::GenerateRandomRewards(std::string& outTier) {
  const Kivra::OrderedMap<std::string, int> tiers{{"High", 20}, {"Normal", 30}, {"Low", 50}};
  // The weights add up to 100: a draw of 0 to 19 is High, 20 to 49 Normal and 50 to 99 Low.
  std::string tier = RandomSelectByWeight(tiers);
  if (tier == "Low") {
    const int lows = SaveData::RewardLowNumber() + 1;
    // Four Low results in a row stand; a fifth is turned into High and restarts the count. A drawn
    // High or Normal restarts it too.
    if (lows > 4) {
      SaveData::SetRewardLowNumber(0);
      tier = "High";
    } else {
      SaveData::SetRewardLowNumber(lows);
    }
  } else {
    SaveData::SetRewardLowNumber(0);
  }
  outTier = tier;
  return tier;
}

// The weights of each pool add up to 100, so they read as percentages; keep that sum when editing
// an entry. An unknown tier gives an empty pool.
Kivra::OrderedMap<RewardInfo, int> UserData::GetRewardPool(std::string_view tier) {
  using R = RewardType;
  if (tier == "Low")
    return {{{R::Coins, 0, 20}, 10}, {{R::Coins, 0, 30}, 20}, {{R::Coins, 0, 40}, 40}, {{R::Coins, 0, 50}, 30}};
  if (tier == "Normal")
    return {{{R::Coins, 0, 80}, 20}, {{R::Coins, 0, 100}, 10}, {{R::Coins, 0, 120}, 10},
            {{R::Undo, 0, 1}, 20},   {{R::Shuffle, 0, 1}, 20}, {{R::Solve, 0, 1}, 20}};
  if (tier == "High")
    return {{{R::Coins, 0, 200}, 25}, {{R::Coins, 0, 250}, 10}, {{R::Coins, 0, 300}, 5},
            {{R::Undo, 0, 2}, 20},    {{R::Shuffle, 0, 2}, 20}, {{R::Solve, 0, 2}, 20}};
  return {};
}

void UserData::ShowRewardPanel(const std::vector<RewardInfo>& rewardInfo) {
  ZorvFramework::UIMgr::S()->OpenDialogPanel<RewardPanel>({rewardInfo});
}

// ---- first failure -------------------------------------------------------------------------------

void UserData::SuccessTEST_First_Fail() {
  if (!On(ABTestMgr::TEST_First_Fail) && !On(ABTestMgr::TEST_First_Fail_V2)) return;
  if (UserData* self = S()) self->MarkEventAsDoneToday(DailyEvent::TEST_First_Fail_State);
}

bool UserData::GetTEST_First_FailState() {
  if (!On(ABTestMgr::TEST_First_Fail) && !On(ABTestMgr::TEST_First_Fail_V2)) return true;
  UserData* self = S();
  const bool stamped = self && self->HasEventOccurredToday(DailyEvent::TEST_First_Fail_State);
  // With either first-fail test on, the result needs today's stamp and both of the other tests
  // off; with neither on, it was already true above.
  return stamped && !On(ABTestMgr::TEST_Int_Bef_Revive) && !On(ABTestMgr::TEST_Int_Bef_Revive_Two);
}

void UserData::First_FailEvent() {
  if (!On(ABTestMgr::TEST_First_Fail) && !On(ABTestMgr::TEST_First_Fail_V2)) return;
  UserData* self = S();
  // Once SuccessTEST_First_Fail has stamped the day, the event is no longer logged until tomorrow.
  if (self && self->HasEventOccurredToday(DailyEvent::TEST_First_Fail_State)) return;
  if (AdsHelper::S().CheckInterstitialAdsCap()) EventHelper::LogEvent("game_before_1stpass_fail_int_prepare");
}

bool UserData::CheckLevelTest(int level) {
  if (level < 100 || level > 200) return false;
  // Runs before the group is read, and only for levels 100 to 200, so other levels do not touch
  // this experiment.
  ABTestMgr::S().All_TEST_Level101_200_Event();
  return On(ABTestMgr::TEST_New_Level101_200);
}

// ---- extra slot ---------------------------------------------------------------------------------------

bool UserData::Card_Is_Six() {
  // One experiment sets two independent traits: group 2 has this one and Card_Is_Time, group 3
  // only the latter, group 4 only this one.
  const int g = Group(ABTestMgr::TEST_SpaceRv);
  return g == 2 || g == 4;
}

bool UserData::Card_Is_Time() {
  const int g = Group(ABTestMgr::TEST_SpaceRv);
  return g == 2 || g == 3;
}

void UserData::AddCardsTime() {
  // Stores the moment the 15 minutes end, not when they began.
  SaveData::SetAds_Add_CardsCountTime(Kivra::DateTime::Now().AddMinutes(15).ToString("yyyyMMddHHmmss"));
}

Kivra::DateTime UserData::GetCardsTime() {
  // The text "null" marks that no time is set; the current time stands in for it, as it does for
  // an unreadable date.
  if (SaveData::Ads_Add_CardsCountTime() == "null") return Kivra::DateTime::Now();
  return TimeUtilities::ReadStoredDate(Constants::KEY_Ads_Add_CardsCountTime, "yyyyMMddHHmmss")
      .value_or(Kivra::DateTime::Now());
}

bool UserData::CheckCardsTime() {
  // Taken before GetCardsTime, so its fallback to the current time is never earlier than this. An
  // unset time thus gives false, as does one still running; only a stored end at least one second
  // past gives true.
  const Kivra::DateTime now = Kivra::DateTime::Now();
  return (now - GetCardsTime()).TotalSeconds() >= 1;
}

void UserData::Event_Cards_Handle(std::string_view EventName) {
  // Group 2 reports slot 7 from Pop, group 3 slot 8 from Pop, and group 4 slot 7 from Gamepage.
  // The values also stay in the fields after the event is sent.
  CardsEventSlot = Card_Is_Six() ? "7" : "8";
  CardsEventFrom = Card_Is_Time() ? "Pop" : "Gamepage";
  EventHelper::LogEvent(EventName, {{"Slot", Kivra::Value(CardsEventSlot)}, {"From", Kivra::Value(CardsEventFrom)}});
}

}  // namespace MainGame
