/*
 * Decides which level file the player gets, loads it, deals icons onto its cells and moves the
 * player on after a win. LoadLevelData takes the level number from SaveData, reuses the stored
 * level if it is the same one, and otherwise chooses a file and stores the result. GetLevelInfo
 * then colours the loaded layers in place, using the seed index that LevelCacheMgr keeps. Failure
 * counts per level, also stored here, feed the base colour count that influences later seeds.
 * SaveData has to be updated before a load, while _level may still name the level just won.
 */
#include "GameScripts/Manager/LevelMgr.h"

#include <algorithm>
#include <array>
#include <map>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Format.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdJustEvent.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/IncreaseHelper.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/LevelUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(LevelMgr)

using ZorvFramework::Log;

namespace {

constexpr bool kCrypto = Constants::EncryptionPrefs;

// Stored JSON that is not a record type (a list, a map). Empty text is
// absent; text that does not read is reported once and counts as absent.
template <class T>
T ReadStoredJson(const char* key) {
  // No value means the text could not be decrypted, and empty text means nothing is stored. In the
  // failing cases the caller gets an empty value, so its next write replaces the unreadable text.
  auto text = CPlayerPrefs::GetString(key, "", kCrypto);
  if (!text) {
    CPlayerPrefs::ReportBadValue(key, "does not decrypt");
    return T{};
  }
  if (text->empty()) return T{};
  std::string error;
  if (auto value = Kivra::Json::Parse(*text, &error)) {
    Kivra::FieldContext ctx;
    T out{};
    // Both checks are needed: a read can return true and still have recorded field errors in the
    // context.
    if (Kivra::Codec<T>::Read(out, *value, ctx) && ctx.ok()) return out;
  }
  CPlayerPrefs::ReportBadValue(key, "is not readable JSON");
  return T{};
}

template <class T>
void WriteStoredJson(const char* key, const T& value) {
  Kivra::FieldContext ctx;
  CPlayerPrefs::SetString(key, Kivra::Json::Write(Kivra::Codec<T>::Write(value, ctx)), kCrypto);
}

int Group(const char* test) { return ABTestMgr::S().GetABTestGroup(test); }

bool DebugToolOpen() {
  const ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S();
  return config && config->debugToolMode == ZorvFramework::DebugTool_MODE::Open;
}

void LogIncrease(const std::string& name) { EventHelper::LogIncreaseEvent(name, AdJustEvent::Token(name)); }

}  // namespace

void LevelMgr::OnSingletonInit() {
  // LoadFileBytes uses this loader without a test, so it has to exist before the first level is
  // loaded.
  _loader = ZorvFramework::ResLoader::Allocate("Level");
  _level = SaveData::GameLevel();
  _realLevel = SaveData::GameRealLevel();
}

void LevelMgr::Init() {
  _level = SaveData::GameLevel();
  _realLevel = SaveData::GameRealLevel();
  LevelCacheMgr::S().InitLevelCache(_level, _realLevel);
}

int32_t LevelMgr::UpdateGameLevel(GameMode mode) {
  _level = SaveData::GameLevel();
  _realLevel = SaveData::GameRealLevel();
  // The daily screen calls this too; opening the normal record there would
  // count its losses against the normal level.
  if (mode == GameMode::Normal) LevelCacheMgr::S().InitLevelCache(_level, _realLevel);
  return _level;
}

// ---- choosing and loading ----------------------------------------------------

std::optional<LevelInfo> LevelMgr::DecryptLevelData(const std::string& bytes) {
  return LevelUtilities::DecryptLevelData(std::vector<uint8_t>(bytes.begin(), bytes.end()), Constants::LevelFileKey());
}

std::optional<std::string> LevelMgr::LoadFileBytes(const std::string& name) {
  // Most levels lack most variants: a name the index does not know is no
  // file, and no failed load either.
  if (!ZorvFramework::AssetDataTable::S().GetAssetData(name)) return std::nullopt;
  auto text = Kivra::AssetCast<Kivra::TextAsset>(_loader->LoadSync(name));
  // An asset that fails to load or is not a text asset counts as no file, just like an unknown
  // name.
  if (!text) return std::nullopt;
  return text->bytes();
}

