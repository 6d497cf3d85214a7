#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "FastBoard.h"
#include "GameScripts/Model/LevelLayer.h"

namespace LevelTool {

struct SolveResult {
  std::optional<std::vector<int32_t>> order;  // a winning tap order, cells in board order
  bool exhausted = false;                     // the search saw every state: no order exists
  int64_t nodes = 0;
};

// Depth-first search for a winning tap order with the given tray capacity,
// trying the likeliest taps first and remembering states that failed.
SolveResult Solve(const FastBoard& board, int32_t capacity, int64_t nodeLimit);

// Replays an order through the rules; true when it wins.
bool Replay(const LevelLayers& dealt, const std::vector<int32_t>& order, int32_t capacity);

// The reference player: taps a free tile of the icon with the highest
// min(3, in tray + free), then most in the tray, ties at random.
// Answers the share of won games.
double ReferenceWinRate(const FastBoard& board, int32_t capacity, int32_t games, uint64_t seed);

}  // namespace LevelTool
