/*
 * Plays one level tile by tile. The constructor works out the covering lists once; each tap then
 * changes only the off-board flags, the tray and the counters. Free cells and the outcome follow
 * from those.
 */
#include "GameScripts/Rules/Play.h"

#include <algorithm>
#include <stdexcept>

#include "GameScripts/Rules/Tray.h"

namespace Rules {

Play::Play(const LevelLayers& layers, int32_t capacity)
    : _cells(Flatten(layers)), _covers(CoverLists(_cells)), _offBoard(_cells.size(), false), _capacity(capacity) {
  for (const auto& [layer, list] : layers)
    for (const auto& cell : list) _icons.push_back(cell.group);
  _onBoard = static_cast<int32_t>(_cells.size());
}

bool Play::IsFree(size_t i) const { return !_offBoard[i] && Rules::IsFree(_covers[i], _offBoard); }

std::vector<int32_t> Play::FreeCells() const {
  std::vector<int32_t> out;
  for (size_t i = 0; i < _cells.size(); ++i)
    if (IsFree(i)) out.push_back(static_cast<int32_t>(i));
  return out;
}

Outcome Play::Tap(size_t i) {
  if (_state != Outcome::Playing) throw std::logic_error("the game is over");
  if (i >= _cells.size() || !IsFree(i)) throw std::logic_error("not a free tile on the board");
  // Set before anything else, as this flag both removes the tile and uncovers the cells below it
  // for the next IsFree.
  _offBoard[i] = true;
  --_onBoard;
  ++_taps;
  _tray.push_back(static_cast<int32_t>(i));

  auto idOf = [&](int32_t c) { return _icons[size_t(c)]; };
  const auto groups = TripleGroups(_tray, idOf, [](int32_t) { return false; });
  // The groups hold copies of the indices, so erasing from the tray does not disturb this loop.
  // Each index is in the tray at most once, since a tapped cell is never free again.
  for (const auto& [icon, tiles] : groups) {
    if (tiles.size() < 3) continue;
    for (size_t k = 0; k < 3; ++k) _tray.erase(std::find(_tray.begin(), _tray.end(), tiles[k]));
  }
  // Tested after triples leave and before the win. At capacity 7, a seventh tile that completes a
  // triple leaves 4 and play goes on; a last board tile that leaves 7 in the tray loses.
  if (static_cast<int32_t>(_tray.size()) >= _capacity) {
    _state = Outcome::Lost;
  } else if (_onBoard == 0) {
    _state = Outcome::Won;
  }
  return _state;
}

}  // namespace Rules
