#pragma once
// The saved board's JSON text, the same text as the record's own writer
// gives, kept layer by layer: a tap changes one tile, and the text of a large
// board was otherwise built whole on every move.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameScripts/Model/BoardCache.h"

namespace MainGame {

class BoardText {
 public:
  // The text of `board`; valid until the next call.
  const std::string& Of(const BoardCache& board);

 private:
  // A tile as written. Its kind is copied: a cake tile's kind is shared with
  // the board and changes in place, so a kept layer is compared by value.
  struct Tile {
    int32_t id, row, col, layer;
    bool matched;
    std::optional<::CardType> type;
    bool operator==(const Tile&) const = default;
  };
  struct Layer {
    int32_t key = 0;
    std::vector<Tile> tiles;
    std::string text;  // "key":[...]
  };
  void AppendCards(const Kivra::OrderedMap<int32_t, std::vector<CardCache>>& cards);

  std::vector<Layer> layers_;
  std::string text_;
};

}  // namespace MainGame
