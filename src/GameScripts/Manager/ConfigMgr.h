#pragma once
// The shipped configuration tables and the lookups on them: the level gifts,
// the difficulty segments, the difficulty and replacement maps, the two
// turntable tables and the background scenes. Init reads the gift table at
// once and the others one a frame; nobody waits for them, and until a table
// is in, its lookups see an empty one. A table that is missing or damaged is
// logged and stays empty.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/Model/SceneInfo.h"
#include "GameScripts/Model/SeedColor.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class ConfigMgr : public ZorvFramework::TMonoSingleton<ConfigMgr> {
  KIVRA_COMPONENT(ConfigMgr, ZorvFramework::TMonoSingleton<ConfigMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/ConfigMgr";

  void Init();

  // The gift that covers `level`: the cursor's while it is not behind the
  // level, else the next in the table (or one every 10 levels beyond it),
  // which becomes the stored cursor.
  RewardInfo GetRewardInfo(int level);
  // The difficulty segment ending at `level`.
  std::optional<SeedColor> GetSeedColor(int level) const;

  // The scene of a level; moves and stores the cursor, never back.
  SceneInfo GetSceneInfo(int level);
  bool CheckToNextScene(int level);
  // The daily challenge's background for its selected month.
  std::optional<SceneInfo> GetDailySceneInfo() const;
  static std::optional<SceneInfo> DailySceneOfMonth(std::string_view monthKey);
  void FixUsedScenes();

  // The steps of Init, each from a table's text (none: missing); tests feed
  // their own tables through these.
  void InitRewardList(const std::optional<std::string>& json);
  void InitSceneInfo(const std::optional<std::string>& json);
  void InitDifficultyConfig(const std::optional<std::string>& json);
  void GetUserState(const std::optional<std::string>& json);
  void GetLevelReplacement(const std::optional<std::string>& json);
  void GetTurnTableData(const std::optional<std::string>& reward, const std::optional<std::string>& pool);

  // Stored: the last scene replayed after the table ran out.
  static int32_t LastReplaySceneId();
  static void SetLastReplaySceneId(int32_t id);

  const std::vector<RewardInfo>& rewards() const { return _list; }
  int lastRewardLevel() const { return _lastRewardLevel; }
  RewardType lastRewardType() const { return _lastRewardType; }
  bool loaded() const { return m_Loaded; }

 private:
  Kivra::Routine LoadRest();
  std::optional<std::string> LoadTable(std::string_view name);
  RewardInfo CreateRewardInfo(int level) const;
  std::shared_ptr<SceneInfo> CreateSceneInfo(int level);
  void StoreCurrentScene();
  std::vector<int32_t> UsedScenes() const;

  Kivra::Own<ZorvFramework::ResLoader> _res;
  std::vector<RewardInfo> _list;
  // Shared, so that a scene given a new range beyond the table changes in the table too.
  std::vector<std::shared_ptr<SceneInfo>> _scenes;
  std::vector<SeedColor> _colors;
  std::shared_ptr<SceneInfo> _currentSceneInfo;
  std::shared_ptr<SceneInfo> _lastSceneInfo;
  std::vector<std::shared_ptr<SceneInfo>> _unUsedSceneList;
  int _lastRewardLevel = 0;
  RewardType _lastRewardType = RewardType::None;
  std::optional<RewardInfo> _currentRewardInfo;
  bool m_Inited = false;
  bool m_Loaded = false;
};

}  // namespace MainGame
