#pragma once
// One reward of any reward table: what, how much, and where in its table.
#include <cstdint>
#include <vector>

#include "Engine/Core/Fields.h"
#include "GameScripts/Model/GameDefine.h"

namespace MainGame {

struct RewardInfo {
  RewardType type = RewardType::None;
  // The level a level gift is due at; 0 where the table is not by level.
  int32_t level = 0;
  // Coins, or a number of props.
  int32_t count = 0;
  // Position in a stepped table.
  int32_t step = 0;

  RewardInfo() = default;
  RewardInfo(RewardType type, int32_t level, int32_t count) : type(type), level(level), count(count) {}
  void UpdateCount(int32_t cnt) { count = cnt; }

  friend bool operator==(const RewardInfo&, const RewardInfo&) = default;

  KIVRA_FIELDS(RewardInfo, type, level, count, step)
};

// A built-in list of level gifts, kept beside the shipped table that the game reads.
struct RewardConfigs {
  static std::vector<RewardInfo> GetRewardList() {
    return {{RewardType::Coins, 3, 200},  {RewardType::Undo, 5, 2},     {RewardType::Shuffle, 8, 2},
            {RewardType::Solve, 12, 2},   {RewardType::Coins, 16, 100}, {RewardType::Shuffle, 32, 1},
            {RewardType::Solve, 40, 1},   {RewardType::Undo, 50, 2},    {RewardType::Coins, 60, 200},
            {RewardType::Shuffle, 70, 1}, {RewardType::Solve, 80, 1},   {RewardType::Undo, 90, 2},
            {RewardType::Coins, 100, 200}};
  }
};

}  // namespace MainGame
