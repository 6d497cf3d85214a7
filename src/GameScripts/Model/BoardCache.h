#pragma once
// The saved board of an unfinished level: every tile still dealt, by layer,
// and the tray in tap order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"
#include "Engine/Core/OrderedMap.h"
#include "GameScripts/Model/CardType.h"

namespace MainGame {

struct CardCache {
  int32_t id = 0;
  int32_t row = 0;
  int32_t col = 0;
  int32_t layer = 0;
  // Tapped into the tray (and still so after its triple left).
  bool matched = false;
  // Null is a plain tile.
  std::shared_ptr<::CardType> cardtype;

  KIVRA_FIELDS(CardCache, id, row, col, layer, matched, cardtype)
};

struct BoardCache {
  int32_t level = 0;
  // Null as the board writes it; a daily board carries its day's date key.
  std::optional<std::string> date;
  // A lost board: never resumed.
  bool finished = false;
  Kivra::OrderedMap<int32_t, std::vector<CardCache>> cards;
  std::vector<CardCache> matchCards;

  KIVRA_FIELDS(BoardCache, level, date, finished, cards, matchCards)
};

}  // namespace MainGame
