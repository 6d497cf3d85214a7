#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"

// The board's size rules over plain data: how many tiles an extent spans,
// the tile scale it earns, and how stacked tiles rise.
namespace Rules {

// Tiles a half-tile span covers: spans 0, 1, 2, 3, 4 give 1, 2, 2, 3, 3.
int32_t TilesOfSpan(int32_t span);

// The scale by extent: 9 rows or 8 columns 1.0, 8 or 7 give 1.1, 7 or 6
// give 1.3, smaller boards 1.5, anything larger 1.0.
float DefaultTileScale(int32_t rows, int32_t cols);

// The scale that fits the board area: the smaller of
// height / (44 / rows + 128) / rows and width / 132 / cols, at most 1.5.
float FittedTileScale(float width, float height, int32_t rows, int32_t cols);

// Per cell in board order (layers in map order, cells in list order): 10
// more than the first earlier tile at the same row and column one layer
// down, else 0. A column of tiles rises 0, 10, 20, ...
std::vector<float> StackOffsets(const LevelLayers& layers);

}  // namespace Rules
