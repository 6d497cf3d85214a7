#pragma once

#include <cstdint>

#include "Engine/Core/Fields.h"

// The special kind of a cell or tile. Kind codes: 0 normal, 1 cake, 2 key,
// 3 bomb, 4 add-count, 5 rainbow. A cell that holds no kind (null) is a normal
// tile for every reader.
struct CardType {
  static constexpr int32_t Normal = 0;
  static constexpr int32_t Cake = 1;
  static constexpr int32_t Key = 2;
  static constexpr int32_t Bomb = 3;
  static constexpr int32_t AddCount = 4;
  static constexpr int32_t Rainbow = 5;

  int32_t Cardtype = 0;
  // Stage of a cake tile: 1 when placed, 5 once complete; 0 for the others.
  int32_t Cardindex = 0;

  CardType() = default;
  CardType(int32_t cardtype, int32_t cardindex) : Cardtype(cardtype), Cardindex(cardindex) {}

  friend bool operator==(const CardType&, const CardType&) = default;

  KIVRA_FIELDS(CardType, Cardtype, Cardindex)
};

// Reads a possibly null kind the way every reader does.
inline int32_t KindOf(const std::shared_ptr<CardType>& type) { return type ? type->Cardtype : CardType::Normal; }
