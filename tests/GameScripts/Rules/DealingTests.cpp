#include <gtest/gtest.h>

#include "GameScripts/Rules/Dealing.h"
#include "GameScripts/Rules/TileColors.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"

namespace {

LevelLayers Grid(int cells) {
  LevelLayers layers;
  for (int i = 0; i < cells; ++i) layers[i % 2].push_back(LevelLayer(0, 2 * i, 0));
  return layers;
}

TEST(Dealing, GroupsTakeIconsInMapOrderAndTheSeededShuffleScatters) {
  LevelSeed seed;
  seed.seed = 1;
  seed.groups[5] = 1;
  seed.groups[2] = 2;
  const std::vector<int32_t> icons{11, 22, 33};
  EXPECT_EQ(Rules::BuildDeck(seed.groups, icons), (std::vector<int32_t>{11, 11, 11, 22, 22, 22, 22, 22, 22}));

  auto expected = Rules::BuildDeck(seed.groups, icons);
  CustomExtensions::Shuffle(expected, 1);
  EXPECT_EQ(Rules::DealtIcons(seed, icons), expected);

  // Cells take the deck in layer-map order, then list order.
  auto layers = Grid(9);
  for (auto& cell : layers[0]) cell.cardtype = std::make_shared<CardType>(CardType::Key, 0);
  const auto counts = Rules::Deal(layers, seed, icons);
  std::vector<int32_t> dealt;
  for (const auto& [layer, cells] : layers)
    for (const auto& cell : cells) {
      dealt.push_back(cell.group);
      EXPECT_EQ(*cell.cardtype, CardType(0, 0));
    }
  EXPECT_EQ(dealt, expected);
  EXPECT_EQ(counts.get(11), 3);
  EXPECT_EQ(counts.get(22), 6);
  EXPECT_EQ(counts.begin()->first, expected[0]);  // counts keep first-dealt order
}

TEST(Dealing, DeckTooShortOrTooManyGroups) {
  LevelSeed seed;
  seed.groups[1] = 1;
  auto layers = Grid(4);
  EXPECT_THROW(Rules::Deal(layers, seed, {1}), std::out_of_range);
  seed.groups[2] = 1;
  EXPECT_THROW(Rules::BuildDeck(seed.groups, {1}), std::out_of_range);
}

TEST(TileColors, FixedOrdersWithoutShuffle) {
  std::vector<int32_t> plain(21);
  for (int i = 0; i < 21; ++i) plain[size_t(i)] = i + 1;
  EXPECT_EQ(Rules::DealingOrder(Rules::ColorFamilies(0, false), false), plain);
  EXPECT_EQ(Rules::DealingOrder(Rules::ColorFamilies(7, false), false), plain);  // unknown skin: plain
  EXPECT_EQ(Rules::DealingOrder(Rules::ColorFamilies(3, false), false),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20}));
  const auto flowers = Rules::DealingOrder(Rules::ColorFamilies(2, true), false);
  ASSERT_EQ(flowers.size(), 23u);
  EXPECT_EQ(std::vector<int32_t>(flowers.begin(), flowers.begin() + 7), (std::vector<int32_t>{1, 6, 11, 16, 20, 2, 7}));
}

TEST(TileColors, ShuffledOrderStillTakesOneOfEachFamilyInTurn) {
  const auto families = Rules::ColorFamilies(0, false);
  for (int run = 0; run < 20; ++run) {
    const auto order = Rules::DealingOrder(families, true);
    ASSERT_EQ(order.size(), 21u);
    // Position -> family index: six, six, then families 1, 2, 4, 5 twice, then family 1.
    const std::vector<int> familyAt{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 3, 4, 0, 1, 3, 4, 0};
    for (size_t p = 0; p < order.size(); ++p) {
      const auto& f = families[size_t(familyAt[p])];
      EXPECT_NE(std::find(f.begin(), f.end(), order[p]), f.end()) << "position " << p;
    }
  }
}

}  // namespace
