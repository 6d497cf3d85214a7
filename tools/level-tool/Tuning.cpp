/*
 * Plans a difficulty curve for the levels and finds layouts, colour counts and seeds that meet it.
 * The marks from PlanMarks shape the win rates of PlanTargets and the sizes of PlanTiles. Catalog
 * collects distinct layouts and MeasureReach fills in their easy and hard rates, which
 * AssignLayouts reads, so measuring has to come before assigning. Tune then settles one level: it
 * samples win rates with the reference player and accepts only seeds whose reachable deals are all
 * solved and replayed.
 */
#include "Tuning.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Deals.h"
#include "FastBoard.h"
#include "Solver.h"
#include "Verify.h"

namespace LevelTool {

// ---- the plan ---------------------------------------------------------------

// Marks of the plain set: 0 hard, 1 expert. The daily hard list needs the
// numbers it starts and ends with to be hard, and nothing else hard between
// them, so those stretches are fixed here.
std::map<int32_t, int32_t> PlanMarks() {
  std::map<int32_t, int32_t> marks;
  // Runs 14, 18, 22 and so on to 98; the expert ones come out as 50, 58, 70, 78, 90 and 98.
  for (int32_t l = 14; l <= 98; l += 4) marks[l] = (l % 20 == 10 || l % 20 == 18) && l > 40 ? 1 : 0;
  for (int32_t l : {102, 104, 106, 110, 117, 119, 135, 151, 173}) marks[l] = 0;
  marks[120] = 1;
  // 115 hard levels spread over 174..559, every fourth an expert one.
  for (int32_t k = 0; k < 115; ++k) {
    // Steps of 381 / 114, about 3.34, lead from 176 at k = 0 to 557 at k = 114. Being above 3,
    // they never round two marks onto one level or onto neighbours. The first expert one is k = 3,
    // level 186.
    const int32_t l = 176 + int32_t(std::lround(k * (557.0 - 176.0) / 114.0));
    marks[l] = k % 4 == 3 ? 1 : 0;
  }
  for (int32_t l : {560, 566, 572, 589, 591}) marks[l] = 0;
  marks[573] = 1;
  marks[594] = 1;
  return marks;
}

// The wanted win rate before marks are applied: flat in the first three bands, then falling in a
// straight line from 0.55 at level 101 to 0.35 at kLevels.
double BaseTarget(int32_t l) {
  if (l <= 10) return 0.98;
  if (l <= 50) return 0.80;
  if (l <= 100) return 0.65;
  return 0.55 - 0.20 * double(l - 101) / double(kLevels - 101);
}

// The curve: hard levels below the base, the level after a hard one above
// it, and the rest shifted so each stretch keeps its mean.
std::vector<double> PlanTargets(const std::map<int32_t, int32_t>& marks) {
  // Slot 0 is unused so that level numbers index directly.
  std::vector<double> t(kLevels + 1, 0.0), mod(kLevels + 1, 0.0);
  for (int32_t l = 1; l <= kLevels; ++l) {
    // A level's own mark is tested first, so a hard level straight after another is still lowered,
    // not raised.
    if (auto it = marks.find(l); it != marks.end())
      mod[size_t(l)] = it->second == 1 ? -0.18 : -0.12;
    else if (marks.contains(l - 1))
      mod[size_t(l)] = 0.10;
  }
  // Spreads the opposite of the stretch's sum over its levels with no shift yet. With the marks of
  // PlanMarks, 11 to 50 holds nine hard (-1.08), one expert (-0.18) and nine levels after a hard
  // one (+0.90), a sum of -0.36, so each of the other 21 gains about 0.017. A stretch with no such
  // level stays as it is.
  auto balance = [&](int32_t from, int32_t to) {
    double sum = 0;
    int32_t free = 0;
    for (int32_t l = from; l <= to; ++l) {
      sum += mod[size_t(l)];
      if (mod[size_t(l)] == 0) ++free;
    }
    for (int32_t l = from; l <= to; ++l)
      if (mod[size_t(l)] == 0 && free > 0) mod[size_t(l)] = -sum / free;
  };
  balance(11, 50);
  balance(51, 100);
  for (int32_t from = 101; from <= kLevels; from += 50) balance(from, std::min(kLevels, from + 49));
  // Clamping comes after balancing, so a stretch that hits either bound can drift from its mean.
  for (int32_t l = 1; l <= kLevels; ++l) t[size_t(l)] = std::clamp(BaseTarget(l) + mod[size_t(l)], 0.12, 0.99);
  return t;
}

// Tile count to aim at, growing within each band and dropping back where the bands from 51 and 101
// begin. Level 14 starts at 45 + 3.3 = 48.3 and, when marked, grows to about 54; the level after a
// marked one shrinks instead. A variation fixed by the level number follows. The result need not
// be a multiple of three, as it is only compared with real layouts.
int32_t PlanTiles(int32_t l, const std::map<int32_t, int32_t>& marks) {
  double n;
  if (l <= 10)
    n = 24 + 3.0 * (l - 3);
  else if (l <= 50)
    n = 45 + 1.1 * (l - 11);
  else if (l <= 100)
    n = 78 + 0.7 * (l - 51);
  else
    n = 100 + 0.095 * (l - 101);
  if (marks.contains(l))
    n *= 1.12;
  else if (marks.contains(l - 1))
    n *= 0.85;
  n *= 0.92 + 0.16 * Unit(Mix(uint64_t(l) * 31 + 7));
  return std::clamp(int32_t(std::lround(n)), 21, 162);
}

// ---- layouts ----------------------------------------------------------------

static std::vector<int32_t> SplitTriples(int32_t triples, int32_t groups);
static double WinOf(const LevelLayers& layers, const std::vector<int32_t>& groups, int32_t seed, int32_t games);

// How far colours can move a layout: its median reference win with few
// colours and with many.
void MeasureReach(std::vector<Candidate>& catalog, const std::vector<Shape>& shapes, int32_t jobs) {
  // Workers claim entries through this counter, so each entry is written by one thread only and
  // needs no lock. The catalog must not be resized while they run.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < catalog.size();) {
      auto& c = catalog[i];
      // Needs the shapes the catalog was built from, since the lookup is dereferenced unchecked.
      // Catalog has already built each of its plans once, which matters because an exception
      // escaping a std::thread ends the program.
      const auto layers = BuildLayout(*FindShape(shapes, c.plan.shape), c.plan);
      const int32_t triples = c.cells / 3;
      auto median = [&](int32_t g) {
        std::vector<double> w;
        // The same five seeds serve every layout, so differences come from the layout and not from
        // the draw.
        for (int32_t k = 0; k < 5; ++k) w.push_back(WinOf(layers, SplitTriples(triples, g), 1000 + k * 7919, 50));
        std::sort(w.begin(), w.end());
        return w[2];
      };
      // With 30 triples the easy figure uses 4 colours and the hard one 15; from 34 triples on,
      // the hard one stays at 17.
      c.easy = median(std::min(4, triples));
      c.hard = median(std::clamp(triples / 2, 1, 17));
    }
  };
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
}

