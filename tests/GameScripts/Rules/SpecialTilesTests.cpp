/*
 * Checks the special-tile rules on small hand-made data: choosing an icon from tile counts, then
 * marking an icon's tiles on a layered board. The marking call changes the layers in place, so the
 * checks after it depend on what it left behind.
 */
#include <gtest/gtest.h>

#include "GameScripts/Rules/SpecialTiles.h"

namespace {

Rules::IconCounts Counts(std::initializer_list<std::pair<int32_t, int32_t>> list) {
  Rules::IconCounts c;
  for (auto [k, v] : list) c.set(k, v);
  return c;
}

TEST(SpecialTiles, IconChoices) {
  // The key icon skips the cake icon; ties keep the first.
  EXPECT_EQ(Rules::FewestTilesIcon(Counts({{3, 9}, {5, 6}, {8, 6}}), {5}), 8);
  EXPECT_EQ(Rules::FewestTilesIcon(Counts({{3, 9}, {5, 6}, {8, 6}}), {}), 5);
  EXPECT_FALSE(Rules::FewestTilesIcon(Counts({{3, 9}}), {3}));
  EXPECT_EQ(Rules::MostTilesIcon(Counts({{2, 6}, {7, 9}, {4, 9}})), 7);
  EXPECT_FALSE(Rules::MostTilesIcon({}));
}

TEST(SpecialTiles, MarkingWalksTheBoardInOrder) {
  LevelLayers layers;
  layers[0] = {LevelLayer(0, 0, 4), LevelLayer(0, 2, 1), LevelLayer(0, 4, 4)};
  layers[1] = {LevelLayer(1, 1, 4)};
  // Icon 4 has three tiles, two in layer 0 and one in layer 1. The limit of 2 is used up in layer
  // 0, so the layer 1 tile keeps its kind.
  EXPECT_EQ(Rules::MarkIconTiles(layers, 4, CardType(CardType::Cake, 1), 2), 2);
  EXPECT_EQ(*layers[0][0].cardtype, CardType(1, 1));
  EXPECT_EQ(*layers[0][2].cardtype, CardType(1, 1));
  EXPECT_EQ(*layers[1][0].cardtype, CardType(0, 0));
  EXPECT_NE(layers[0][0].cardtype, layers[0][2].cardtype);  // a kind of its own per cell

  const auto normal = Rules::NormalCells(layers);
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(normal[0], &layers[0][1]);
  EXPECT_EQ(Rules::NormalCells(layers, 4).size(), 1u);
}

}  // namespace
