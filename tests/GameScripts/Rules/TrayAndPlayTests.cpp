/*
 * Exercises the tray's ordering and grouping helpers, then plays small games through the rules.
 * Row sets its tiles two steps apart on one layer so that none covers another, and their order
 * gives the index that Tap takes. A game keeps its tray between taps, so an expected outcome
 * depends on the taps before it.
 */
#include <gtest/gtest.h>

#include "GameScripts/Rules/Play.h"
#include "GameScripts/Rules/Tray.h"

namespace {

auto Id = [](int v) { return v; };

TEST(Tray, GroupedByIconInFirstEntryOrder) {
  // A, B, then another A: A, A, B.
  EXPECT_EQ(Rules::GroupedOrder(std::vector<int>{1, 2, 1}, Id), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(Rules::GroupedOrder(std::vector<int>{3, 1, 2, 1, 3, 2}, Id), (std::vector<int>{3, 3, 1, 1, 2, 2}));
  EXPECT_FLOAT_EQ(Rules::SlotX(1), -272.f);

  // Leaving tiles keep their place in the order but are no triple candidates.
  struct Tile {
    int id;
    bool merged;
  };
  const std::vector<Tile> tray{{2, true}, {2, true}, {5, false}, {2, true}, {2, false}};
  const auto groups =
      Rules::TripleGroups(tray, [](const Tile& t) { return t.id; }, [](const Tile& t) { return t.merged; });
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.begin()->first, 2);
  // Four entries have id 2, but three of them are merged, which leaves one in the group.
  EXPECT_EQ(groups.at(2).size(), 1u);
  EXPECT_EQ(groups.at(5).size(), 1u);
}

// A single layer of free tiles with the given icons.
LevelLayers Row(const std::vector<int32_t>& icons) {
  LevelLayers layers;
  for (size_t i = 0; i < icons.size(); ++i) layers[0].push_back(LevelLayer(0, int32_t(2 * i), icons[i]));
  return layers;
}

TEST(Play, SeventhTileLosesUnlessItCompletesATriple) {
  {
    Rules::Play play(Row({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(play.Tap(i), Rules::Outcome::Playing);
    EXPECT_EQ(play.Tap(6), Rules::Outcome::Lost);
    EXPECT_THROW(play.Tap(7), std::logic_error);
  }
  {
    Rules::Play play(Row({1, 1, 2, 3, 4, 5, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    for (size_t i = 0; i < 6; ++i) play.Tap(i);
    // The first six taps leave 1, 1, 2, 3, 4, 5. The seventh brings the third 1, so that triple
    // leaves and four tiles remain.
    EXPECT_EQ(play.Tap(6), Rules::Outcome::Playing);
    EXPECT_EQ(play.Tray().size(), 4u);
  }
}

TEST(Play, CoveredTilesWaitAndTheLastTripleWins) {
  LevelLayers layers;
  layers[0] = {LevelLayer(0, 0, 1), LevelLayer(0, 2, 1)};
  layers[1] = {LevelLayer(0, 1, 1)};
  Rules::Play play(layers);
  EXPECT_FALSE(play.IsFree(0));
  EXPECT_THROW(play.Tap(0), std::logic_error);
  // Indices run through the layers in order: 0 and 1 lie in layer 0, and 2 is the tile above that
  // covers both.
  EXPECT_EQ(play.FreeCells(), std::vector<int32_t>{2});
  play.Tap(2);
  EXPECT_EQ(play.FreeCells(), (std::vector<int32_t>{0, 1}));
  play.Tap(0);
  EXPECT_EQ(play.Tap(1), Rules::Outcome::Won);
  EXPECT_TRUE(play.Tray().empty());
}

}  // namespace
