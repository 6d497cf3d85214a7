/*
 * Chooses and loads the level of a selected calendar date, deals its tiles and records what a win
 * earns. UpdateDailyLevel sets the selected date, and the recording of passes, trophies and stamps
 * then works on that date, so it has to be called before them. A win runs through
 * UpdateDailyPassed, which raises the date's count, then settles the coins, then checks the
 * month's trophy. Pass counts live in a map read once at start and written back whole, while the
 * trophy lists and the level order are read from CPlayerPrefs on each use.
 */
#include "GameScripts/Manager/DailyMgr.h"

#include <algorithm>
#include <numeric>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Value.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Rules/DailyHardLevels.h"
#include "GameScripts/Rules/Dealing.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/DateText.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"

namespace MainGame {

using Kivra::DateTime;
using ZorvFramework::Log;

namespace {

// Passed to both the reads and the writes of the string keys here, so that the two sides agree on
// how a value is stored.
constexpr bool kCrypto = true;
constexpr const char* kStampFormat = "yyyy-MM-dd HH:mm:ss";

std::optional<Kivra::Value> ReadJson(const char* key) {
  auto text = CPlayerPrefs::GetString(key, "", kCrypto);
  if (!text || text->empty()) return std::nullopt;
  std::string error;
  auto v = Kivra::Json::Parse(*text, &error);
  if (!v) Log::e(Kivra::Format("[DailyMgr] {0} does not read ({1}); taken as absent", key, error));
  return v;
}

std::vector<std::string> ReadKeys(const char* key) {
  std::vector<std::string> keys;
  auto v = ReadJson(key);
  if (!v || !v->IsArray()) return keys;
  // Items that are not strings are dropped, and anything but an array reads as an empty list.
  for (const auto& item : v->Items())
    if (item.IsString()) keys.push_back(item.AsString());
  return keys;
}

void WriteKeys(const char* key, const std::vector<std::string>& keys) {
  Kivra::Value list = Kivra::Value::Array();
  for (const auto& k : keys) list.Push(k);
  CPlayerPrefs::SetString(key, Kivra::Json::Write(list), kCrypto);
}

void AddKey(const char* key, const std::string& month) {
  auto keys = ReadKeys(key);
  // Keeps the stored list free of duplicates, so awarding the same month twice changes nothing.
  if (std::find(keys.begin(), keys.end(), month) != keys.end()) return;
  keys.push_back(month);
  WriteKeys(key, keys);
}

// A stamp that is missing reads as none; one that does not parse as the smallest date.
std::optional<DateTime> ReadStamp(const char* key) {
  auto text = CPlayerPrefs::GetString(key, "", kCrypto);
  if (!text || text->empty()) return std::nullopt;
  return TimeUtilities::FormatDateTime(*text);
}

bool SameMonth(const DateTime& a, const DateTime& b) { return a.Year() == b.Year() && a.Month() == b.Month(); }

}  // namespace

std::string TrophyInfo::Key() const { return DailyMgr::FormatMonthKey(date); }

void DailyMgr::OnSingletonInit() {
  _loader = ZorvFramework::ResLoader::Allocate("DailyLevel");
  // Selects a date but loads no level, and _isToday stays false, so CheckAndUpdateDaily does
  // nothing until UpdateDailyLevel has run.
  _date = Today();
  if (auto v = ReadJson(Constants::KEY_USER_DAILY_STATE); v && v->IsObject())
    for (const auto& [key, count] : v->Members())
      if (count.IsNumber()) _cache[key] = int32_t(count.AsInt());
  for (int month = 6; month <= 12; ++month) {
    const std::string cup = "icon_cup_" + std::to_string(month);
    _trophies.push_back({DateTime(2025, month, 1), cup, false});
  }
  // Indexed by month - 6, one entry for each month of the loop below; a longer loop needs more
  // entries here.
  const char* tables[] = {"table/table1", "table/table2", "table/table3", "table/table1"};
  for (int month = 6; month <= 9; ++month)
    _tableInfos.push_back({DateTime(2025, month, 1), "icon_cup_" + std::to_string(month), tables[month - 6]});
}

DateTime DailyMgr::Today() {
  const DateTime today = DateTime::Today();
  // On 2025-10-05 this gives 2025-09-30, and on 2025-05-20 it gives 2025-06-01.
  return std::clamp(today, MinDate(), MaxDate());
}

bool DailyMgr::CheckHasDailyMode() {
  LevelMgr* levels = LevelMgr::S();
  const int level = levels ? levels->Level() : SaveData::GameLevel();
  // Only the start of the window is tested, since Today() holds at the last day afterwards. The
  // first level that qualifies is 51.
  return DateTime::Now() >= MinDate() && level > 50 && ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Challenge) > 1;
}