std::vector<Candidate> Catalog(const std::vector<Shape>& shapes) {
  static const char* recipes[] = {"F",      "Fm",    "Fh",    "Fv",     "FI",     "Fmm",   "Fms",   "FIm",   "Fme",
                                  "Fhv",    "Fmr",   "CFm",   "FmF",    "Fdm",    "Fmmm",  "FmI",   "Fdms",  "CFmm",
                                  "CFdm",   "Fsmm",  "Fhvm",  "Fdmm",   "FmsI",   "FdmI",  "Fmsm",  "CFms",  "FmIm",
                                  "FdmF",   "CFdms", "FdmIm", "Fhvs",   "FvhI",   "FdmsI", "FmFm",  "CFmFm", "FmsIm",
                                  "FdmsIm", "FhvmI", "FmImI", "FsmsI",  "CFdmI",  "FdmIr", "FvhIm", "FhvIm", "CFmIm",
                                  "FmFI",   "FmsmI", "FdmFm", "CFdmsI", "FdmImI", "FsdmI", "FmFms"};
  std::vector<Candidate> out;
  std::set<std::string> seen;
  for (const auto& shape : shapes)
    for (const char* recipe : shape.family == "tutorial"
                                  ? std::vector<const char*>{}
                                  : std::vector<const char*>(std::begin(recipes), std::end(recipes)))
      for (int32_t piles : {0, 2, 3, 4, 5}) {
        // Side stacks are tried only beside silhouettes at most six tiles wide.
        if (piles > 0 && shape.Width() > 6) continue;
        try {
          LayoutPlan plan{shape.name, recipe, piles};
          auto layers = BuildLayout(shape, plan);
          auto fp = Fingerprint(layers);
          // Different recipes can yield the same cells. The first one met keeps the entry, so the
          // order of shapes, recipes and piles decides which plan stands for them.
          if (!seen.insert(fp).second) continue;
          out.push_back({plan, shape.family, CellCount(layers), fp});
        } catch (const std::exception&) {
          continue;  // this recipe does not fit this silhouette
        }
      }
  return out;
}

