// The scene cursor: which background a level gets, and what is stored.
#include <algorithm>

#include "Engine/Core/Fields.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace MainGame {

int32_t ConfigMgr::LastReplaySceneId() { return CPlayerPrefs::GetInt(Constants::KEY_USER_REPLAY_SCENE, 0, true); }
void ConfigMgr::SetLastReplaySceneId(int32_t id) { CPlayerPrefs::SetInt(Constants::KEY_USER_REPLAY_SCENE, id, true); }

std::vector<int32_t> ConfigMgr::UsedScenes() const {
  auto text = CPlayerPrefs::GetString(Constants::KEY_USER_USED_SCENE, "", true);
  // Text that does not decrypt is reported; an empty one is not, as it is simply the default for a
  // player with nothing stored. Both read as no scenes used.
  if (!text) CPlayerPrefs::ReportBadValue(Constants::KEY_USER_USED_SCENE, "does not decrypt");
  if (!text || text->empty()) return {};
  // Read quietly, and reported under its key as other stored values are.
  if (auto value = Kivra::Json::Parse(*text)) {
    Kivra::FieldContext ctx;
    std::vector<int32_t> used;
    // Both tests are needed: problems gathered in the context reject the list even if Read itself
    // succeeds.
    if (Kivra::Codec<std::vector<int32_t>>::Read(used, *value, ctx) && ctx.ok()) return used;
  }
  CPlayerPrefs::ReportBadValue(Constants::KEY_USER_USED_SCENE, "is not a list of scene ids");
  return {};
}

void ConfigMgr::InitSceneInfo(const std::optional<std::string>& json) {
  std::vector<SceneInfo> rows;
  if (json) rows = ZorvFramework::JsonHelper::ToObject<std::vector<SceneInfo>>(*json).value_or(rows);
  _scenes.clear();
  // The rows are shared: the unused list, the current scene and the last scene point at the same
  // objects, so the range CreateSceneInfo writes into one shows in all of them.
  for (SceneInfo& r : rows) _scenes.push_back(std::make_shared<SceneInfo>(std::move(r)));
  // Sorted by start level so that back() is the row where the table ends, which CreateSceneInfo
  // counts from. Rows with the same start keep their order.
  std::stable_sort(_scenes.begin(), _scenes.end(), [](auto& a, auto& b) { return a->lv < b->lv; });
  _lastSceneInfo = _scenes.empty() ? nullptr : _scenes.back();
  const std::vector<int32_t> used = UsedScenes();
  _unUsedSceneList.clear();
  for (auto& s : _scenes)
    if (std::find(used.begin(), used.end(), s->id) == used.end()) _unUsedSceneList.push_back(s);
}

// Needs _currentSceneInfo to be set. The whole record is saved, not just the id, because a range
// given by CreateSceneInfo is not in the table and could not be read from there after a restart.
void ConfigMgr::StoreCurrentScene() {
  std::vector<int32_t> used = UsedScenes();
  if (std::find(used.begin(), used.end(), _currentSceneInfo->id) == used.end()) {
    used.push_back(_currentSceneInfo->id);
    CPlayerPrefs::SetString(Constants::KEY_USER_USED_SCENE, ZorvFramework::JsonHelper::ToJson(used), true);
  }
  CPlayerPrefs::SetRecord(Constants::KEY_USER_SCENE_INFO, *_currentSceneInfo);
}

SceneInfo ConfigMgr::GetSceneInfo(int level) {
  if (!_currentSceneInfo)
    if (auto stored = CPlayerPrefs::GetRecord<SceneInfo>(Constants::KEY_USER_SCENE_INFO))
      _currentSceneInfo = std::make_shared<SceneInfo>(std::move(*stored));
  // Only the upper end is compared, so a scene for levels 21 to 40 also stays for a lower level.
  if (_currentSceneInfo && _currentSceneInfo->to >= level) return *_currentSceneInfo;
  // The start is exclusive and the end inclusive: a row from 20 to 40 covers levels 21 to 40, and
  // the next row can start at 40 without overlap.
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [level](auto& s) { return s->lv < level && level <= s->to; });
  if (it != _scenes.end()) {
    // Taken off the unused list, or CreateSceneInfo would later hand it out as never shown.
    std::erase(_unUsedSceneList, *it);
    _currentSceneInfo = *it;
  } else {
    // No table at all: a scene of its own, so the background has something to show.
    _currentSceneInfo =
        _scenes.empty() ? std::make_shared<SceneInfo>(1, 0, level, "scene_1", "", "", "", "") : CreateSceneInfo(level);
  }
  StoreCurrentScene();
  return *_currentSceneInfo;
}

// After the table: every scene again in id order, 16 levels each on the grid
// that starts at the table's last level; scenes never shown come first.
std::shared_ptr<SceneInfo> ConfigMgr::CreateSceneInfo(int level) {
  // If the table ends at 100, level 101 gives k = 0 and the range 100 to 116, and level 117 gives
  // k = 1 and 116 to 132.
  const int k = (level - _lastSceneInfo->to) / 16;
  std::shared_ptr<SceneInfo> record;
  if (!_unUsedSceneList.empty()) {
    record = _unUsedSceneList.front();
    _unUsedSceneList.erase(_unUsedSceneList.begin());
  } else {
    int id = LastReplaySceneId() + 1;
    // Replays run through the ids from 1 to the last row's id and then start over; the id is
    // stored so the round goes on after a restart.
    if (id > _lastSceneInfo->id) id = 1;
    SetLastReplaySceneId(id);
    // An id with no row falls back to a row picked by k. The double remainder keeps the index in
    // range for a negative k too: with 5 scenes, -2 gives 3.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [id](auto& s) { return s->id == id; });
    record = it != _scenes.end()
                 ? *it
                 : _scenes[size_t(((k % int(_scenes.size())) + int(_scenes.size())) % int(_scenes.size()))];
  }
  const int lv = _lastSceneInfo->to + 16 * k;
  record->lv = lv;
  record->to = lv + 16;
  return record;
}

// More than a test: GetSceneInfo may move on to another scene and store it.
bool ConfigMgr::CheckToNextScene(int level) { return level == GetSceneInfo(level).to; }

// The month in the key has no leading zero. Months other than these four give no scene, so callers
// have to handle an empty answer.
std::optional<SceneInfo> ConfigMgr::DailySceneOfMonth(std::string_view monthKey) {
  if (monthKey == "2025_6") return SceneInfo(1, "daily_bg1");
  if (monthKey == "2025_7") return SceneInfo(2, "daily_bg2");
  if (monthKey == "2025_8") return SceneInfo(3, "daily_bg3");
  if (monthKey == "2025_9") return SceneInfo(4, "daily_bg1");
  return std::nullopt;
}

std::optional<SceneInfo> ConfigMgr::GetDailySceneInfo() const {
  return DailySceneOfMonth(DailyMgr::FormatMonthKey(DailyMgr::S().Date()));
}

// Marks the whole table as shown and keeps the ids already stored. With the unused list empty,
// CreateSceneInfo goes straight to replays.
void ConfigMgr::FixUsedScenes() {
  std::vector<int32_t> used = UsedScenes();
  for (auto& s : _scenes)
    if (std::find(used.begin(), used.end(), s->id) == used.end()) used.push_back(s->id);
  CPlayerPrefs::SetString(Constants::KEY_USER_USED_SCENE, ZorvFramework::JsonHelper::ToJson(used), true);
  _unUsedSceneList.clear();
}

}  // namespace MainGame