void DailyMgr::UpdateDailyLevel(const DateTime& date) {
  _date = date;
  // A snapshot taken at selection. IsTodayChallenge compares afresh on each call; this one keeps
  // the earlier answer, which is how CheckAndUpdateDaily can tell that the day has changed since.
  _isToday = _date.Date() == Today();
  LoadLevelData(_date);
}

bool DailyMgr::IsTodayChallenge() const { return Today() == _date.Date(); }

bool DailyMgr::CheckAndUpdateDaily() {
  // Moves on by exactly one day: a board selected as today on 14 June moves on 15 June, but not on
  // 16 June. A past date picked from the calendar has _isToday false and stays selected.
  if (!_isToday || _date.Date().AddDays(1) != Today()) return false;
  UpdateDailyLevel(Today());
  return true;
}

std::vector<int32_t> DailyMgr::DailyList() {
  // A stored order wins over the current test group, so dates keep their levels if the group
  // changes. An empty array is rejected because GetDailyLevel divides by the size.
  if (auto v = ReadJson(Constants::KEY_USER_DAILY_LEVELS); v && v->IsArray() && v->Size() > 0) {
    std::vector<int32_t> list;
    for (const auto& item : v->Items()) list.push_back(int32_t(item.AsInt()));
    return list;
  }
  std::vector<int32_t> list;
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Challenge) == 3) {
    list.assign(Rules::DailyHardLevels.begin(), Rules::DailyHardLevels.end());
  } else {
    list.resize(500);
    // Fills in the levels 101 to 600.
    std::iota(list.begin(), list.end(), 101);
  }
  CustomExtensions::Shuffle(list);
  Kivra::Value stored = Kivra::Value::Array();
  for (int32_t n : list) stored.Push(n);
  // The shuffled order must be saved, or each call would shuffle again and a date would get a
  // different level every time.
  CPlayerPrefs::SetString(Constants::KEY_USER_DAILY_LEVELS, Kivra::Json::Write(stored), kCrypto);
  return list;
}

int32_t DailyMgr::GetDailyLevel(const DateTime& date) {
  const std::vector<int32_t> list = DailyList();
  // Days since the window's start index the list: 1 June is 0, 3 June is 2, 1 July is 30. Earlier
  // dates count as 0, and an index past the end wraps round.
  const auto d = std::max<int64_t>(0, (date - MinDate()).Days());
  return list[size_t(d % int64_t(list.size()))];
}

void DailyMgr::LoadLevelData(const DateTime& date) {
  const std::string key = FormatDateKey(date);
  // The record holds one date. Selecting the same date again takes the level from it instead of
  // the level file; another date overwrites it.
  if (auto last = CPlayerPrefs::GetRecord<LevelInfo>(Constants::KEY_USER_DAILY_LAST_LEVEL); last && last->date == key) {
    _info = std::move(*last);
  } else {
    const int32_t n = GetDailyLevel(date);
    const std::string name = "level" + std::to_string(n);
    std::optional<LevelInfo> info;
    // A name the asset table does not know never reaches the loader, and ends in the same empty
    // level as a file that does not decrypt.
    if (ZorvFramework::AssetDataTable::S().GetAssetData(name))
      if (auto text = Kivra::AssetCast<Kivra::TextAsset>(_loader->LoadSync(name)))
        info = LevelMgr::DecryptLevelData(text->bytes());
    if (!info) {
      Log::e("[DailyMgr] level file " + name + " is missing or does not read");
      info.emplace();
    }
    _info = std::move(*info);
    _info.level = n;
    _info.real = n;
    // This key is what the next call compares with the date it is asked for.
    _info.date = key;
  }
  CPlayerPrefs::SetRecord(Constants::KEY_USER_DAILY_LAST_LEVEL, _info);
}

