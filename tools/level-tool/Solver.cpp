/*
 * Searches dealt boards for a winning tap order, replays such orders, and estimates how often a
 * simple player wins. The search and the reference player run on FastBoard and FastState, while
 * Replay goes through Rules::Play, so a found order can be checked against the game's rules.
 */
#include "Solver.h"

#include <algorithm>
#include <unordered_set>

#include "GameScripts/Rules/Play.h"

namespace LevelTool {
namespace {

struct Search {
  const FastBoard& b;
  int32_t capacity;
  int64_t limit;
  int64_t nodes = 0;
  bool cut = false;
  FastState s;
  // Hashes of states whose every continuation failed. A different tap order that reaches the same
  // state is then dropped at once.
  std::unordered_set<uint64_t> dead;
  std::vector<int32_t> path;
  std::vector<int32_t> freeOfIcon;

  Search(const FastBoard& board, int32_t cap, int64_t lim)
      : b(board), capacity(cap), limit(lim), s(board), freeOfIcon(size_t(board.icons), 0) {}

  // Recursion keeps s and path in step: each tap is pushed, and both are taken back when it fails.
  // On success they are left as they are, so path holds the whole order for Solve to copy.
  bool Run() {
    if (s.Remaining() == 0) return true;
    if (dead.contains(s.Hash())) return false;
    if (++nodes > limit) {
      cut = true;
      return false;
    }
    const auto& free = s.FreeList();
    std::fill(freeOfIcon.begin(), freeOfIcon.end(), 0);
    for (int32_t c : free) ++freeOfIcon[size_t(b.icon[size_t(c)])];

    struct Move {
      int32_t cell;
      int32_t score;
    };
    std::vector<Move> moves;
    moves.reserve(free.size());
    std::vector<uint8_t> seenLeaf(size_t(b.icons), 0);
    for (int32_t c : free) {
      const int32_t k = b.icon[size_t(c)];
      const int32_t t = s.TrayOf(k);
      // Same icon, covering nothing: such taps are interchangeable.
      if (b.covered[size_t(c)].empty()) {
        if (seenLeaf[size_t(k)]) continue;
        seenLeaf[size_t(k)] = 1;
      }
      if (t != 2 && s.TraySize() + 1 >= capacity) continue;  // would fill the tray
      const auto opens = static_cast<int32_t>(b.covered[size_t(c)].size());
      // One in the tray, two free and three cells beneath score 3000 + 300 + 30 = 3330. An icon
      // with two in the tray gets 100000 on top, so completing a triple is tried first.
      const int32_t score =
          (t == 2 ? 100000 : 0) + 1000 * std::min(3, t + freeOfIcon[size_t(k)]) + 300 * t + 10 * opens;
      moves.push_back({c, score});
    }
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& m) { return a.score > m.score; });
    for (const Move& m : moves) {
      s.Tap(m.cell);
      path.push_back(m.cell);
      if (Run()) return true;
      path.pop_back();
      s.Undo();
      // Leaving here skips the insert below: a state abandoned at the node limit has not been
      // shown to fail.
      if (cut) return false;
    }
    // Every tap has been undone by now, so the hash is that of the state this call began with.
    dead.insert(s.Hash());
    return false;
  }
};

}  // namespace

SolveResult Solve(const FastBoard& board, int32_t capacity, int64_t nodeLimit) {
  Search search(board, capacity, nodeLimit);
  SolveResult result;
  if (search.Run()) result.order = search.path;
  // No order and not exhausted means the node limit stopped the search, which says nothing about
  // whether the board can be won.
  result.exhausted = !result.order && !search.cut;
  result.nodes = search.nodes;
  return result;
}

bool Replay(const LevelLayers& dealt, const std::vector<int32_t>& order, int32_t capacity) {
  Rules::Play play(dealt, capacity);
  for (int32_t c : order) {
    if (!play.IsFree(size_t(c)) || play.State() != Rules::Outcome::Playing) return false;
    play.Tap(size_t(c));
  }
  return play.State() == Rules::Outcome::Won;
}

double ReferenceWinRate(const FastBoard& board, int32_t capacity, int32_t games, uint64_t seed) {
  // The added constant keeps seed 0 from giving a zero state, on which the xorshift steps would
  // stay at zero. Equal seeds replay equal games.
  uint64_t rng = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  auto next = [&rng](uint32_t bound) {
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    return static_cast<uint32_t>((rng >> 11) % bound);
  };
  std::vector<int32_t> freeOfIcon(size_t(board.icons));
  std::vector<int32_t> best;
  int32_t wins = 0;
  for (int32_t g = 0; g < games; ++g) {
    FastState s(board);
    bool lost = false;
    while (s.Remaining() > 0) {
      const auto& free = s.FreeList();
      std::fill(freeOfIcon.begin(), freeOfIcon.end(), 0);
      for (int32_t c : free) ++freeOfIcon[size_t(board.icon[size_t(c)])];
      int32_t bestA = -1, bestB = -1;
      best.clear();
      for (int32_t k = 0; k < board.icons; ++k) {
        if (freeOfIcon[size_t(k)] == 0) continue;
        const int32_t a = std::min(3, s.TrayOf(k) + freeOfIcon[size_t(k)]);
        const int32_t bb = s.TrayOf(k);
        if (a > bestA || (a == bestA && bb > bestB)) {
          bestA = a;
          bestB = bb;
          best.clear();
        }
        if (a == bestA && bb == bestB) best.push_back(k);
      }
      const int32_t icon = best[next(uint32_t(best.size()))];
      // Counts down over the free tiles of the chosen icon: a pick of 1 takes the second one in
      // the list.
      auto pick = static_cast<int32_t>(next(uint32_t(freeOfIcon[size_t(icon)])));
      int32_t cell = -1;
      for (int32_t c : free)
        if (board.icon[size_t(c)] == icon && pick-- == 0) {
          cell = c;
          break;
        }
      // Filling the tray to capacity loses, in line with the search, which leaves such taps out.
      if (s.Tap(cell) >= capacity) {
        lost = true;
        break;
      }
    }
    if (!lost) ++wins;
  }
  return static_cast<double>(wins) / games;
}

}  // namespace LevelTool
