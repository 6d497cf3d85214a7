#pragma once
// Level boxes: on some levels all tiles of one icon become keys; collecting
// every key and winning opens the box. Also counts, per day, the levels won
// above level 25 and the boxes claimed, which decide the next box.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// The box of one level, stored as JSON with these names in this order.
struct LevelRandomRewardInfo {
  int32_t level = 0;
  std::string date;  // "yyyy-MM-dd", the day the box was set up
  int32_t count = 0;
  int32_t current = 0;
  float time = 0;  // seconds played on the box level
  bool guide = false;
  bool failed = false;
  bool reward = false;

  KIVRA_FIELDS(LevelRandomRewardInfo, level, date, count, current, time, guide, failed, reward)
};

class LevelRandomRewardMgr : public ZorvFramework::TSingleton<LevelRandomRewardMgr> {
 public:
  // Seconds of the box countdown, in the groups that run one.
  static constexpr float PuzzleTime = 150;
  static constexpr int32_t FirstBoxLevel = 25;
  static constexpr int32_t MaxBoxesPerDay = 5;

  void OnSingletonInit() override { LoadLevelRandomRewardInfo(); }

  const std::optional<LevelRandomRewardInfo>& Info() const { return _info; }

  // Places the key tiles of a freshly coloured level, or drops the record.
  void FixKeyTile(int32_t level, LevelLayers& layers, const Rules::IconCounts& counts,
                  const std::vector<int32_t>& used);
  // Whether the level being built gets a box; may draw a random number.
  bool HasLevelRandomReward();
  // Whether the next level may draw a box at all (the draw is made when it starts).
  bool MayHaveLevelRandomReward();

  bool IsRandomRewardLevel(int32_t level) const;
  // The keys are complete, the box neither failed nor claimed yet.
  bool IsNeedShowReward(int32_t level) const;
  bool NeedGuide() const { return _info && !_info->guide; }
  void ShowedGuide();

  void HandleMergeKeyTile(int32_t count);
  // Adds the frame's scaled time.
  void UpdateTime();
  void UpdateFailed();
  void UpdateReward();
  // Once per won level, after the next level was stored.
  void UpdatePassedLevel();

  int32_t PassedCount();
  void SetPassedCount(int32_t value);
  int32_t RewardCount();
  void SetRewardCount(int32_t value);

  void UpdateLevelRandomRewardInfo();
  void LoadLevelRandomRewardInfo();

 private:
  template <class F>
  void Change(F&& f) {
    if (!_info) return;
    f(*_info);
    UpdateLevelRandomRewardInfo();
  }

  std::optional<LevelRandomRewardInfo> _info;
};

}  // namespace MainGame
