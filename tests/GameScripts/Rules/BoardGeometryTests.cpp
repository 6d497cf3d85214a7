#include <gtest/gtest.h>

#include "GameScripts/Rules/BoardGeometry.h"

namespace {

TEST(BoardGeometry, SpansAndScales) {
  const int32_t tiles[] = {1, 2, 2, 3, 3};
  for (int32_t span = 0; span < 5; ++span) EXPECT_EQ(Rules::TilesOfSpan(span), tiles[span]);

  struct Case {
    int32_t rows, cols;
    float scale;
  };
  for (const Case& c : {Case{9, 2, 1.0f}, Case{3, 8, 1.0f}, Case{8, 3, 1.1f}, Case{7, 4, 1.3f}, Case{6, 5, 1.5f},
                        Case{10, 9, 1.0f}, Case{10, 5, 1.5f}})
    EXPECT_FLOAT_EQ(Rules::DefaultTileScale(c.rows, c.cols), c.scale) << c.rows << "x" << c.cols;
  EXPECT_FLOAT_EQ(Rules::FittedTileScale(1056, 1152, 2, 2), 1.5f);  // small boards stop at 1.5
  EXPECT_LT(Rules::FittedTileScale(1056, 1152, 9, 8), 1.0f);
}

TEST(BoardGeometry, StacksRiseOnlyOverTheLayerDirectlyBelow) {
  LevelLayers layers;
  layers[1] = {LevelLayer(4, 4, 0), LevelLayer(0, 0, 0)};
  layers[2] = {LevelLayer(4, 4, 0)};
  layers[3] = {LevelLayer(4, 4, 0), LevelLayer(0, 0, 0)};
  EXPECT_EQ(Rules::StackOffsets(layers), (std::vector<float>{0, 0, 10, 20, 0}));
}

}  // namespace