LevelLayers& DailyMgr::GetLevelInfo() {
  LevelMgr* levels = LevelMgr::S();
  const LevelSeed seed = levels ? levels->GetLevelSeed(_info) : LevelSeed{};
  const std::vector<int32_t> icons = TileHelper::GetTileColors(SaveData::UserSkin(), true);
  _colors = int32_t(seed.groups.size());
  // Without seed groups the layers go back as loaded, with the colour count at 0.
  if (seed.groups.empty()) return _info.layers;
  // Deals into the stored level itself. The returned reference points into _info, so a later
  // LoadLevelData changes what the caller sees.
  Rules::Deal(_info.layers, seed, icons);
  return _info.layers;
}

int32_t DailyMgr::Passes(const DateTime& date) const {
  // Uses find rather than the index operator, which would add a zero entry for every date asked
  // about and have SaveCache write it out.
  auto it = _cache.find(FormatDateKey(date));
  return it == _cache.end() ? 0 : it->second;
}

bool DailyMgr::CheckDailyPassed(const DateTime& date) const { return Passes(date) > 0; }
// True for a count of exactly 1, so it turns false again with the second win.
bool DailyMgr::CheckFirstPassed(const DateTime& date) const { return Passes(date) == 1; }

void DailyMgr::SaveCache() {
  Kivra::Value state = Kivra::Value::Object();
  for (const auto& [key, count] : _cache) state[key] = count;
  CPlayerPrefs::SetString(Constants::KEY_USER_DAILY_STATE, Kivra::Json::Write(state), kCrypto);
}

void DailyMgr::UpdateDailyPassed() {
  // Must precede the first-win test, which looks for a count of 1. Going from 0 to 1 on today's
  // challenge pays 50 coins; going from 1 to 2, or winning a past date, pays none and clears
  // _firstWinPaid.
  ++_cache[FormatDateKey(_date)];
  SaveCache();
  // Paid here, with the pass itself, so no kill can keep one without the other.
  _firstWinPaid = CheckFirstPassed(_date) && IsTodayChallenge();
  if (_firstWinPaid) {
    UserMgr::S().AddCoins(kFirstWinCoins, "level", false);
    EventHelper::LogEvent("Pass_Level_Reward_Get");
  }
  CheckAndUpdateTrophy();
}

bool DailyMgr::CheckHasTrophy(const DateTime& date) const {
  const auto keys = GetAllTrophies();
  return std::find(keys.begin(), keys.end(), FormatMonthKey(date)) != keys.end();
}

std::vector<std::string> DailyMgr::GetAllTrophies() const { return ReadKeys(Constants::KEY_USER_TROPHIES); }

void DailyMgr::CheckAndUpdateTrophy() {
  // A month already held stops here. Otherwise a further win in a full month would put a claimed
  // trophy back on the unclaimed list.
  if (CheckHasTrophy(_date)) return;
  const int days = DateTime::DaysInMonth(_date.Year(), _date.Month());
  // Every calendar day needs a pass, so June takes 30 different dates; repeated wins of one date
  // do not help.
  for (int day = 1; day <= days; ++day)
    if (Passes(DateTime(_date.Year(), _date.Month(), day)) <= 0) return;
  UpdateTrophy(_date);
  AddUnclaimedTrophy(_date);
}

void DailyMgr::UpdateTrophy(const DateTime& date) { AddKey(Constants::KEY_USER_TROPHIES, FormatMonthKey(date)); }