// Picks one layout per level in order: near the planned size, unused, and
// unlike its neighbours (another family than the last two, another shape
// than the last eight, another recipe than the last one).
std::vector<int32_t> AssignLayouts(const std::vector<Candidate>& catalog, const std::vector<int32_t>& sizes,
                                   const std::vector<double>& targets, std::set<std::string>& used, uint64_t salt,
                                   const std::vector<int32_t>* avoid) {
  // -1 stands for no layout, and stays for positions whose size is zero or less.
  std::vector<int32_t> chosen(sizes.size(), -1);
  std::map<std::string, int32_t> shapeUse;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i] <= 0) continue;
    double best = 1e18;
    for (size_t c = 0; c < catalog.size(); ++c) {
      const auto& cand = catalog[c];
      if (used.contains(cand.fingerprint)) continue;
      // avoid runs parallel to sizes and indexes the same catalog: the shape it holds for this
      // position is ruled out here.
      if (avoid && (*avoid)[i] >= 0 && catalog[size_t((*avoid)[i])].plan.shape == cand.plan.shape) continue;
      bool clash = false;
      // Looks back over positions, not over chosen layouts, so a skipped position still uses up
      // one of the eight.
      for (size_t back = 1; back <= 8 && back <= i && !clash; ++back) {
        const int32_t prev = chosen[i - back];
        if (prev < 0) continue;
        const auto& p = catalog[size_t(prev)];
        clash = p.plan.shape == cand.plan.shape || (back <= 2 && p.family == cand.family) ||
                (back == 1 && p.plan.recipe == cand.plan.recipe);
      }
      if (clash) continue;
      const double size = std::abs(cand.cells - sizes[i]) / double(sizes[i]);
      // Colours must be able to bring it to the target either way.
      const double t = targets[i];
      // Zero when the layout's range covers the target with 0.03 to spare on both sides. For a
      // target of 0.50, a hard figure of 0.60 misses by 0.13, which costs 2.6 in the score, as
      // much as being 65 percent off in size.
      const double reach = std::max(0.0, cand.hard - (t - 0.03)) + std::max(0.0, (t + 0.03) - cand.easy);
      // Families take turns: those seen often lately wait.
      int32_t recent = 0;
      for (size_t back = 1; back <= 24 && back <= i; ++back)
        if (chosen[i - back] >= 0 && catalog[size_t(chosen[i - back])].family == cand.family) ++recent;
      // Size and reach dominate; the small terms spread shapes and families. The hash term
      // shuffles near equals: the same salt repeats a choice, another salt can change it.
      const double score = size * 4 + reach * 20 + 0.04 * shapeUse[cand.plan.shape] + 0.08 * recent +
                           0.05 * Unit(Hash(cand.fingerprint, salt + i));
      if (score < best) {
        best = score;
        chosen[i] = int32_t(c);
      }
    }
    if (chosen[i] < 0) throw std::runtime_error("no layout left for position " + std::to_string(i));
    // used belongs to the caller, so layouts stay unique across calls that share it, whereas
    // shapeUse starts afresh each time.
    used.insert(catalog[size_t(chosen[i])].fingerprint);
    shapeUse[catalog[size_t(chosen[i])].plan.shape] += 1;
  }
  return chosen;
}

