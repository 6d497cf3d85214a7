/*
 * Reads the JSON tables through one resource loader and answers the gift and segment lookups.
 * Control runs from Init into the LoadRest coroutine; each table's text passes from LoadTable to
 * one parsing step. Gifts and segments stay in this object, the two integer maps go to UserData,
 * and the turntable lists go to static fields of TurnTableActivity_Handle. Gift lookups also
 * depend on a cursor saved in CPlayerPrefs, which takes precedence over the table.
 */
#include "GameScripts/Manager/ConfigMgr.h"

#include <algorithm>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/OrderedMap.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ConfigMgr)

using ZorvFramework::JsonHelper;

namespace {
template <class T>
std::optional<T> Read(const std::optional<std::string>& json) {
  if (!json) return std::nullopt;
  return JsonHelper::ToObject<T>(*json);
}
}  // namespace

// ---- loading ---------------------------------------------------------------------------------------

void ConfigMgr::Init() {
  // The flag flips before any work, so a second call returns at once even while LoadRest is still
  // between frames.
  if (std::exchange(m_Inited, true)) return;
  _res = ZorvFramework::ResLoader::Allocate("ConfigMgr");
  InitRewardList(LoadTable("reward_configs"));
  LoadRest();
}

Kivra::Routine ConfigMgr::LoadRest() {
  co_await Kivra::NextFrame();
  const bool b = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Background_814) == 2;
  InitSceneInfo(LoadTable(b ? "scene_config_b" : "scene_config"));
  co_await Kivra::NextFrame();
  InitDifficultyConfig(LoadTable("difficulty_config"));
  // Has to follow InitDifficultyConfig, which fills the segments that GetSeedColor searches.
  // Without a LevelMgr the step is skipped.
  if (LevelMgr* levels = LevelMgr::S()) levels->HandlerBaseColorCount();
  co_await Kivra::NextFrame();
  GetUserState(LoadTable("DifficultyLevel_config"));
  co_await Kivra::NextFrame();
  GetLevelReplacement(LoadTable("LevelReplacement_config"));
  co_await Kivra::NextFrame();
  GetTurnTableData(LoadTable("tbturntablereward"), LoadTable("tbturntablepool"));
  // Marks the end of the sequence, not its success: a table that LoadTable could not deliver does
  // not stop the steps after it.
  m_Loaded = true;
}

std::optional<std::string> ConfigMgr::LoadTable(std::string_view name) {
  if (!_res) return std::nullopt;
  // The loader logs a name it cannot load.
  Kivra::Own<Kivra::Object> asset = _res->LoadSync(name);
  if (!asset) return std::nullopt;
  // The text is copied out, so the result does not depend on the asset handle, which goes out of
  // scope on return.
  if (auto text = Kivra::AssetCast<Kivra::TextAsset>(asset)) return std::string(text->text());
  ZorvFramework::Log::e("[ConfigMgr] " + std::string(name) + " is not a text");
  return std::nullopt;
}

void ConfigMgr::InitRewardList(const std::optional<std::string>& json) {
  _list = Read<std::vector<RewardInfo>>(json).value_or(std::vector<RewardInfo>{});
  // Steps are differences between neighbours, so the sort must come first: levels 5, 12, 20 get
  // steps 5, 7, 8. GetRewardInfo also relies on the ascending order.
  std::stable_sort(_list.begin(), _list.end(),
                   [](const RewardInfo& a, const RewardInfo& b) { return a.level < b.level; });
  int prev = 0;
  _lastRewardLevel = 0;
  _lastRewardType = RewardType::None;
  for (RewardInfo& r : _list) {
    r.step = r.level - prev;
    prev = r.level;
    // The strict comparison lets the first of several gifts at the top level set the last type,
    // from which CreateRewardInfo continues the cycle.
    if (r.level > _lastRewardLevel) {
      _lastRewardLevel = r.level;
      _lastRewardType = r.type;
    }
  }
}

void ConfigMgr::InitDifficultyConfig(const std::optional<std::string>& json) {
  _colors = Read<std::vector<SeedColor>>(json).value_or(std::vector<SeedColor>{});
}