void DailyMgr::AddUnclaimedTrophy(const DateTime& date) {
  AddKey(Constants::KEY_USER_UNCLAIMED_TROPHIES, FormatMonthKey(date));
}

std::vector<std::string> DailyMgr::GetUnclaimedTrophies() const {
  return ReadKeys(Constants::KEY_USER_UNCLAIMED_TROPHIES);
}

void DailyMgr::RemoveUnclaimedTrophy(const std::string& key) {
  auto keys = GetUnclaimedTrophies();
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) return;
  // Removes the month from the unclaimed list alone; it remains among the earned trophies.
  keys.erase(it);
  WriteKeys(Constants::KEY_USER_UNCLAIMED_TROPHIES, keys);
}

void DailyMgr::UpdateLastDailyDate() {
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_DAILY_TIME, _date.ToString(kStampFormat), kCrypto);
  // Uses the device's real date, not the clamped Today(), as do the checks that read it. A clamped
  // stamp would stay at the window's last day afterwards and never expire.
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_DAILY_UPDATE_TIME, DateTime::Today().ToString(kStampFormat),
                          kCrypto);
}

void DailyMgr::CleanLastDailyDate() {
  CPlayerPrefs::DeleteKey(Constants::KEY_USER_LAST_DAILY_TIME);
  CPlayerPrefs::DeleteKey(Constants::KEY_USER_LAST_DAILY_UPDATE_TIME);
}

bool DailyMgr::CheckHasDailyCache(const DateTime& date) const {
  auto started = ReadStamp(Constants::KEY_USER_LAST_DAILY_TIME);
  auto on = ReadStamp(Constants::KEY_USER_LAST_DAILY_UPDATE_TIME);
  if (!started || !on) return false;
  // A board for 10 June started on 12 June counts for that date until 12 June ends. Both stamps
  // are needed: which board it was and when it was started.
  return on->Date() == DateTime::Today() && started->Date() == date.Date();
}

DateTime DailyMgr::GetLastDailyTime() {
  auto started = ReadStamp(Constants::KEY_USER_LAST_DAILY_TIME);
  auto on = ReadStamp(Constants::KEY_USER_LAST_DAILY_UPDATE_TIME);
  if (started && on && on->Date() == DateTime::Today()) return *started;

  // With no board from today, the search runs backwards for an unpassed day, starting at today or,
  // for another month, at that month's last day. With June selected in July and the 30th and 29th
  // passed, it returns 28 June. If the walk runs out of the month, the result is today or the
  // selected date.
  const DateTime today = Today();
  DateTime t = today;
  if (!SameMonth(_date, today))
    t = DateTime(_date.Year(), _date.Month(), DateTime::DaysInMonth(_date.Year(), _date.Month()));
  while (CheckDailyPassed(t)) {
    t = t.AddDays(-1);
    if (!(SameMonth(t, _date) && t > MinDate())) return SameMonth(_date, today) ? today : _date;
  }
  return t;
}

std::string DailyMgr::FormatDateKey(const DateTime& date) {
  // Month and day are not padded, as in 2025_6_1. Saved passes and the stored level are found by
  // this exact text, so another format would lose them.
  return Kivra::Format("{0}_{1}_{2}", date.Year(), date.Month(), date.Day());
}

std::string DailyMgr::FormatMonthSortStr(int month) { return ZorvFramework::DateText::Month(month); }

std::string DailyMgr::FormatDateStr(const Kivra::DateTime& date) { return ZorvFramework::DateText::Date(date); }

void DailyMgr::PassAllDaily() {
  const int days = DateTime::DaysInMonth(_date.Year(), _date.Month());
  // Sets each count to 1, even where it was higher, and pays no coins. A real win afterwards makes
  // it 2 and so earns no first-win coins either.
  for (int day = 1; day <= days; ++day) _cache[FormatDateKey(DateTime(_date.Year(), _date.Month(), day))] = 1;
  SaveCache();
  CheckAndUpdateTrophy();
}

}  // namespace MainGame
