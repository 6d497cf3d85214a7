/*
 * Maps a tile id and a skin to a picture, first to an atlas and sprite name and then through
 * TileResLoader to the sprite. IconOf and GetTileIconWithId make the same choice of skin, one
 * ending in names and the other in sprites, so a new skin needs a case in both. The flowers skin
 * has two sets, and the experiment group is asked on each call to choose between them. BoardIconId
 * stands in front of the lookup for ids the skin cannot draw, while FixToCakeTile changes the
 * level's layers themselves.
 */
#include "GameScripts/Helper/TileHelper.h"

#include <algorithm>
#include <array>
#include <set>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/TileResLoader.h"
#include "GameScripts/Rules/SpecialTiles.h"
#include "GameScripts/Rules/TileColors.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"

namespace MainGame {

namespace {

// The position is the id minus one: id 1 is img_red1 and id 15 is img_blue3, since the third round
// has no brown. Moving an entry changes the picture of that id.
constexpr std::array<const char*, 21> kPlainSprites{
    "img_red1",   "img_green1",  "img_brown1",  "img_blue1",   "img_yellow1", "img_purple1", "img_red2",
    "img_green2", "img_brown2",  "img_blue2",   "img_yellow2", "img_purple2", "img_red3",    "img_green3",
    "img_blue3",  "img_yellow3", "img_orange1", "img_green4",  "img_yellow4", "img_blue4",   "img_orange2"};

// Out of range reads as id 1.
int32_t Clamp(int32_t id, int32_t last) { return id >= 1 && id <= last ? id : 1; }

// Clamped before the table is indexed: ids 0 and 22 both read position 0 instead of going outside
// the array.
TileHelper::Icon PlainIcon(int32_t id) { return {"Cards_Atlas", kPlainSprites[size_t(Clamp(id, 21) - 1)]}; }
TileHelper::Icon MahjongIcon(int32_t id) {
  return {"Cards_Mahjong_Atlas", "img_mahjong" + std::to_string(Clamp(id, 21))};
}
TileHelper::Icon FlowersIcon(int32_t id) {
  return {"Cards_Flowers_Atlas", "img_flowers" + std::to_string(Clamp(id, 21))};
}
TileHelper::Icon NewFlowersIcon(int32_t id) {
  return {"Cards_Flowers_New_Atlas", "icon_flowers_" + std::to_string(Clamp(id, 23))};
}
TileHelper::Icon SimilarIcon(int32_t id) { return {"Cards_Similar_Atlas", "Similar_" + std::to_string(Clamp(id, 21))}; }

}  // namespace

bool TileHelper::NewFlowers() { return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 2; }

std::vector<int32_t> TileHelper::GetTileColors(int32_t skin, bool shuffle) {
  return Rules::DealingOrder(Rules::ColorFamilies(skin, skin == 2 && NewFlowers()), shuffle);
}

TileHelper::Icon TileHelper::IconOf(int32_t id, int32_t skin) {
  switch (skin) {
    case 1:
      return MahjongIcon(id);
    case 2:
      return NewFlowers() ? NewFlowersIcon(id) : FlowersIcon(id);
    case 3:
      return SimilarIcon(id);
    default:
      return PlainIcon(id);
  }
}

// Has to agree with the limits the icon functions clamp to, because BoardIconId takes ids up to
// this as drawable. Id 22 is drawn as itself in the new flowers and replaced on a board in the
// other sets.
int32_t TileHelper::IconIdCount(int32_t skin) { return skin == 2 && NewFlowers() ? 23 : 21; }

Kivra::Sprite TileHelper::SpriteOf(const Icon& icon) {
  return TileResLoader::S().GetSpriteByName(icon.atlas, icon.sprite);
}

Kivra::Sprite TileHelper::GetTileIconWithId(int32_t id, int32_t skin) {
  switch (skin) {
    case 1:
      return GetMahjongTileIconWithId(id);
    case 2:
      return GetFlowersTileIconWithId(id);
    case 3:
      return GetSimilarTileIconWithId(id);
    default:
      return GetNormalTileIconWithId(id);
  }
}

Kivra::Sprite TileHelper::GetNormalTileIconWithId(int32_t id) { return SpriteOf(PlainIcon(id)); }
Kivra::Sprite TileHelper::GetMahjongTileIconWithId(int32_t id) { return SpriteOf(MahjongIcon(id)); }
Kivra::Sprite TileHelper::GetFlowersTileIconWithId(int32_t id) {
  if (NewFlowers()) return GetNewFlowersTileIconWithId(id);
  return SpriteOf(FlowersIcon(id));
}
Kivra::Sprite TileHelper::GetNewFlowersTileIconWithId(int32_t id) { return SpriteOf(NewFlowersIcon(id)); }
Kivra::Sprite TileHelper::GetSimilarTileIconWithId(int32_t id) { return SpriteOf(SimilarIcon(id)); }

int32_t TileHelper::BoardIconId(int32_t id, int32_t skin, std::span<const int32_t> boardIds) {
  const int32_t count = IconIdCount(skin);
  auto drawn = [count](int32_t v) { return v >= 1 && v <= count; };
  if (drawn(id)) return id;
  std::set<int32_t> used(boardIds.begin(), boardIds.end());
  // Put in even if the caller's list lacks it, so find(id) below stops at this id instead of
  // running to the end and counting every lacking one.
  used.insert(id);
  // The k-th lacking id (ascending) takes the k-th spare icon, so two lacking
  // ids never share a picture, and a tile keeps its picture while the board does.
  const auto rank = std::count_if(used.begin(), used.find(id), [&](int32_t v) { return !drawn(v); });
  // With 21 icons and a board of 1, 2, 22 and 23, id 22 has rank 0 and id 23 rank 1, so they take
  // the first and second icons of the dealing order that are neither 1 nor 2. The order is read
  // unshuffled, or the picture could change between calls.
  std::vector<int32_t> spare;
  for (int32_t v : GetTileColors(skin, false))
    if (!used.contains(v)) spare.push_back(v);
  // When lacking ids outnumber the spare icons, the id goes back unchanged and the lookup shows
  // the skin's first icon.
  return size_t(rank) < spare.size() ? spare[size_t(rank)] : id;
}

Kivra::Sprite TileHelper::GetBoardTileIconWithId(int32_t id, int32_t skin, std::span<const int32_t> boardIds) {
  return GetTileIconWithId(BoardIconId(id, skin, boardIds), skin);
}

std::vector<int32_t> TileHelper::FixToCakeTile(LevelLayers& layers, const Rules::IconCounts& groups) {
  if (!CakeChallenge_Handle::OpenCkaeTest()) return {};
  CakeChallenge_Handle* cake = CakeChallenge_Handle::S();
  if (!cake || !cake->CheckStartCakeState()) return {};
  const auto [icon, count] = CakeChallenge_Handle::FindReplacement(groups);
  // Leaves before the saved maximum or the layers are touched.
  if (count < 1) return {};
  SaveData::SetUserCakeNumberMAX(count);
  // The count is the icon's whole tile count, so every tile of it becomes a cake.
  Rules::MarkIconTiles(layers, icon, CardType(CardType::Cake, 1), count);
  return {icon};
}

}  // namespace MainGame