// The stored level wins over a fresh choice, so a restart plays the same file even if a test group
// has changed meanwhile. On failure it returns before anything below is saved.
bool LevelMgr::LoadLevelData() {
  const int32_t stored = SaveData::GameLevel();
  if (!LoadLastLevel(stored)) {
    bool beyond = false;
    const int32_t real = GetRealLevel(stored, beyond);
    // The two differ when the level lies beyond MaxConfigLevel and another one is played in its
    // place. Its own number is then noted as unplayed, after GetRealLevel has read the list, so
    // this call does not add it to the queue it is chosen from.
    if (real != stored) AddNotPlayedLevel(stored);

    // Each name is asked of the loader once, whether to test it or to read it.
    std::map<std::string, std::optional<std::string>> files;
    // Missing files are remembered too, as an empty optional. Returning a reference works because
    // std::map leaves its elements in place when more names are added; a container that moves them
    // would not do.
    auto bytesOf = [&](const std::string& name) -> const std::optional<std::string>& {
      auto it = files.find(name);
      if (it == files.end()) it = files.emplace(name, LoadFileBytes(name)).first;
      return it->second;
    };
    const FileTest exists = [&](const std::string& n) { return bytesOf(n).has_value(); };
    const std::string plain = "level" + std::to_string(real);
    std::string name = Rules::ChooseLevelFile(ChoiceOf(stored, real, exists), exists);
    std::optional<LevelInfo> info;
    if (const auto& bytes = bytesOf(name)) info = DecryptLevelData(*bytes);
    // Covers a variant that is missing as well as one that does not decrypt. With the plain name
    // already tried there is nothing left to fall back on.
    if (!info && name != plain) {
      Log::w("[LevelMgr] level file " + name + " does not read; playing " + plain);
      name = plain;
      if (const auto& bytes = bytesOf(name)) info = DecryptLevelData(*bytes);
    }
    if (!info) {
      Log::e("[LevelMgr] level file " + plain + " is missing or does not read; level " + std::to_string(stored) +
             " stays unloaded");
      return false;
    }
    if (DebugToolOpen()) UserData::UserLevelName = name;
    _info = std::move(*info);
    // The numbers in the file are overwritten. If level 1205 is played from level310, the record
    // says level 1205 and real 310, and LoadLastLevel later finds it by 1205.
    _info.level = stored;
    _info.real = real;
    InitFailedRecord(stored);
  }
  SaveData::SetGameRealLevel(_info.real);
  // After a win _level still names the won level, so this keeps that level's record open; the next
  // one is opened once UpdateGameLevel or Init has refreshed _level.
  LevelCacheMgr::S().InitLevelCache(_level, _info.real);
  UpdateLastLevel();
  UserData::UserId = SaveData::GameRealLevel();
  return true;
}

Rules::FileChoice LevelMgr::ChoiceOf(int32_t stored, int32_t real, const FileTest& exists) {
  Rules::FileChoice in;
  in.stored = stored;
  in.real = real;
  UserData* user = UserData::S();
  in.oldPlayerCheck = user && user->LevelCheck();
  if (in.oldPlayerCheck) {
    // The group is asked for players who pass the old-player check; for the others the field keeps
    // its default.
    in.oldFriendlyGroup = Group(ABTestMgr::TEST_Oldfriendly1);
    // Asked only here: it may draw its group.
    if (in.oldFriendlyGroup == 5) in.newLevelTest = UserData::CheckLevelTest(stored);
  }
  if (DebugToolOpen() && UserData::OpenLevelGmState) {
    in.debugPrefix = UserData::OpenLevelGmName;
    Log::w(Kivra::Format("使用gm关卡名称：{0}, 关卡ID：{1}, ", UserData::OpenLevelGmName, stored));
    // The test serves the warning alone; the prefix is handed on either way, and the choice of
    // file is left to the rules.
    if (!exists(UserData::OpenLevelGmName + "_level" + std::to_string(real))) Log::w("本关卡文件不存在");
  }
  ABTestMgr& ab = ABTestMgr::S();
  ab.All_TEST_Level201_300_Event(stored);
  ab.All_TEST_Level301_400_Event(stored);
  ab.All_TEST_Level401_500_Event(stored);
  const std::string rangeTest = Rules::RangeTestOf(stored);
  // A level outside the tested ranges has no test name and gets group 0.
  in.rangeGroup = rangeTest.empty() ? 0 : ab.GetABTestGroup(rangeTest);
  return in;
}

int32_t LevelMgr::GetRealLevel(int32_t level, bool& beyond) {
  beyond = level > MaxConfigLevel;
  if (!beyond) return level;
  // The rules work on a copy of the unplayed list and the replay position. Comparing it with the
  // state before lets the preferences be written just for the part that changed. A level within
  // MaxConfigLevel returns earlier and touches neither.
  Rules::ReplayQueue queue{GetAllNotPlayedLevels(), SaveData::GameRePlayLevel()};
  const Rules::ReplayQueue before = queue;
  const int32_t real = Rules::RealLevel(level, queue);
  if (queue.notPlayed != before.notPlayed) WriteStoredJson(Constants::KEY_USER_NOT_PLAYED_LEVELS, queue.notPlayed);
  if (queue.replayLevel != before.replayLevel) SaveData::SetGameRePlayLevel(queue.replayLevel);
  return real;
}

