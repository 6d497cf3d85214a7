#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"

// A compact copy of a dealt board for searching and simulating: the covering
// lists of the rules turned into counters, icons renumbered 0..k-1. Built
// from the rules' own covering, so a search here replays exactly there.
namespace LevelTool {

struct FastBoard {
  int32_t cells = 0;
  int32_t icons = 0;
  std::vector<int32_t> icon;                  // per cell, 0..icons-1
  std::vector<int32_t> coverCount;            // per cell, coverers at start
  std::vector<std::vector<int32_t>> covered;  // per cell, the cells it covers
  std::vector<uint64_t> zobrist;              // per cell, for state hashes

  static FastBoard From(const LevelLayers& dealt);
};

// Play state over a FastBoard with cheap undo.
class FastState {
 public:
  explicit FastState(const FastBoard& board);

  bool Free(int32_t c) const { return !_taken[size_t(c)] && _covers[size_t(c)] == 0; }
  int32_t TrayOf(int32_t icon) const { return _tray[size_t(icon)]; }
  int32_t TraySize() const { return _traySize; }
  int32_t Remaining() const { return _remaining; }
  uint64_t Hash() const { return _hash; }
  const std::vector<int32_t>& FreeList() const { return _free; }

  // Taps a free cell; triples leave at once. Answers the tray size after.
  int32_t Tap(int32_t c);
  // Undoes the last tap.
  void Undo();

 private:
  const FastBoard& _b;
  std::vector<uint8_t> _taken;
  std::vector<int32_t> _covers;
  std::vector<int32_t> _tray;
  std::vector<int32_t> _free;
  std::vector<int32_t> _freePos;
  std::vector<int32_t> _history;
  int32_t _traySize = 0;
  int32_t _remaining = 0;
  uint64_t _hash = 0;

  void AddFree(int32_t c);
  void RemoveFree(int32_t c);
};

}  // namespace LevelTool
