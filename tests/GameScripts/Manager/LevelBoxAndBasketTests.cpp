/*
 * Checks which cells of a small generated board turn into special tiles when the random-reward box
 * and the victory basket are applied, and what each feature stores afterwards. Board and Counts
 * turn one icon map into cells and totals, so the two arguments of a call agree, and Kinds tallies
 * the outcome by card type. The managers are singletons fed from saved data, so a test sets group,
 * level and counters first, then builds a board, calls the manager and reads back cells and
 * record. Time and restarts come from the simulated PlayerDevice.
 */
#include <gtest/gtest.h>

#include <map>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;

namespace {

// UpdateGameLevel is given the mode but no level, so both stored numbers must be in place before
// it runs.
void PlayLevel(int level) {
  SaveData::SetGameLevel(level);
  SaveData::SetGameRealLevel(level);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
}

// Icons 3 x9, 5 x6, 8 x6, one layer, one cell after another.
LevelLayers Board(const std::map<int, int>& icons) {
  LevelLayers layers;
  auto& cells = layers[0];
  // The map is walked in ascending icon order, so cells of one icon lie together: {1: 3, 2: 6}
  // gives x from 0 to 16 in steps of 2, the first three cells with icon 1.
  for (auto [icon, n] : icons)
    for (int i = 0; i < n; ++i) cells.emplace_back(int32_t(cells.size()) * 2, 0, icon);
  return layers;
}

Rules::IconCounts Counts(const std::map<int, int>& icons) {
  Rules::IconCounts counts;
  for (auto [icon, n] : icons) counts[icon] = n;
  return counts;
}

// The result is not const for the callers, so asking it for a kind the board lacks gives 0 instead
// of failing.
std::map<int, int> Kinds(const LevelLayers& layers) {
  std::map<int, int> kinds;
  for (const auto& [layer, cells] : layers)
    for (const auto& cell : cells) ++kinds[KindOf(cell.cardtype)];
  return kinds;
}

struct Box : ::testing::Test {
  PlayerDevice device;
  static LevelRandomRewardMgr& boxes() { return LevelRandomRewardMgr::S(); }
  void SetUp() override { ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestKeyRewardNo, 2); }
  // Returns whether a box record exists after the call. A level that earns no box must also leave
  // none from the level before, or the false cases below would read the older record.
  bool Fix(int level, LevelLayers& layers, const std::map<int, int>& icons, std::vector<int32_t> used = {}) {
    boxes().FixKeyTile(level, layers, Counts(icons), used);
    return boxes().Info().has_value();
  }
};

}  // namespace

TEST_F(Box, TheFewestIconOutsideTheCakesBecomesKeysOnTheFirstAttemptOnly) {
  const std::map<int, int> icons{{3, 9}, {5, 6}, {8, 6}};
  PlayLevel(25);
  LevelLayers layers = Board(icons);
  // Icons 5 and 8 tie at six tiles, below the nine of icon 3. Icon 5 is in the used list, so 8
  // becomes the keys and the count is 6.
  ASSERT_TRUE(Fix(25, layers, icons, {5}));
  EXPECT_EQ(boxes().Info()->count, 6);
  EXPECT_EQ(boxes().Info()->date, "2025-06-01");
  // Tests both directions at once: each cell of icon 8 is a key and no other cell is. The cell
  // keeps its icon number when its kind changes.
  for (const auto& cell : layers[0]) EXPECT_EQ(KindOf(cell.cardtype) == CardType::Key, cell.group == 8);
  EXPECT_TRUE(boxes().IsRandomRewardLevel(25));
  EXPECT_TRUE(boxes().NeedGuide());

  // Kept across a restart; the guide is shown once.
  boxes().ShowedGuide();
  device.Restart();
  ASSERT_TRUE(boxes().Info());
  EXPECT_FALSE(boxes().NeedGuide());

  // Building the same level again, or a retry, removes the box.
  LevelLayers again = Board(icons);
  EXPECT_FALSE(Fix(25, again, icons));
  EXPECT_EQ(Kinds(again)[CardType::Key], 0);
  EXPECT_FALSE(CPlayerPrefs::HasKey(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO));
  PlayLevel(25);
  // Counts a retry on the current level record, so the next build is no longer a first attempt.
  LevelCacheMgr::S().UpdateRetry();
  LevelLayers retry = Board(icons);
  EXPECT_FALSE(Fix(25, retry, icons));
}