bool LevelMgr::LoadLastLevel(int32_t level) {
  // The record of another level is not parsed to find that out (a whole
  // board, on the winning tap).
  if (_storedLevel != 0 && _storedLevel != level) return false;
  auto record = CPlayerPrefs::GetRecord<LevelInfo>(Constants::KEY_USER_LAST_LEVEL);
  if (!record) return false;
  // _info is replaced even if the record turns out to be for another level, so callers have to go
  // by the result.
  _info = std::move(*record);
  return _info.level == level;
}

void LevelMgr::UpdateLastLevel() {
  CPlayerPrefs::SetRecord(Constants::KEY_USER_LAST_LEVEL, _info);
  // Has to follow each write of the record, because LoadLastLevel trusts this number instead of
  // reading the record again.
  _storedLevel = _info.level;
}

// ---- colouring -------------------------------------------------------------------

Rules::ReductionInputs LevelMgr::ReductionInputs() const {
  Rules::ReductionInputs in;
  in.baseColorCount = SaveData::BaseColorCount();
  in.deathReductionGroup2 = Group(ABTestMgr::TEST_Death_Reduction_color) == 2;
  in.segmentationGroup2 = Group(ABTestMgr::TestSegmentation1) == 2;
  return in;
}

LevelSeed LevelMgr::GetLevelSeed(const LevelInfo& info) {
  // Besides giving a default seed for a level without any, this keeps the modulo below from
  // dividing by zero.
  if (info.seeds.empty()) return {};
  const int32_t i = LevelCacheMgr::S().GetSeedIndex();
  const auto n = int32_t(info.seeds.size());
  const Rules::ReductionInputs inputs = ReductionInputs();
  // The plan is worked out here for the log; SeedOfAttempt makes the actual choice from the same
  // inputs. With 5 seeds and index 7 the logged seed is number 7 % 5 = 2, counting from 0.
  if (i >= n || inputs.baseColorCount != 0) {
    const Rules::ReductionPlan plan = Rules::PlanReduction(i, n, inputs);
    Log::i(Kivra::Format("减色机制，种子色数：{0}, 减少色数：{1}, 实际减少：{2}",
                         info.seeds[size_t(i % n)].groups.size(), plan.step, plan.remove));
  }
  return Rules::SeedOfAttempt(info.seeds, i, inputs);
}

int32_t LevelMgr::GetSeed() { return GetLevelSeed(_info).seed; }

// Deals icons straight into _info.layers and returns a reference to them, so the caller sees and
// can change the level's own cells. Levels 1 and 2 and a level without seeds come back as stored,
// and _colors and _groups then keep their earlier values.
LevelLayers& LevelMgr::GetLevelInfo(bool hasCache) {
  // The tutorials play as stored: the hand follows their icons.
  if (_level < 3) return _info.layers;
  if (_info.seeds.empty()) {
    Log::e("[LevelMgr] level " + std::to_string(_info.level) + " has no seeds; its cells keep their stored icons");
    return _info.layers;
  }
  const LevelSeed seed = GetLevelSeed(_info);
  const std::vector<int32_t> icons = TileHelper::GetTileColors(SaveData::UserSkin(), true);
  _colors = int32_t(seed.groups.size());
  _groups.clear();
  _groups = Rules::Deal(_info.layers, seed, icons);
  // With a saved board the special tiles are not placed again. Otherwise the order matters: the
  // cake step returns the kinds it used, the key step receives them, and the basket step works on
  // the result of both.
  if (!hasCache) {
    // Each rule sees the kinds the one before it placed.
    const std::vector<int32_t> used = TileHelper::FixToCakeTile(_info.layers, _groups);
    LevelRandomRewardMgr::S().FixKeyTile(_info.level, _info.layers, _groups, used);
    if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->FixToVictoryBasketTile(_info.layers, _groups);
  }
  return _info.layers;
}

// ---- a won level -------------------------------------------------------------------