namespace {
std::unordered_map<int32_t, int32_t> IntMap(const std::optional<std::string>& json) {
  std::unordered_map<int32_t, int32_t> out;
  if (auto m = Read<Kivra::OrderedMap<int32_t, int32_t>>(json))
    for (auto& [k, v] : *m) out[k] = v;
  return out;
}
}  // namespace

void ConfigMgr::GetUserState(const std::optional<std::string>& json) {
  // A missing table leaves UserData as it was, while a text that yields no map replaces its data
  // with an empty one.
  if (json) UserData::S()->SetDifficultyLevel(IntMap(json));
}

void ConfigMgr::GetLevelReplacement(const std::optional<std::string>& json) {
  if (json) UserData::S()->SetLevelReplacementData(IntMap(json));
}

void ConfigMgr::GetTurnTableData(const std::optional<std::string>& reward, const std::optional<std::string>& pool) {
  // A malformed table keeps what was read before (nothing, at start-up).
  try {
    // Each list is assigned after its parse returns. If the reward text throws, the pool is not
    // parsed in this call; if the pool throws, the new reward list stays.
    if (reward) TurnTableActivity_Handle::turnTableActivityDataList = TurnTableJsonParse::Parse(*reward);
    if (pool) TurnTableActivity_Handle::turnTableActivityRewardPool = TurnTableJsonParse::ParseRewardPool(*pool);
  } catch (const std::exception& e) {
    ZorvFramework::Log::e(std::string("[ConfigMgr] turntable table: ") + e.what());
  }
  // A handle reached before the tables were in gave up; it starts now, so the entry appears this session.
  if (TurnTableActivity_Handle::CheckConfigLoadFinish())
    if (TurnTableActivity_Handle* handle = TurnTableActivity_Handle::S(); handle && !handle->InitializeFinish)
      handle->Initialize();
}

// ---- level gifts -----------------------------------------------------------------------------------

RewardInfo ConfigMgr::GetRewardInfo(int level) {
  // The saved cursor is read on first use. Init must have filled the gift list before this: with
  // an empty list the gift comes from CreateRewardInfo, and it is stored and kept until the level
  // passes it.
  if (!_currentRewardInfo) _currentRewardInfo = CPlayerPrefs::GetRecord<RewardInfo>(Constants::KEY_USER_REWARD_INFO);
  if (_currentRewardInfo && _currentRewardInfo->level >= level) return *_currentRewardInfo;
  // With gifts at 5, 12 and 20, level 13 finds the one at 20, and levels up to 20 then return that
  // same cursor.
  auto it = std::find_if(_list.begin(), _list.end(), [level](const RewardInfo& r) { return r.level >= level; });
  _currentRewardInfo = it != _list.end() ? *it : CreateRewardInfo(level);
  CPlayerPrefs::SetRecord(Constants::KEY_USER_REWARD_INFO, *_currentRewardInfo);
  return *_currentRewardInfo;
}

// Beyond the table a gift every 10 levels, the cycle going on after the table's last type.
RewardInfo ConfigMgr::CreateRewardInfo(int level) const {
  const RewardInfo cycle[] = {
      {RewardType::Coins, 0, 200}, {RewardType::Shuffle, 0, 1}, {RewardType::Solve, 0, 1}, {RewardType::Undo, 0, 2}};
  int i = -1;
  for (int k = 0; k < 4; ++k)
    if (cycle[k].type == _lastRewardType) {
      i = k;
      break;
    }
  // With the last table gift at 100, level 103 gives n = 1 and a gift at 110; level 115 gives n =
  // 2 and one at 120.
  const int n = (level - _lastRewardLevel) / 10 + 1;
  // A last type outside the cycle leaves i at -1, so n = 1 starts with Coins. The double modulo
  // keeps the index within 0 to 3 even for a negative sum.
  RewardInfo r = cycle[((i + n) % 4 + 4) % 4];
  r.step = 10;
  r.level = _lastRewardLevel + 10 * n;
  return r;
}

std::optional<SeedColor> ConfigMgr::GetSeedColor(int level) const {
  // Matches the end level exactly: a segment ending at 30 is found for 30 and not for 29.
  for (const SeedColor& c : _colors)
    if (c.end == level) return c;
  return std::nullopt;
}

}  // namespace MainGame
