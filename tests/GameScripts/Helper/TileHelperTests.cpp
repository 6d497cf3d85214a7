/*
 * Checks how a tile id and a skin number become an atlas and sprite name, and then a sprite from
 * the packed art. IconOf answers by id and skin alone, while BoardIconId also looks at which ids
 * the board holds, so its answer depends on the whole board. The flower skin changes with an
 * experiment group held in the ABTestMgr singleton, so a test builds its LevelDevice and sets the
 * group before it asks for icons. The last test needs the packed assets and is skipped without
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Helper/TileResLoader.h"
#include "support/LevelDevice.h"

using namespace MainGame;
using TestSupport::LevelDevice;
using TestSupport::LogLines;

namespace {
void Wood(int group) { ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, group); }
}  // namespace

TEST(TileHelper, TheFlowerSkinFollowsItsTestAtEveryCall) {
  LevelDevice device;
  Wood(1);
  EXPECT_EQ(TileHelper::GetTileColors(2, false).size(), 21u);
  EXPECT_EQ(TileHelper::IconOf(23, 2), (TileHelper::Icon{"Cards_Flowers_Atlas", "img_flowers1"}));
  Wood(2);
  // Under group 2 the flower skin has two more ids, 22 and 23. Only the head of the order is
  // pinned: it takes 1, 6, 11, 16, 20 and then comes back to 2 and 7, rather than counting up.
  const std::vector<int32_t> order = TileHelper::GetTileColors(2, false);
  ASSERT_EQ(order.size(), 23u);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 7), (std::vector<int32_t>{1, 6, 11, 16, 20, 2, 7}));
  EXPECT_EQ(TileHelper::IconOf(23, 2), (TileHelper::Icon{"Cards_Flowers_New_Atlas", "icon_flowers_23"}));
  EXPECT_EQ(TileHelper::GetTileColors(0, false).size(), 21u) << "other skins ignore the test";
}

TEST(TileHelper, EachSkinNamesItsSpritesAndFallsBackToItsFirstIcon) {
  LevelDevice device;
  Wood(1);
  struct Case {
    int32_t id, skin;
    TileHelper::Icon icon;
  };
  // An id outside a skin's range gets that skin's first icon: 22 and 0 in skin 1 both give
  // img_mahjong1. A skin number with no art of its own, 9 here, uses the atlas of skin 0.
  const Case cases[] = {
      {1, 0, {"Cards_Atlas", "img_red1"}},
      {17, 0, {"Cards_Atlas", "img_orange1"}},
      {21, 0, {"Cards_Atlas", "img_orange2"}},
      {0, 0, {"Cards_Atlas", "img_red1"}},
      {5, 9, {"Cards_Atlas", "img_yellow1"}},
      {12, 1, {"Cards_Mahjong_Atlas", "img_mahjong12"}},
      {22, 1, {"Cards_Mahjong_Atlas", "img_mahjong1"}},
      {0, 1, {"Cards_Mahjong_Atlas", "img_mahjong1"}},
      {21, 2, {"Cards_Flowers_Atlas", "img_flowers21"}},
      {7, 3, {"Cards_Similar_Atlas", "Similar_7"}},
      {22, 3, {"Cards_Similar_Atlas", "Similar_1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TileHelper::IconOf(c.id, c.skin), c.icon) << c.id << " in skin " << c.skin;
}

TEST(TileHelper, OnABoardAnIdTheSkinLacksTakesAnIconTheBoardDoesNotUse) {
  LevelDevice device;
  Wood(2);
  // A board dealt in the new flowers, then shown in the plain skin.
  const std::vector<int32_t> board{1, 22, 5, 23, 22, 9, 1, 14, 23, 5};
  EXPECT_EQ(TileHelper::BoardIconId(22, 2, board), 22) << "still in the new flowers";
  std::set<int32_t> shown;
  for (int32_t id : board) shown.insert(TileHelper::BoardIconId(id, 0, board));
  // The board holds 1, 5, 9, 14, 22 and 23. If 22 and 23 both fell back to icon 1, the set would
  // shrink to four, and tiles that do not match would look alike.
  EXPECT_EQ(shown.size(), 6u) << "six icons stay six pictures";
  for (int32_t id : {1, 5, 9, 14}) EXPECT_EQ(TileHelper::BoardIconId(id, 0, board), id);
  for (int32_t id : {22, 23}) {
    const int32_t stand = TileHelper::BoardIconId(id, 0, board);
    EXPECT_TRUE(stand >= 1 && stand <= 21);
    EXPECT_EQ(std::count(board.begin(), board.end(), stand), 0);
    EXPECT_EQ(TileHelper::BoardIconId(id, 0, std::vector<int32_t>(board.rbegin(), board.rend())), stand)
        << "the order of the board's tiles does not matter";
  }
  // Off the board the lookup's own fallback stays.
  EXPECT_EQ(TileHelper::IconOf(22, 0).sprite, "img_red1");
}

TEST(TileHelper, SpritesComeFromTheSkinsPackedAtlas) {
  if (!LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets; build the app first";
  LogLines log;
  LevelDevice device;
  Wood(1);
  const Kivra::Sprite blue = TileHelper::GetTileIconWithId(4, 0);
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue.name, "img_blue1");
  EXPECT_EQ(TileHelper::GetTileIconWithId(3, 1).name, "img_mahjong3");
  EXPECT_EQ(TileHelper::GetBoardTileIconWithId(22, 3, std::vector<int32_t>{1, 22}).name, "Similar_2");
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error), 0);

  // An atlas that is not there gives no sprite, and says so once.
  EXPECT_FALSE(TileResLoader::S().GetSpriteByName("Cards_Missing_Atlas", "img_red1"));
  // A second sprite name from the same absent atlas adds no second line: the report is made per
  // atlas, not per sprite.
  EXPECT_FALSE(TileResLoader::S().GetSpriteByName("Cards_Missing_Atlas", "img_red2"));
  EXPECT_EQ(log.Containing("no sprite atlas \"Cards_Missing_Atlas\""), 1);
}