// ---- colours and seeds --------------------------------------------------------

static std::vector<int32_t> SplitTriples(int32_t triples, int32_t groups) {
  // 20 triples in 6 groups give 4,4,3,3,3,3: the remainder goes to the front, which leaves the
  // last group among the smallest.
  std::vector<int32_t> out(size_t(groups), triples / groups);
  for (int32_t k = 0; k < triples % groups; ++k) out[size_t(k)] += 1;
  // Cakes want a group of ten triples or fewer.
  if (out.back() > 10) {
    int32_t spare = out.back() - 10;
    out.back() = 10;
    for (size_t k = 0; spare > 0; k = (k + 1) % (out.size() - 1), --spare) out[k] += 1;
  }
  return out;
}

static LevelInfo Assemble(const Job& job, const LevelLayers& layers, const std::vector<int32_t>& groups,
                          const std::vector<int32_t>& seeds) {
  LevelInfo info;
  info.level = info.real = job.level;
  info.layers = layers;
  for (int32_t s : seeds) {
    LevelSeed seed{s, {}};
    for (size_t g = 0; g < groups.size(); ++g) seed.groups.set(int32_t(g + 1), groups[g]);
    info.seeds.push_back(seed);
  }
  return info;
}

// Win rate of one deal with a tray of 7. The player's random seed derives from the deal's, so
// repeating a call gives the same figure.
static double WinOf(const LevelLayers& layers, const std::vector<int32_t>& groups, int32_t seed, int32_t games) {
  LevelSeed s{seed, {}};
  for (size_t g = 0; g < groups.size(); ++g) s.groups.set(int32_t(g + 1), groups[g]);
  return ReferenceWinRate(FastBoard::From(DealLayers(layers, s)), 7, games, uint64_t(seed) * 977 + 13);
}

// Every deal this one seed can be met with is won by a replayed search.
static bool SeedProven(const Job& job, const LevelLayers& layers, const std::vector<int32_t>& groups, int32_t seed) {
  auto info = Assemble(job, layers, groups, {seed, seed, seed});
  info.seeds.resize(1);
  for (const auto& deal : ReachableDeals(info)) {
    const auto dealt = DealLayers(layers, deal.seed);
    // Solved with a tray of 6, not the 7 used for win rates, so a proven deal can be won with a
    // place to spare. Reaching the node limit counts as not proven.
    const auto result = Solve(FastBoard::From(dealt), 6, 400000);
    if (!result.order || !Replay(dealt, *result.order, 6)) return false;
  }
  return true;
}

