#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameScripts/Model/LevelInfo.h"

namespace LevelTool {

// One way the game can colour a level: a seed with its groups as stored, or
// after a colour reduction (which deals the board anew).
struct ReachableDeal {
  int32_t seedIndex = 0;
  int32_t removed = -1;  // -1 as stored, else the groups taken away
  LevelSeed seed;
  std::string Name() const;
};

// Every colouring a player can meet: each seed as stored and, for a seed
// with more than four groups, the reductions by 0 to (groups - 4) colours,
// the reach of every A/B group and base colour change. Duplicates are
// dropped. Levels without seeds play as stored: none.
std::vector<ReachableDeal> ReachableDeals(const LevelInfo& info);

// The level's layers dealt with the seed, icons numbered from 1.
LevelLayers DealLayers(const LevelLayers& layers, const LevelSeed& seed);

}  // namespace LevelTool
