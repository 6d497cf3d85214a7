/*
 * Turns a dealt board into flat per-cell arrays, then plays on them by tapping and undoing.
 * FastBoard holds what stays fixed during play; FastState keeps a reference to it, so the board
 * must outlive the state. Undo reverses taps strictly last first, from the history that Tap
 * records.
 */
#include "FastBoard.h"

#include <unordered_map>

#include "GameScripts/Rules/Covering.h"

namespace LevelTool {

FastBoard FastBoard::From(const LevelLayers& dealt) {
  FastBoard b;
  const auto cells = Rules::Flatten(dealt);
  const auto covers = Rules::CoverLists(cells);
  b.cells = static_cast<int32_t>(cells.size());
  std::unordered_map<int32_t, int32_t> renumber;
  // Icons are numbered by first appearance. This walk must meet the tiles in the order Flatten
  // lists them, since icon and the covering arrays share one cell index.
  for (const auto& [layer, list] : dealt)
    for (const auto& cell : list) {
      auto [it, added] = renumber.emplace(cell.group, static_cast<int32_t>(renumber.size()));
      b.icon.push_back(it->second);
    }
  b.icons = static_cast<int32_t>(renumber.size());
  b.coverCount.resize(cells.size());
  b.covered.resize(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    b.coverCount[i] = static_cast<int32_t>(covers[i].size());
    for (int32_t j : covers[i]) b.covered[size_t(j)].push_back(static_cast<int32_t>(i));
  }
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < cells.size(); ++i) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    b.zobrist.push_back(z ^ (z >> 31));
  }
  return b;
}

FastState::FastState(const FastBoard& board)
    : _b(board),
      _taken(size_t(board.cells), 0),
      _covers(board.coverCount),
      _tray(size_t(board.icons), 0),
      _freePos(size_t(board.cells), -1),
      _remaining(board.cells) {
  for (int32_t c = 0; c < board.cells; ++c)
    if (_covers[size_t(c)] == 0) AddFree(c);
}

void FastState::AddFree(int32_t c) {
  _freePos[size_t(c)] = static_cast<int32_t>(_free.size());
  _free.push_back(c);
}

void FastState::RemoveFree(int32_t c) {
  const int32_t at = _freePos[size_t(c)];
  // The last entry fills the gap, so removal takes constant time. Clearing c's position comes last
  // because c may itself be the last entry.
  const int32_t last = _free.back();
  _free[size_t(at)] = last;
  _freePos[size_t(last)] = at;
  _free.pop_back();
  _freePos[size_t(c)] = -1;
}

int32_t FastState::Tap(int32_t c) {
  _taken[size_t(c)] = 1;
  RemoveFree(c);
  for (int32_t u : _b.covered[size_t(c)])
    if (--_covers[size_t(u)] == 0) AddFree(u);
  int32_t& t = _tray[size_t(_b.icon[size_t(c)])];
  // The third tile of an icon never enters the tray: a tray of 5 with two of this icon drops to 3.
  // Counts therefore stay within 0 to 2.
  if (t == 2) {
    t = 0;
    _traySize -= 2;
  } else {
    ++t;
    ++_traySize;
  }
  --_remaining;
  _hash ^= _b.zobrist[size_t(c)];
  _history.push_back(c);
  return _traySize;
}

void FastState::Undo() {
  const int32_t c = _history.back();
  _history.pop_back();
  int32_t& t = _tray[size_t(_b.icon[size_t(c)])];
  // A plain tap leaves a count of 1 or 2, so 0 means the tap completed a triple.
  if (t == 0) {
    t = 2;
    _traySize += 2;
  } else {
    --t;
    --_traySize;
  }
  // Re-cover what this tap freed.
  const auto& cov = _b.covered[size_t(c)];
  for (auto it = cov.rbegin(); it != cov.rend(); ++it)
    if (_covers[size_t(*it)]++ == 0) RemoveFree(*it);
  _taken[size_t(c)] = 0;
  // The free cells are restored as a set, not in order: from [a, b, c], tapping a and undoing it
  // can leave [c, b, a].
  AddFree(c);
  ++_remaining;
  _hash ^= _b.zobrist[size_t(c)];
}

}  // namespace LevelTool
