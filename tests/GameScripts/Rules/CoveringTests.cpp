#include <gtest/gtest.h>

#include "GameScripts/Rules/Covering.h"

namespace {

TEST(Covering, OverlapIsWithinOneUnitEachWay) {
  struct Case {
    int row, col;
    bool covers;
  };
  // Against a tile at (4, 4).
  for (const Case& c : {Case{5, 3, true}, Case{4, 4, true}, Case{3, 5, true}, Case{6, 4, false}, Case{4, 2, false},
                        Case{6, 6, false}, Case{2, 3, false}})
    EXPECT_EQ(Rules::Overlaps(4, 4, c.row, c.col), c.covers) << c.row << "," << c.col;
}

TEST(Covering, HigherLayersOnlyAndTopLayerFree) {
  LevelLayers layers;
  layers[0] = {LevelLayer(0, 0, 1), LevelLayer(0, 2, 1)};
  layers[1] = {LevelLayer(1, 1, 1)};
  layers[2] = {LevelLayer(0, 0, 1), LevelLayer(4, 4, 1)};
  const auto cells = Rules::Flatten(layers);
  const auto covers = Rules::CoverLists(cells);
  ASSERT_EQ(covers.size(), 5u);
  EXPECT_EQ(covers[0], (std::vector<int32_t>{2, 3}));  // layer 1 first, then layer 2
  EXPECT_EQ(covers[1], (std::vector<int32_t>{2}));
  EXPECT_EQ(covers[2], (std::vector<int32_t>{3}));
  EXPECT_TRUE(covers[3].empty());
  EXPECT_TRUE(covers[4].empty());

  std::vector<bool> off(5, false);
  EXPECT_FALSE(Rules::IsFree(covers[0], off));
  off[2] = off[3] = true;  // both coverers in the tray
  EXPECT_TRUE(Rules::IsFree(covers[0], off));
}

TEST(Covering, OnlyLayerIsTop) {
  LevelLayers layers;
  layers[3] = {LevelLayer(0, 0, 1), LevelLayer(0, 2, 1)};
  for (const auto& c : Rules::CoverLists(Rules::Flatten(layers))) EXPECT_TRUE(c.empty());
}

}  // namespace
