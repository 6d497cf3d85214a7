#pragma once
// The plan of the level set and the tuning of each level against it: the
// difficulty curve, the catalogue of layouts, and colours and seeds chosen by
// playing.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Layout.h"
#include "LevelSet.h"

namespace LevelTool {

inline constexpr int32_t kLevels = 600;

// Stable hashing for reproducible choices.
inline uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
inline uint64_t Hash(const std::string& s, uint64_t salt) {
  uint64_t h = Mix(salt);
  for (unsigned char c : s) h = Mix(h ^ c);
  return h;
}
inline double Unit(uint64_t h) { return double(h >> 11) / double(1ull << 53); }

struct Candidate {
  LayoutPlan plan;
  std::string family;
  int32_t cells = 0;
  std::string fingerprint;
  double easy = 1, hard = 0;  // reference wins with 4 colours, and with 2 triples a colour
};

struct Job {
  std::string family;
  int32_t level = 0;
  LayoutPlan layout;
  double target = 0;
  bool retryEasier = true;
};

struct Tuned {
  SetLine line;
  double win = 0;       // reference player, first seed, 7 slots
  double retryWin = 0;  // the same over the other seeds
  int32_t deals = 0;
};

// Levels marked hard (0) or expert (1).
std::map<int32_t, int32_t> PlanMarks();
// The reference win rate a level aims at, before the marks move it.
double BaseTarget(int32_t l);
// The target of every level, indexed by level.
std::vector<double> PlanTargets(const std::map<int32_t, int32_t>& marks);
// How many tiles a level deals.
int32_t PlanTiles(int32_t l, const std::map<int32_t, int32_t>& marks);
// Fills each layout's reference wins with few and with many colours.
void MeasureReach(std::vector<Candidate>& catalog, const std::vector<Shape>& shapes, int32_t jobs);
// Every layout the generator may choose from.
std::vector<Candidate> Catalog(const std::vector<Shape>& shapes);
// One layout per level, near the planned size and unlike its neighbours;
// `avoid` is an earlier assignment not to repeat.
std::vector<int32_t> AssignLayouts(const std::vector<Candidate>& catalog, const std::vector<int32_t>& sizes,
                                   const std::vector<double>& targets, std::set<std::string>& used, uint64_t salt,
                                   const std::vector<int32_t>* avoid = nullptr);
// Colours and seeds for one level, closest to its target, each deal proven.
Tuned Tune(const Job& job, const std::vector<Shape>& shapes);

}  // namespace LevelTool