void LevelMgr::UpdateAndLoadNextData() {
  // SaveData moves on first because LoadLevelData reads the level from there. _level stays behind
  // on purpose of the later steps: after winning 12, SaveData says 13, while the pass events, the
  // ads update and the cake check still get 12.
  SaveData::SetGameLevel(_level + 1);
  SaveData::SetGameRealLevel(_level + 1);
  LogPassedLevel();
  LoadLevelData();
  HandlerBaseColorCount();
  AdsHelper::S().UpdateLevel(_level);
  if (UserData* user = UserData::S()) user->SuccessDailyHandle();
  if (CakeChallenge_Handle::OpenCkaeTest())
    if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) {
      cake->Cake_CheckLevelEndState(_level);
      cake->LevelEndHandle();
      cake->SetCakeSuccessLevelNumber_Ing(cake->CakeSuccessLevelNumber_Ing() + 1);
    }
  IncreaseHelper::LogPassLevelAndAdEvent();
  IncreaseHelper::LogNewAdLtvEvent();
  ABTestMgr::S().GroupWithPassLevel(SaveData::GameLevel());
  UserData::SuccessTEST_First_Fail();
  // Last, so that the next board sees the new streak.
  if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->Success_VictoryBasketDataHandle();
}

void LevelMgr::LogPassedLevel() {
  const int32_t level = _level;
  // The first-day events need the exact level, and they do not replace the general milestones
  // below: winning level 30 on the first day logs both Pass_Level_30 and User_pass_level_30.
  if (TimeUtilities::IsFirstDay()) {
    switch (level) {
      case 5:
        LogIncrease("Pass_Level_5");
        break;
      case 10:
        LogIncrease("Pass_Level_10");
        break;
      case 15:
        LogIncrease("Pass_OneDay_Level_15");
        break;
      case 20:
        LogIncrease("Pass_Level_20");
        break;
      case 30:
        LogIncrease("Pass_Level_30");
        break;
      default:
        break;
    }
  } else if (TimeUtilities::InstallDays() <= 2 && level >= 20 &&
             CPlayerPrefs::GetBool(Constants::KEY_PASS_THREEDAY_LEVEL_20, true, kCrypto)) {
    // Reached by the first win at level 20 or higher after the first day, while InstallDays is at
    // most 2. The flag defaults to true and the stored "0" makes it read as false, so the event is
    // logged once.
    LogIncrease("Pass_ThreeDay_Level_20");
    CPlayerPrefs::SetString(Constants::KEY_PASS_THREEDAY_LEVEL_20, "0", kCrypto);
  }
  static constexpr std::array<int32_t, 9> kMilestones{30, 50, 100, 150, 200, 300, 400, 500, 600};
  if (std::find(kMilestones.begin(), kMilestones.end(), level) != kMilestones.end())
    LogIncrease("User_pass_level_" + std::to_string(level));
}

void LevelMgr::HandlerBaseColorCount() {
  if (Group(ABTestMgr::TestSegmentation1) != 2) return;
  // SaveData already names the next level, so one less is the level just won; this has to run
  // after the level has been advanced.
  const int32_t last = SaveData::GameLevel() - 1;
  // A level that has been evaluated is not evaluated again, which keeps a repeated call from
  // adding the same colour change twice.
  if (CPlayerPrefs::GetInt(Constants::KEY_USER_BASE_COLOR_LAST_CHECK_LEVEL, 0, kCrypto) >= last) return;
  ConfigMgr* config = ConfigMgr::S();
  const std::optional<SeedColor> row = config ? config->GetSeedColor(last) : std::nullopt;
  if (row) ApplySeedColor(*row, last);
}

// Adds up the failures from row.start to row.end, both included, and applies the first band that
// holds the sum. Failures of 2, 0 and 3 give 5; a band from 4 to 6 with colour 1 then takes a base
// count of 2 to 3.
bool LevelMgr::ApplySeedColor(const SeedColor& row, int32_t lastLevel) {
  const FailedRecord failed = GetFailedRecord();
  int32_t sum = 0;
  for (int32_t level = row.start; level <= row.end; ++level) {
    auto it = failed.find(level);
    // A level without an entry makes the sum incomplete, so nothing is saved, not even the mark
    // that this level was checked.
    if (it == failed.end()) return false;
    sum += it->second;
  }
  const int32_t before = SaveData::BaseColorCount();
  int32_t after = before;
  for (const SeedColorLayer& band : row.layers)
    if (band.start <= sum && sum <= band.end) {
      after += band.color;
      break;
    }
  Log::i(Kivra::Format("[LevelMgr] 分层，失败次数 = {0}, 当前基础减色数 = {1}, 更新后 = {2}", sum, before, after));
  // Saved even if no band matched: the count is then unchanged, but the level still counts as
  // checked.
  SaveData::SetBaseColorCount(after);
  CPlayerPrefs::SetInt(Constants::KEY_USER_BASE_COLOR_LAST_CHECK_LEVEL, lastLevel, kCrypto);
  return true;
}