TEST_F(Box, WhichLevelsGetABoxByTheDaysWonLevelsClaimedBoxesAndGroup) {
  const std::map<int, int> icons{{1, 3}, {2, 6}};
  // One row changes one condition. Four claimed boxes still allow another and five do not; level
  // 25 qualifies and level 24 does not. At level 40 in group 2, 1, 6 and 14 won levels give a box,
  // while 7 gives none.
  struct Case {
    int group, level, won, claimed;
    bool box;
  } cases[] = {
      {2, 25, 0, 4, true},  {1, 25, 0, 0, false}, {2, 24, 1, 0, false}, {2, 25, 0, 5, false},  {2, 40, 6, 0, true},
      {2, 40, 7, 0, false}, {2, 40, 1, 0, true},  {2, 40, 14, 0, true}, {3, 40, 13, 0, false},
  };
  int box = 1000;  // each case a level of its own: building a box level again drops its box
  for (const Case& c : cases) {
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestKeyRewardNo, c.group);
    PlayLevel(c.level);
    boxes().SetPassedCount(c.won);
    boxes().SetRewardCount(c.claimed);
    LevelLayers layers = Board(icons);
    // The number passed here only keeps the cases apart. The level rule follows PlayLevel: the
    // level 24 row passes 1003 and still gets no box.
    EXPECT_EQ(Fix(++box, layers, icons), c.box) << c.group << " " << c.level << " " << c.won;
  }
  // Above 14 won levels, about one in ten.
  int drawn = 0;
  // The draw runs on what the last case left behind: group 3, level 40 and no claimed boxes.
  // Reordering the table changes the conditions measured here.
  boxes().SetPassedCount(20);
  for (int i = 0; i < 400; ++i) {
    LevelLayers layers = Board(icons);
    drawn += Fix(5000 + i, layers, icons);
  }
  // One in ten of 400 is 40 with a standard deviation of about 6, so limits of 15 and 70 leave at
  // least four deviations on either side.
  EXPECT_GT(drawn, 15);
  EXPECT_LT(drawn, 70);
}

TEST_F(Box, KeysTimeAndClaimSaveTheRecordAndAClaimCountsOnce) {
  const std::map<int, int> icons{{1, 3}, {2, 6}};
  PlayLevel(25);
  LevelLayers layers = Board(icons);
  ASSERT_TRUE(Fix(25, layers, icons));
  EXPECT_EQ(boxes().Info()->count, 3);
  // Two of the three keys are not enough; the next call brings the total to 3, which equals the
  // count, and the reward becomes due.
  boxes().HandleMergeKeyTile(2);
  EXPECT_FALSE(boxes().IsNeedShowReward(25));
  boxes().HandleMergeKeyTile(1);
  EXPECT_TRUE(boxes().IsNeedShowReward(25));
  EXPECT_FALSE(boxes().IsNeedShowReward(26));
  device.Step(30);
  boxes().UpdateTime();
  boxes().UpdateReward();
  boxes().UpdateReward();
  EXPECT_FALSE(boxes().IsNeedShowReward(25)) << "claimed once";
  EXPECT_EQ(boxes().RewardCount(), 1);

  device.Restart();
  const auto& info = boxes().Info();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->current, 3);
  EXPECT_TRUE(info->reward);
  // One UpdateTime call leaves 1/60 in the record, although the device was stepped 30 times before
  // it.
  EXPECT_NEAR(info->time, 1.0f / 60, 1e-4);

  // A failed box is never shown as earned.
  LevelRandomRewardInfo failed = *info;
  // The keys still stand at 3 of 3 and the claim is cleared, so the failed flag alone has to hold
  // the reward back.
  failed.reward = false;
  failed.failed = true;
  // The manager already holds its record, so a record written directly to the preferences has to
  // be loaded by hand.
  CPlayerPrefs::SetRecord(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO, failed);
  LevelRandomRewardMgr::S().LoadLevelRandomRewardInfo();
  EXPECT_FALSE(LevelRandomRewardMgr::S().IsNeedShowReward(25));
}

TEST_F(Box, DailyCountsStartAgainOnANewDayAndCountOnlyAboveLevel25) {
  PlayLevel(25);
  boxes().UpdatePassedLevel();
  EXPECT_EQ(boxes().PassedCount(), 0);
  PlayLevel(26);
  boxes().UpdatePassedLevel();
  boxes().UpdatePassedLevel();
  EXPECT_EQ(boxes().PassedCount(), 2);
  // Moving the clock past midnight is enough: the next read of the count gives 0 and the stored
  // day has moved on, without a restart.
  device.SetNow(2025, 6, 2, 0, 0, 1);
  EXPECT_EQ(boxes().PassedCount(), 0);
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_TIME, "", true), "2025-06-02");
}

