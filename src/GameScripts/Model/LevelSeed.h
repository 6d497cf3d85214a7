#pragma once

#include <cstdint>

#include "Engine/Core/Fields.h"

// Group number to its number of triples. Colours go to the groups in this
// map's order, so order matters as much as the counts.
using LevelGroups = Kivra::OrderedMap<int32_t, int32_t>;

// One colouring of a level.
struct LevelSeed {
  int32_t seed = 0;
  LevelGroups groups;

  KIVRA_FIELDS(LevelSeed, seed, groups)
};
