#pragma once
// The geometry of one level's board: the tile scale its extent earns in the
// board area, and where a half-tile cell lies in a layer node.
#include <cstdint>

#include "Engine/Core/Math.h"
#include "GameScripts/Model/LevelLayer.h"

namespace MainGame {

struct BoardSize {
  float x = 0;
  float y = 0;
  float scale = 1;
  float width = 132;
  float height = 132;
  float center_x = 0;
  float center_y = 0;
  float minRow = 0;
  float maxRow = 0;
  float minCol = 0;
  float maxCol = 0;

  BoardSize() = default;
  // The scale follows the A/B groups ("TEST_Scale_814", "TEST_Oldfriendly1")
  // and the player's level, and is logged.
  BoardSize(float maxWidth, float maxHeight, int32_t minRow, int32_t maxRow, int32_t minCol, int32_t maxCol);

  // The same without the groups and the log: for tests and tools.
  static BoardSize Make(float scale, int32_t minRow, int32_t maxRow, int32_t minCol, int32_t maxCol);
  // The scale rules alone.
  static float ScaleFor(float maxWidth, float maxHeight, int32_t rows, int32_t cols, bool fitted,
                        bool oldFriendlyGroup4, int32_t level);

  // Local position of a cell in its layer node, whose origin is the middle
  // of the board area.
  Kivra::Vec3 GetTilePosition(int32_t row, int32_t col, float offsetY) const;

  // Extent of every cell of a layer map; false for a map without cells.
  static bool ExtentOf(const LevelLayers& layers, int32_t& minRow, int32_t& maxRow, int32_t& minCol, int32_t& maxCol);
};

}  // namespace MainGame
