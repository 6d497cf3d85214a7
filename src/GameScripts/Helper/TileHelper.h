#pragma once
// Tile icons by skin: the dealing order of a skin's icon ids, the sprite of
// an id, and the cake tiles of a freshly coloured level.
//
// Skins: 0 plain (also any unknown value), 1 mahjong, 2 flowers (the new set
// of 23 while "TEST_Wood_826" is in group 2), 3 look-alike.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Engine/Render/Sprite.h"
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"

namespace MainGame {

class TileHelper {
 public:
  // Where an id's picture lies in a skin.
  struct Icon {
    std::string atlas;
    std::string sprite;
    friend bool operator==(const Icon&, const Icon&) = default;
  };

  // The order in which a level's colour groups receive icons: one of every
  // colour family before a second of any. With shuffle, which member of a
  // family comes first changes from call to call.
  static std::vector<int32_t> GetTileColors(int32_t skin, bool shuffle);

  // The skin's sprite of an id; an id the skin's lookup has no picture for
  // shows the skin's first icon.
  static Kivra::Sprite GetTileIconWithId(int32_t id, int32_t skin);
  static Kivra::Sprite GetNormalTileIconWithId(int32_t id);
  static Kivra::Sprite GetMahjongTileIconWithId(int32_t id);
  static Kivra::Sprite GetFlowersTileIconWithId(int32_t id);
  static Kivra::Sprite GetNewFlowersTileIconWithId(int32_t id);
  static Kivra::Sprite GetSimilarTileIconWithId(int32_t id);
  // The names behind GetTileIconWithId.
  static Icon IconOf(int32_t id, int32_t skin);
  // Ids 1 to this have a picture of their own in the skin.
  static int32_t IconIdCount(int32_t skin);

  // On a board an id the skin has no picture for (a board dealt in another
  // skin) would look like the skin's first icon, which it does not match. It
  // is drawn instead as an icon of the skin the board does not use, each such
  // id its own. boardIds are the ids on the board, repeats allowed.
  static int32_t BoardIconId(int32_t id, int32_t skin, std::span<const int32_t> boardIds);
  static Kivra::Sprite GetBoardTileIconWithId(int32_t id, int32_t skin, std::span<const int32_t> boardIds);

  // While the cake challenge runs, every tile of one icon becomes a cake
  // tile; answers that icon, or nothing.
  static std::vector<int32_t> FixToCakeTile(LevelLayers& layers, const Rules::IconCounts& groups);
  // Key tiles are the level boxes' own.
  static void FixToKeyTile(LevelLayers& layers, const Rules::IconCounts& groups) { (void)layers, (void)groups; }

 private:
  static bool NewFlowers();
  static Kivra::Sprite SpriteOf(const Icon& icon);
};

}  // namespace MainGame
