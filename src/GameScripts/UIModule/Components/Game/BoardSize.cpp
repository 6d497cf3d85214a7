/*
 * Works out the tile scale and the board origin so that the occupied cells are centred on zero.
 * The constructor turns the row and column span into tile counts, picks a scale according to the
 * experiment groups and hands it to Make. GetTilePosition then maps cells to positions, one index
 * step being half a tile.
 */
#include "GameScripts/UIModule/Components/Game/BoardSize.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Format.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Rules/BoardGeometry.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

float BoardSize::ScaleFor(float maxWidth, float maxHeight, int32_t rows, int32_t cols, bool fitted,
                          bool oldFriendlyGroup4, int32_t level) {
  float scale = fitted ? Rules::FittedTileScale(maxWidth, maxHeight, rows, cols) : Rules::DefaultTileScale(rows, cols);
  // From level 3 on, this group gets 1.1 in place of 1.5 or 1.3; the tolerance allows for float
  // rounding.
  if (oldFriendlyGroup4 && level > 2 && (std::abs(scale - 1.5f) < 1e-4f || std::abs(scale - 1.3f) < 1e-4f))
    scale = 1.1f;
  return scale;
}

// With scale 1 and rows and columns 0 to 4, a tile is 132 wide and h is 66, so x is 66 - 198 =
// -132 and y is 198 - 66 = 132. Cell (0, 0) lies at (-132, 132) and cell (4, 4) at (132, -132).
BoardSize BoardSize::Make(float scale, int32_t minRow_, int32_t maxRow_, int32_t minCol_, int32_t maxCol_) {
  BoardSize s;
  const int32_t rs = maxRow_ - minRow_;
  const int32_t cs = maxCol_ - minCol_;
  s.scale = scale;
  s.width = s.height = 132.0f * scale;
  s.minRow = float(minRow_);
  s.maxRow = float(maxRow_);
  s.minCol = float(minCol_);
  s.maxCol = float(maxCol_);
  const float h = s.width * 0.5f;
  s.x = h - h * float(cs + 2) * 0.5f - s.width * float(minCol_) * 0.5f;
  s.y = s.height * float(minRow_) * 0.5f + (h * float(rs + 2) * 0.5f - h);
  s.center_x = 0;
  s.center_y = 0;
  return s;
}

BoardSize::BoardSize(float maxWidth, float maxHeight, int32_t minRow_, int32_t maxRow_, int32_t minCol_,
                     int32_t maxCol_) {
  const int32_t rows = Rules::TilesOfSpan(maxRow_ - minRow_);
  const int32_t cols = Rules::TilesOfSpan(maxCol_ - minCol_);
  auto& ab = ABTestMgr::S();
  const bool fitted = ab.GetABTestGroup("TEST_Scale_814") == 2;
  float s = fitted ? Rules::FittedTileScale(maxWidth, maxHeight, rows, cols) : Rules::DefaultTileScale(rows, cols);
  ZorvFramework::Log::i(Kivra::Format("[BoardSize] Tile Scale = {0}", s));
  s = ScaleFor(maxWidth, maxHeight, rows, cols, fitted, ab.GetABTestGroup("TEST_Oldfriendly1") == 4,
               LevelMgr::S()->Level());
  *this = Make(s, minRow_, maxRow_, minCol_, maxCol_);
}

Kivra::Vec3 BoardSize::GetTilePosition(int32_t row, int32_t col, float offsetY) const {
  // Rows grow downwards, hence the subtraction; offsetY is in unscaled units.
  return {x + width * 0.5f * float(col), scale * offsetY + (y - height * 0.5f * float(row)), 0};
}

bool BoardSize::ExtentOf(const LevelLayers& layers, int32_t& minRow_, int32_t& maxRow_, int32_t& minCol_,
                         int32_t& maxCol_) {
  // In a cell, x is the row and y the column. With no cells the result is false and the outputs
  // are left untouched.
  bool any = false;
  for (const auto& [layer, cells] : layers)
    for (const LevelLayer& c : cells) {
      if (!any) {
        minRow_ = maxRow_ = c.x;
        minCol_ = maxCol_ = c.y;
        any = true;
        continue;
      }
      minRow_ = std::min(minRow_, c.x);
      maxRow_ = std::max(maxRow_, c.x);
      minCol_ = std::min(minCol_, c.y);
      maxCol_ = std::max(maxCol_, c.y);
    }
  return any;
}

}  // namespace MainGame
