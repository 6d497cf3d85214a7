#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Covering.h"

// A level in play over plain data: the same covering, tray and triple rules
// as the board, without time. A triple leaves the tray in the tap that
// completes it, which is when the board stops counting it too.
namespace Rules {

enum class Outcome { Playing, Won, Lost };

class Play {
 public:
  // Cells in board order (layers in map order, cells in list order); their
  // groups are the icons. The tray is full at capacity tiles.
  explicit Play(const LevelLayers& layers, int32_t capacity = 7);

  size_t CellCount() const { return _cells.size(); }
  const PlacedCell& Cell(size_t i) const { return _cells[i]; }
  int32_t Icon(size_t i) const { return _icons[i]; }
  bool OnBoard(size_t i) const { return !_offBoard[i]; }
  bool IsFree(size_t i) const;
  std::vector<int32_t> FreeCells() const;

  // Taps cell i. Throws std::logic_error when the game is over or the cell is
  // not a free tile on the board.
  Outcome Tap(size_t i);

  Outcome State() const { return _state; }
  // Tray tiles as cell indices, in tap order.
  const std::vector<int32_t>& Tray() const { return _tray; }
  int32_t Capacity() const { return _capacity; }
  int32_t Taps() const { return _taps; }

 private:
  std::vector<PlacedCell> _cells;
  std::vector<int32_t> _icons;
  std::vector<std::vector<int32_t>> _covers;
  std::vector<bool> _offBoard;
  std::vector<int32_t> _tray;
  int32_t _capacity;
  int32_t _onBoard;
  int32_t _taps = 0;
  Outcome _state = Outcome::Playing;
};

}  // namespace Rules
