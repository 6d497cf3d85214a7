#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Core/Fields.h"
#include "GameScripts/Model/CardType.h"

// One cell of a level, one future tile. x is the ROW and y the COLUMN, both
// in half tiles (a tile spans two units each way).
struct LevelLayer {
  int32_t x = 0;
  int32_t y = 0;
  // Icon id. Only levels 1 and 2 use the stored value; later levels are dealt.
  int32_t group = 0;
  // Absent in the text keeps the fresh (0, 0); null stays null. The board,
  // its tile and its saved entry hold the same object.
  std::shared_ptr<CardType> cardtype = std::make_shared<CardType>();

  LevelLayer() = default;
  LevelLayer(int32_t x_, int32_t y_, int32_t group_) : x(x_), y(y_), group(group_) {}

  KIVRA_FIELDS(LevelLayer, x, y, group, cardtype)
};

// Layer number to the cells of that layer, in the order the file lists them:
// that order decides which cell receives which colour.
using LevelLayers = Kivra::OrderedMap<int32_t, std::vector<LevelLayer>>;
