#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Fields.h"

// A band of failure totals and what it adds to the player's colour count.
struct SeedColorLayer {
  int32_t start = 0;
  int32_t end = 0;
  int32_t color = 0;

  KIVRA_FIELDS(SeedColorLayer, start, end, color)
};

// A row of the colour-difficulty table: a segment of levels, looked up by end.
struct SeedColor {
  int32_t start = 0;
  int32_t end = 0;
  std::vector<SeedColorLayer> layers;

  KIVRA_FIELDS(SeedColor, start, end, layers)
};
