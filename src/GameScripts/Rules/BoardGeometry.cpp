/*
 * Works out tile counts, scales and stacking heights from plain numbers and cell lists, without
 * touching any state.
 */
#include "GameScripts/Rules/BoardGeometry.h"

#include <algorithm>

#include "GameScripts/Rules/Covering.h"

namespace Rules {

int32_t TilesOfSpan(int32_t span) { return span / 2 + (span % 2) + 1; }

float DefaultTileScale(int32_t rows, int32_t cols) {
  // Larger extents are tested first and either one decides: 9 rows by 6 columns give 1.0, not 1.3.
  if (rows == 9 || cols == 8) return 1.0f;
  if (rows == 8 || cols == 7) return 1.1f;
  if (rows == 7 || cols == 6) return 1.3f;
  if (rows < 7 || cols < 6) return 1.5f;
  return 1.0f;
}

float FittedTileScale(float width, float height, int32_t rows, int32_t cols) {
  // Needs rows above 0. Height 1068 with 8 rows gives 1068 / 133.5 / 8 = 1.0.
  const float byHeight = height / (44.0f / static_cast<float>(rows) + 128.0f) / static_cast<float>(rows);
  const float byWidth = width / 132.0f / static_cast<float>(cols);
  return std::min({byHeight, byWidth, 1.5f});
}

std::vector<float> StackOffsets(const LevelLayers& layers) {
  const auto cells = Flatten(layers);
  std::vector<float> offsets(cells.size(), 0.0f);
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (cells[j].layer == cells[i].layer - 1 && cells[j].row == cells[i].row && cells[j].col == cells[i].col) {
        // offsets[j] is already final because j comes before i.
        offsets[i] = offsets[j] + 10.0f;
        break;
      }
  return offsets;
}

}  // namespace Rules
