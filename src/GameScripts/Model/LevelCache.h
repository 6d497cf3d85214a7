#pragma once
// The progress record of the running level: which colouring the attempt
// uses, how often it was retried, lost and revived, the props used, the time
// played and how full the tray was after each triple.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"

namespace MainGame {

struct LevelCache {
  int32_t level = 0;
  // Seed index of the attempt: 0 at first, one more with every retry.
  int32_t seed = 0;
  int32_t retry = 0;
  int32_t revive = 0;
  int32_t failed = 0;
  int32_t skipRevive = 0;
  int32_t backTime = 0;
  // Seconds of scaled frame time played in the attempt.
  float time = 0;
  int32_t undo = 0;
  int32_t solve = 0;
  int32_t shuffle = 0;
  // Free tray slots after each removed triple.
  std::vector<int32_t> empties;
  int32_t step = 0;
  bool isDaily = false;
  // Date key "{0}_{1}_{2}" of the daily challenge's day; null in the normal run.
  std::optional<std::string> today;
  // The level file behind the level.
  int32_t real = 0;

  KIVRA_FIELDS(LevelCache, level, seed, retry, revive, failed, skipRevive, backTime, time, undo, solve, shuffle,
               empties, step, isDaily, today, real)

  // The mean of the free slots; 0 when no triple was removed.
  float GetSpaceRate() const {
    if (empties.empty()) return 0;
    int64_t sum = 0;
    for (int32_t e : empties) sum += e;
    return float(sum) / float(empties.size());
  }
  // The share of triples that left exactly n free slots.
  float GetSpaceCountRate(int32_t n) const {
    if (empties.empty()) return 0;
    int count = 0;
    for (int32_t e : empties) count += e == n;
    return float(count) / float(empties.size());
  }
};

}  // namespace MainGame