// ---- failures and the replay list ------------------------------------------------------

void LevelMgr::RecordLevelFailed(int32_t level, GameMode mode) {
  // Daily losses stay out, since these counts are kept per normal level and steer the base colour
  // count.
  if (mode != GameMode::Normal) return;
  FailedRecord record = GetFailedRecord();
  record[level] += 1;
  WriteStoredJson(Constants::KEY_USER_RECORD_FAILED_TIMES, record);
}

FailedRecord LevelMgr::GetFailedRecord() {
  return ReadStoredJson<FailedRecord>(Constants::KEY_USER_RECORD_FAILED_TIMES);
}

// Gives -1 for a level without an entry, which differs from 0, a level that was loaded but has no
// recorded loss.
int32_t LevelMgr::GetFailedRecord(int32_t level) { return GetFailedRecord().get(level, -1); }

void LevelMgr::InitFailedRecord(int32_t level) {
  FailedRecord record = GetFailedRecord();
  // An existing count is kept, so loading the level again does not wipe its losses. The 0 written
  // for a new one is what lets ApplySeedColor tell a level without losses from one that was not
  // loaded.
  if (record.contains(level)) return;
  record.set(level, 0);
  WriteStoredJson(Constants::KEY_USER_RECORD_FAILED_TIMES, record);
}

std::vector<int32_t> LevelMgr::GetAllNotPlayedLevels() {
  return ReadStoredJson<std::vector<int32_t>>(Constants::KEY_USER_NOT_PLAYED_LEVELS);
}

void LevelMgr::AddNotPlayedLevel(int32_t level) {
  std::vector<int32_t> list = GetAllNotPlayedLevels();
  // Each number is listed once, and the order in which levels were added is kept.
  if (std::find(list.begin(), list.end(), level) != list.end()) return;
  list.push_back(level);
  WriteStoredJson(Constants::KEY_USER_NOT_PLAYED_LEVELS, list);
}

void LevelMgr::RemoveNotPlayedLevel(int32_t level) {
  std::vector<int32_t> list = GetAllNotPlayedLevels();
  // Removes every copy of the number; the list is written back even if there was none.
  list.erase(std::remove(list.begin(), list.end(), level), list.end());
  WriteStoredJson(Constants::KEY_USER_NOT_PLAYED_LEVELS, list);
}

// ---- debug ----------------------------------------------------------------------------

Kivra::Task<> LevelMgr::DebugUpdateToLevel(int32_t level) {
  // Numbers below 1 are raised to 1. As in the other debug steps, SaveData is set before the load,
  // which reads the level from there.
  _level = std::max(level, 1);
  SaveData::SetGameLevel(_level);
  co_await Kivra::NextFrame();
  LoadLevelData();
  co_await Kivra::NextFrame();
}

Kivra::Task<> LevelMgr::DebugUpdateToNextLevel() {
  _level += 1;
  SaveData::SetGameLevel(_level);
  co_await Kivra::NextFrame();
  LoadLevelData();
}

Kivra::Task<> LevelMgr::DebugUpdateToLastLevel() {
  // Stepping back stops at level 1, which is then simply loaded again.
  _level = std::max(_level - 1, 1);
  SaveData::SetGameLevel(_level);
  co_await Kivra::NextFrame();
  LoadLevelData();
}

void LevelMgr::DebugUpdateToNextSeedIndex(GameMode mode) { LevelCacheMgr::S().DebugUpdateToNextSeedIndex(mode); }

void LevelMgr::DebugUpdateToLastSeedIndex(GameMode mode) { LevelCacheMgr::S().DebugUpdateToLastSeedIndex(mode); }

// A shorter form of UpdateAndLoadNextData: it logs the pass, loads the next level a frame later
// and updates the base colour count, but leaves out the ads, cake, daily and basket steps.
Kivra::Task<> LevelMgr::UpdateAndLoadNextLevel() {
  SaveData::SetGameLevel(_level + 1);
  SaveData::SetGameRealLevel(_level + 1);
  LogPassedLevel();
  co_await Kivra::NextFrame();
  LoadLevelData();
  HandlerBaseColorCount();
}

// Can be called without a live manager, in which case the saved level answers. Right after a win
// the two can differ, as _level is refreshed later than SaveData.
int32_t LevelMgr::CurrentLevel() {
  LevelMgr* levels = S();
  return levels ? levels->Level() : SaveData::GameLevel();
}

}  // namespace MainGame
