#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Model/LevelSeed.h"

// One level, as a level file holds it.
struct LevelInfo {
  // The level number the player is on; set again at load.
  int32_t level = 0;
  // The number of the file actually used; differs from level beyond 600.
  int32_t real = 0;
  // Date key of a daily-challenge level; null in the normal run.
  std::optional<std::string> date;
  // The n-th attempt plays seeds[n mod count].
  std::vector<LevelSeed> seeds;
  LevelLayers layers;

  KIVRA_FIELDS(LevelInfo, level, real, date, seeds, layers)
};
