#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"

// Which tiles cover which. A tile spans two half-tile units each way, so two
// tiles overlap when their rows and their columns each differ by at most 1;
// tiles two units apart only touch.
namespace Rules {

bool Overlaps(int32_t row1, int32_t col1, int32_t row2, int32_t col2);

// A cell with its layer, in the order the board creates tiles: layers in map
// order, cells in list order.
struct PlacedCell {
  int32_t layer = 0;
  int32_t row = 0;
  int32_t col = 0;
};
std::vector<PlacedCell> Flatten(const LevelLayers& layers);

// For each cell, the indices of the cells that cover it: every overlapping
// cell of a higher layer, lower layers first, list order within a layer.
// Cells of the highest layer are covered by nothing.
std::vector<std::vector<int32_t>> CoverLists(const std::vector<PlacedCell>& cells);

// Free when every covering tile has left the board.
bool IsFree(const std::vector<int32_t>& covers, const std::vector<bool>& offBoard);

}  // namespace Rules