namespace {
struct Basket : ::testing::Test {
  PlayerDevice device;
  void SetUp() override { ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_VictoryBasket, 2); }
  VictoryBasketMgr& basket() { return *VictoryBasketMgr::S(); }
};
}  // namespace

TEST_F(Basket, EachStreakPlacesItsTilesOnDifferentNormalCells) {
  const std::map<int, int> icons{{1, 3}, {2, 6}, {4, 3}};
  struct Case {
    // The tiles add up with the streak: a bomb at 1, an add-count as well at 2, a rainbow as well
    // at 3. Streaks of 0, -1 and 4 place nothing.
    int streak, bombs, addCounts, rainbows;
  } cases[] = {{0, 0, 0, 0}, {-1, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 1, 0}, {3, 1, 1, 1}, {4, 0, 0, 0}};
  // Repeated runs bring out a clash, since two tiles put on the same cell would leave one kind
  // short.
  for (const Case& c : cases)
    for (int run = 0; run < 20; ++run) {
      SaveData::SetVictoryBasketCount(c.streak);
      LevelLayers layers = Board(icons);
      basket().FixToVictoryBasketTile(layers, Counts(icons));
      auto kinds = Kinds(layers);
      EXPECT_EQ(kinds[CardType::Bomb], c.bombs) << c.streak;
      EXPECT_EQ(kinds[CardType::AddCount], c.addCounts) << c.streak;
      EXPECT_EQ(kinds[CardType::Rainbow], c.rainbows) << c.streak;
      for (const auto& cell : layers[0])
        if (KindOf(cell.cardtype) == CardType::Rainbow) EXPECT_EQ(cell.group, 2) << "the icon with most tiles";
    }
}

TEST_F(Basket, CakeAndKeyCellsAreNotNormalAndTooFewCellsPlaceNothing) {
  // The most-tiles icon is all cakes: no rainbow, but a bomb and an add-count.
  std::map<int, int> icons{{1, 3}, {2, 6}};
  LevelLayers layers = Board(icons);
  for (auto& cell : layers[0])
    if (cell.group == 2) cell.cardtype = std::make_shared<CardType>(CardType::Cake, 1);
  SaveData::SetVictoryBasketCount(3);
  // The counts still give icon 2 six tiles, so it remains the icon for the rainbow although none
  // of its cells is normal. The three cells of icon 1 take the other two tiles.
  basket().FixToVictoryBasketTile(layers, Counts(icons));
  auto kinds = Kinds(layers);
  EXPECT_EQ(kinds[CardType::Rainbow], 0);
  EXPECT_EQ(kinds[CardType::Bomb], 1);
  EXPECT_EQ(kinds[CardType::AddCount], 1);
  EXPECT_EQ(kinds[CardType::Cake], 6);

  LevelLayers one;
  // A streak of 2 needs two cells. With one cell neither tile is placed, rather than the bomb
  // alone.
  one[0].emplace_back(0, 0, 1);
  SaveData::SetVictoryBasketCount(2);
  basket().FixToVictoryBasketTile(one, Counts({{1, 1}}));
  EXPECT_EQ(KindOf(one[0][0].cardtype), CardType::Normal);

  SaveData::SetVictoryBasketCount(3);
  basket().FixToVictoryBasketTile(one, {});
  EXPECT_EQ(KindOf(one[0][0].cardtype), CardType::Normal) << "no counts, nothing at all";
}

TEST_F(Basket, WinsCountOnlyInTheTestAndALossRestartGoesToMinusOne) {
  basket().Success_VictoryBasketDataHandle();
  basket().Success_VictoryBasketDataHandle();
  EXPECT_EQ(VictoryBasketMgr::GetVictoryBasketCount(), 2);
  basket().ResertVictoryBasketCount();
  EXPECT_EQ(VictoryBasketMgr::GetVictoryBasketCount(), -1);
  basket().Success_VictoryBasketDataHandle();
  EXPECT_EQ(VictoryBasketMgr::GetVictoryBasketCount(), 0) << "the first win after a loss counts nothing";

  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_VictoryBasket, 1);
  basket().Success_VictoryBasketDataHandle();
  EXPECT_EQ(VictoryBasketMgr::GetVictoryBasketCount(), 0);
  // The streak is written directly, past the group check on wins, so it is the group that keeps
  // the tiles off the board.
  SaveData::SetVictoryBasketCount(2);
  LevelLayers layers = Board({{1, 6}});
  basket().FixToVictoryBasketTile(layers, Counts({{1, 6}}));
  EXPECT_EQ(Kinds(layers)[CardType::Normal], 6) << "the feature is off";
  EXPECT_FALSE(basket().Fail_ShowVictoryBasketPanel());
}