Tuned Tune(const Job& job, const std::vector<Shape>& shapes) {
  const auto layers = BuildLayout(*FindShape(shapes, job.layout.shape), job.layout);
  const int32_t triples = CellCount(layers) / 3;
  // Seeds depend only on family, level, g and k, so a rerun tries the same ones. They lie in 1 to
  // 2000000000, which fits int32_t. Callers use k from 0, 100 and 500 for medians, first seeds and
  // retries, keeping the three draws apart.
  auto seedAt = [&](int32_t g, int32_t k) {
    return int32_t(1 + Hash(job.family + std::to_string(job.level), uint64_t(g) * 1000 + uint64_t(k)) % 2000000000ull);
  };
  // No more colours than triples, so no group is empty.
  const int32_t maxGroups = std::min(17, triples);
  const int32_t minGroups = std::min(3, maxGroups);
  // Median win over a few seeds falls as colours grow; find where it
  // crosses the target.
  auto median = [&](int32_t g) {
    std::vector<double> w;
    for (int32_t k = 0; k < 7; ++k) w.push_back(WinOf(layers, SplitTriples(triples, g), seedAt(g, k), 60));
    std::sort(w.begin(), w.end());
    return w[3];
  };
  // Colours grow with the level; the curve then moves them a little.
  const int32_t l = job.level;
  const int32_t preferred = l <= 10    ? 4 + (l - 3) / 4
                            : l <= 50  ? 5 + (l - 11) / 20
                            : l <= 100 ? 7 + (l - 51) / 25
                                       : 9 + (l - 101) / 125;
  // Stands as the answer if the layout is so small that the loop below never runs.
  int32_t lo = std::clamp(preferred, minGroups, maxGroups);
  const bool debug = std::getenv("LEVEL_TOOL_DEBUG") != nullptr;
  double bestScore = 1e9;
  for (int32_t g = std::max(minGroups, preferred - 3); g <= maxGroups; ++g) {
    const double m = median(g);
    if (debug) std::fprintf(stderr, "%s%d g=%d median %.2f\n", job.family.c_str(), job.level, g, m);
    // A step away from the preferred count weighs as much as 0.03 of win rate. For target 0.60 and
    // preferred 8, eight colours at 0.65 score 0.05 and beat ten at 0.60, which score 0.06.
    const double score = std::abs(m - job.target) + 0.03 * std::abs(g - preferred);
    if (score < bestScore) bestScore = score, lo = g;
    if (m < job.target - 0.15 || (g > preferred + 5 && m < job.target)) break;  // more colours only get harder
  }
  struct Option {
    int32_t groups, seed;
    double win;
  };
  std::vector<Option> options;
  // The chosen count and its neighbours, 18 seeds each, give up to 54 options.
  for (int32_t g = std::max(minGroups, lo - 1); g <= std::min(maxGroups, lo + 1); ++g)
    for (int32_t k = 0; k < 18; ++k) {
      const int32_t seed = seedAt(g, 100 + k);
      options.push_back({g, seed, WinOf(layers, SplitTriples(triples, g), seed, 120)});
    }
  std::stable_sort(options.begin(), options.end(), [&](const Option& a, const Option& b) {
    return std::abs(a.win - job.target) < std::abs(b.win - job.target);
  });

  // Closest first; a seed far off the target only when no close one proves.
  for (int pass = 0; pass < 2; ++pass)
    for (const Option& first : options) {
      const auto groups = SplitTriples(triples, first.groups);
      // Measured again over more games, since the closest of many short samples may owe its place
      // to luck.
      const double win = WinOf(layers, groups, first.seed, 400);
      if (pass == 0 && std::abs(win - job.target) > 0.08) continue;
      if (!SeedProven(job, layers, groups, first.seed)) continue;
      // Retries: other seeds of the same colours, a little kinder.
      std::vector<std::pair<double, int32_t>> retries;
      for (int32_t k = 0; k < 24; ++k) {
        const int32_t seed = seedAt(first.groups, 500 + k);
        if (seed == first.seed) continue;
        const double w = WinOf(layers, groups, seed, 120);
        // With retryEasier a target of 0.60 looks for retries near 0.70.
        const double want = job.retryEasier ? std::min(0.99, job.target + 0.1) : job.target;
        retries.push_back({std::abs(w - want), seed});
      }
      std::stable_sort(retries.begin(), retries.end());
      std::vector<int32_t> seeds{first.seed};
      // Proving is the costly part, so it runs from the closest retry outwards and stops once two
      // have passed.
      for (const auto& [d, seed] : retries) {
        if (seeds.size() == 3) break;
        if (SeedProven(job, layers, groups, seed)) seeds.push_back(seed);
      }
      // Without two proven retries this first seed is given up and the next option tried.
      if (seeds.size() < 3) continue;
      Tuned out;
      out.line.level = job.level;
      out.line.layout = job.layout;
      out.line.groups = groups;
      out.line.seeds = seeds;
      out.win = win;
      double rw = 0;
      for (size_t s = 1; s < seeds.size(); ++s) rw += WinOf(layers, groups, seeds[s], 200);
      out.retryWin = rw / double(seeds.size() - 1);
      // Counted over all three seeds together, while SeedProven looked at each on its own.
      out.deals = int32_t(ReachableDeals(Assemble(job, layers, groups, seeds)).size());
      char text[96];
      // The leading space makes the written line read "# win ...", as WriteSetFile adds only the
      // "#".
      std::snprintf(text, sizeof text, " win %.2f retry %.2f", out.win, out.retryWin);
      out.line.comment = text;
      return out;
    }
  // Reached only when both passes have run through every option.
  throw std::runtime_error(FileName(job.family, job.level) + ": no seed proven for " + job.layout.Text());
}

}  // namespace LevelTool
