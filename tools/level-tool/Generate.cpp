/*
 * Plans the level set, tunes it on several threads, and writes the set files, the difficulty
 * marks, the daily list and the report page. Layouts and targets are fixed for the full range of
 * levels first, then turned into a flat list of jobs. Results sit at the same index as their job,
 * and the later steps walk both lists together. Marks can only be chosen once the tuning is
 * finished, because they compare measured win rates with the base line, and the output files all
 * draw on those marks.
 */
#include "Generate.h"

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
#include "Layout.h"
#include "LevelSet.h"
#include "Solver.h"
#include "Verify.h"

#include "Tuning.h"

namespace LevelTool {
namespace {

// ---- the two tutorial levels ------------------------------------------------

std::vector<SetLine> TutorialLines() {
  // Level 1: one layer, the hand takes it triple by triple.
  SetLine one;
  one.level = 1;
  one.layout = LayoutPlan::Parse("tutorial1/F");
  // Six icons, three tiles of each, 18 in all.
  one.icons = "111222333444555666";
  one.comment = " tutorial";
  // Level 2: nine guided tiles on top, then the board beneath alone.
  SetLine two;
  two.level = 2;
  two.layout = LayoutPlan::Parse("tutorial2/Fm");
  // Icons 4, 5 and 6 occur six times each in the first string, and 1, 2 and 3 three times each in
  // the second, so the 27 tiles split into whole triples.
  two.icons =
      "456456564564645645"
      "111222333";
  two.comment = " tutorial";
  return {one, two};
}

// ---- output -----------------------------------------------------------------

struct FamilyPlan {
  std::string family;
  int32_t from, to;
};

const std::vector<FamilyPlan>& Families() {
  // Both ends of a range are included. Upper ends must not pass kLevels, because sizes and targets
  // are indexed by level number. The order here is also the order of the jobs and of the variant
  // tables in the report.
  static const std::vector<FamilyPlan> f{{"level", 1, 600},
                                         {"Diff_level", 3, 200},
                                         {"More_level", 3, 100},
                                         {"Easy_level", 3, 100},
                                         {"Hard_level", 3, 100},
                                         {"QuickHard_level", 3, 100},
                                         {"old_level", 100, 500},
                                         {"TEST_201_300_Diff_level", 200, 300},
                                         {"TEST_301_400_Diff_level", 301, 400},
                                         {"TEST_401_500_Diff_level", 401, 500}};
  return f;
}

std::string Header(const std::string& family) {
  return "# " + family +
         "{n}: number, layout (shape/recipe+side stacks), triples per colour group,\n"
         "# seeds. Written by `level-tool generate`; the measurements follow each line.\n";
}

}  // namespace

int PrintCatalog(const std::filesystem::path& levelsDir, int32_t jobs) {
  const auto shapes = LoadShapes(levelsDir / "shapes.txt");
  auto catalog = Catalog(shapes);
  // Must run before printing: the last two columns are the easy and hard ends of the reach it
  // measures for a layout.
  MeasureReach(catalog, shapes, jobs);
  for (const auto& c : catalog) std::printf("%s %d %.2f %.2f\n", c.plan.Text().c_str(), c.cells, c.easy, c.hard);
  return 0;
}

int Generate(const GenerateOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  const auto shapes = LoadShapes(options.levelsDir / "shapes.txt");
  auto catalog = Catalog(shapes);
  MeasureReach(catalog, shapes, options.jobs);
  std::printf("catalog: %zu layouts from %zu shapes, measured\n", catalog.size(), shapes.size());

  const auto marks = PlanMarks();
  const auto targets = PlanTargets(marks);
  // Limits only which jobs are made. Sizes, layouts and targets are still planned for the full
  // range, so a trial run works from the same plan as a full one. The output files are still
  // written, with the levels tuned so far.
  const int32_t last = options.only > 0 ? options.only : kLevels;

  // Plain layouts, levels 3 on.
  std::set<std::string> used;
  // The two tutorial boards count as used before the plain levels are assigned theirs.
  for (const auto& line : TutorialLines()) used.insert(Fingerprint(BuildLevel(line, shapes).layers));
  // One entry more than there are levels, so that a level number is the index. Entries 0 to 2 stay
  // 0, as the tutorials bring their own layouts.
  std::vector<int32_t> sizes(kLevels + 1, 0);
  for (int32_t l = 3; l <= kLevels; ++l) sizes[size_t(l)] = PlanTiles(l, marks);
  const auto plain = AssignLayouts(catalog, sizes, targets, used, 1);

  // Variants with layouts of their own.
  auto ownLayouts = [&](int32_t from, int32_t to, double scale, uint64_t salt) {
    std::vector<int32_t> s(kLevels + 1, 0);
    // At scale 1.3 a plain size of 60 becomes 78, while 140 would become 182 and is held at 162.
    // Levels outside the range keep size 0.
    for (int32_t l = from; l <= to; ++l)
      s[size_t(l)] = std::clamp(int32_t(std::lround(sizes[size_t(l)] * scale)), 21, 162);
    std::set<std::string> mine;  // may repeat the plain set's, never its own
    return AssignLayouts(catalog, s, targets, mine, salt, &plain);
  };
  // Holds catalog indexes by level number, for the families with layouts of their own. Easy_level,
  // Hard_level, QuickHard_level and old_level are left out on purpose: the lookup below falls back
  // to the plain layout for them.
  std::map<std::string, std::vector<int32_t>> layoutOf;
  layoutOf["level"] = plain;
  layoutOf["Diff_level"] = ownLayouts(3, 200, 1.0, 2);
  layoutOf["More_level"] = ownLayouts(3, 100, 1.3, 3);
  layoutOf["TEST_201_300_Diff_level"] = ownLayouts(200, 300, 1.0, 4);
  layoutOf["TEST_301_400_Diff_level"] = ownLayouts(301, 400, 1.0, 5);
  layoutOf["TEST_401_500_Diff_level"] = ownLayouts(401, 500, 1.0, 6);

  std::vector<Job> jobs;
  for (const auto& fam : Families()) {
    // Starts at 3 because levels 1 and 2 are the fixed tutorials, which are added when the files
    // are put together.
    for (int32_t l = std::max(3, fam.from); l <= std::min(fam.to, last); ++l) {
      Job job;
      job.family = fam.family;
      job.level = l;
      const auto own = layoutOf.find(fam.family);
      job.layout = catalog[size_t((own != layoutOf.end() ? own->second : plain)[size_t(l)])].plan;
      double t = targets[size_t(l)];
      // The target is a win rate, so a higher one is kinder. A plain target of 0.50 becomes 0.62
      // for Easy_level, 0.38 for Hard_level and 0.45 for old_level; the limits keep the extremes
      // in range, so 0.90 gives 0.99 rather than 1.02 for Easy_level.
      if (fam.family == "Easy_level") t = std::min(0.99, t + 0.12);
      if (fam.family == "Hard_level") t = std::max(0.15, t - 0.12);
      if (fam.family == "old_level") t = std::max(0.12, t - 0.05);
      // Takes the target of the level three times further on, plus half of this level's own
      // distance from its base line. If level 150 aims at 0.50 and level 50 lies 0.10 below its
      // base, QuickHard_level 50 aims at 0.45. From a third of kLevels onwards the last level's
      // target is used.
      if (fam.family == "QuickHard_level")
        t = std::clamp(targets[size_t(std::min(kLevels, 3 * l))] + (t - BaseTarget(l)) * 0.5, 0.15, 0.99);
      job.target = t;
      jobs.push_back(job);
    }
  }
  std::printf("tuning %zu files with %d threads\n", jobs.size(), options.jobs);

  // Both vectors get their full size before the threads start and are never resized while they
  // run. A thread writes only to the index it has claimed, so no lock is needed, and results keep
  // job order whichever thread finishes first.
  std::vector<Tuned> results(jobs.size());
  std::vector<std::string> failures(jobs.size());
  std::atomic<size_t> next{0}, done{0};
  auto work = [&] {
    // The atomic increment hands each index to one thread; a thread stops once the number it draws
    // is past the end.
    for (size_t i; (i = next++) < jobs.size();) {
      try {
        results[i] = Tune(jobs[i], shapes);
      } catch (const std::exception& e) {
        // An exception that left a thread function would end the program, so its text is kept and
        // thrown again after the join.
        failures[i] = e.what();
      }
      const size_t d = ++done;
      if (d % 100 == 0) std::fprintf(stderr, "  %zu/%zu\n", d, jobs.size());
    }
  };
  std::vector<std::thread> threads;
  // A job count of zero or less still gives one thread.
  for (int32_t t = 0; t < std::max(1, options.jobs); ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  // The earliest failure in job order is the one reported. It is thrown before any output file is
  // opened here, so a failed run leaves the earlier files as they were.
  for (const auto& f : failures)
    if (!f.empty()) throw std::runtime_error(f);

  // The marks come from the measurements: a level well below its stretch's
  // base is hard, far below it expert. The daily list's fixed numbers are
  // hard whatever they measured, and the list's middle takes the marked
  // levels the reference player wins least.
  const std::vector<int32_t> fixedDaily{102, 104, 106, 110, 117, 119, 120, 135, 151,
                                        173, 560, 566, 572, 573, 589, 591, 594};
  // Level number to mark: 1 is expert, 0 is hard, and a level with no entry is unmarked. Test for
  // presence with contains or find, since operator[] would add a hard mark.
  std::map<int32_t, int32_t> measured;
  std::vector<std::pair<double, int32_t>> middle, unmarked;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Only the plain family sets marks, and its first ten levels get none from measurement.
    if (jobs[i].family != "level" || jobs[i].level <= 10) continue;
    const int32_t l = jobs[i].level;
    // With a base of 0.50, a win rate of 0.34 is 0.16 below and makes the level expert, 0.40 makes
    // it hard, and 0.42 leaves it unmarked.
    const double below = results[i].win - BaseTarget(l);
    if (below <= -0.155)
      measured[l] = 1;
    else if (below <= -0.09)
      measured[l] = 0;
    // Levels 174 to 559 lie strictly between the fixed numbers 173 and 560, so no level can enter
    // the daily list twice.
    if (l > 173 && l < 560) (measured.contains(l) ? middle : unmarked).push_back({results[i].win, l});
  }
  // Adds a hard mark only where there is none, so a fixed level measured as expert stays expert.
  for (int32_t l : fixedDaily)
    if (!measured.contains(l)) measured[l] = 0;
  // Pairs compare by win rate, then by level number, which puts the hardest levels first and the
  // lower number first on a tie.
  std::stable_sort(middle.begin(), middle.end());
  std::stable_sort(unmarked.begin(), unmarked.end());
  // The 17 fixed numbers and 115 from the middle make 132. If only 100 middle levels are marked,
  // the 15 unmarked ones with the lowest win rates join them and are marked hard, so that the
  // daily list holds marked levels only. A trial run may have too few levels to reach 132.
  for (size_t k = 0; middle.size() < 115 && k < unmarked.size(); ++k) {
    middle.push_back(unmarked[k]);
    measured[unmarked[k].second] = 0;
  }
  std::vector<int32_t> daily = fixedDaily;
  for (size_t k = 0; k < middle.size() && daily.size() < 132; ++k) daily.push_back(middle[k].second);
  // The written header promises ascending order, and the report reads front and back as the lowest
  // and highest level.
  std::sort(daily.begin(), daily.end());
  const auto& marksOut = measured;

  // Write the set.
  std::map<std::string, SetFile> files;
  // Gives every family an entry, even one without jobs. With only = 50, old_level starts too late
  // to have any, yet its file is written with just the header.
  for (const auto& fam : Families()) files[fam.family].family = fam.family;
  for (const auto& line : TutorialLines()) files["level"].lines.push_back(line);
  // Jobs of one family run in ascending level order and the tutorials are already in place, so the
  // lines come out sorted by level.
  for (size_t i = 0; i < jobs.size(); ++i) {
    auto line = results[i].line;
    // Looked up by level number alone, so a variant carries the mark of the plain level with the
    // same number.
    if (auto it = marksOut.find(jobs[i].level); it != marksOut.end()) line.comment += it->second ? " expert" : " hard";
    char want[32];
    std::snprintf(want, sizeof want, " target %.2f", jobs[i].target);
    line.comment += want;
    files[jobs[i].family].lines.push_back(line);
  }
  for (const auto& [family, set] : files) WriteSetFile(set, options.levelsDir / (family + ".txt"), Header(family));

  // Difficulty marks, by level number.
  {
    std::ofstream out(options.levelsDir / "DifficultyLevel_config.json", std::ios::trunc);
    out << "{";
    bool firstMark = true;
    // The map is ordered, so the keys are written in ascending order, as in {"102":0,"104":1}.
    for (const auto& [l, m] : marksOut) {
      out << (firstMark ? "" : ",") << "\"" << l << "\":" << m;
      firstMark = false;
    }
    out << "}\n";
  }

  {
    std::ofstream out(options.dailyHeader, std::ios::trunc);
    out << "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
           "// The hard levels of the daily challenge, ascending: the marked levels the\n"
           "// reference player wins least. Written by `level-tool generate`.\n"
           "namespace Rules {\n\ninline constexpr std::array<int32_t, "
        << daily.size() << "> DailyHardLevels{";
    // Breaks the line after 22 numbers and leaves out the comma after the last.
    for (size_t k = 0; k < daily.size(); ++k)
      out << (k % 22 == 0 ? "\n    " : " ") << daily[k] << (k + 1 < daily.size() ? "," : "");
    out << "};\n\n}  // namespace Rules\n";
  }

  // The measured curve.
  {
    std::ofstream out(options.docsFile, std::ios::trunc);
    out << "# Levels: the measured curve\n\n"
           "Every number here is measured by `level-tool generate` (which writes this page) with the\n"
           "reference player: seven slots, no props; it taps a free tile of the icon with the highest\n"
           "min(3, in tray + free), then the most in the tray, ties at random. Win rates are over 400\n"
           "games on the first seed of each file; retries use the other seeds, picked a little kinder.\n"
           "Every deal a player can meet (each seed, with each colour reduction) is proven winnable\n"
           "with six slots by a search whose order is replayed through the rules (`level-tool verify`).\n\n"
           "## How the set is made\n\n"
           "- `content/levels/shapes.txt` holds the silhouettes (hearts, rings, wings, crosses, towers,\n"
           "  animals, letters, gems, plants, buildings...), each row mirror-symmetric. A layout is a\n"
           "  silhouette and a recipe of layers: the full shape, its core or rim, the centres of its\n"
           "  2x2 blocks (a half-tile offset both ways), the midpoints of its pairs, the same cells again\n"
           "  (stacks), half a tile lower, and side stacks of 2 to 5 tiles fanned down beside narrow shapes.\n"
           "  Cores hide beneath full layers laid over them. Totals are trimmed to whole triples from the\n"
           "  top, by mirrored pairs or tiles on the axis.\n"
           "- Each level gets an unused layout near its planned size, of another family than its two\n"
           "  neighbours, another shape than the last eight and another recipe than the last; families\n"
           "  seen often lately wait. A layout is only taken where colours can bring it to its target.\n"
           "- Colours grow with the level; the count closest to the target (with a small pull towards the\n"
           "  planned count) is kept, then the first seed closest to the target among those proven, and\n"
           "  two kinder retry seeds. Triples are split evenly between colours, one group kept at ten\n"
           "  triples or fewer for the cakes.\n"
           "- Variants: `Diff_` and the three range sets have layouts of their own at the same targets,\n"
           "  `More_` layouts about 30% larger, `Easy_` and `Hard_` the plain layout 12 points kinder or\n"
           "  harder, `QuickHard_` the plain layout at the difficulty of a level three times further on,\n"
           "  `old_` the plain layout with other colours, 5 points harder. The marks are by number, so\n"
           "  every variant is hard where the plain file is.\n"
           "- `level-tool generate` rewrites the set files, `DifficultyLevel_config.json`, the daily hard\n"
           "  list and this page, reproducibly (about five minutes with three threads). The build only packs\n"
           "  (`level-tool pack`); `level-tool verify` runs among the tests. `level-tool sheet` draws contact\n"
           "  sheets, `level-tool dump` prints every packed file.\n\n";
    // Prints one table for a family, a row per band with both ends included. The means are taken
    // over the files in the band, not weighted by their tiles, while deals is a plain sum.
    auto bandTable = [&](const std::string& family, const std::vector<std::pair<int32_t, int32_t>>& bands) {
      out << "| " << family << " levels | files | mean win | hard/expert mean | mean tiles | mean colours | deals |\n"
          << "|---|---|---|---|---|---|---|\n";
      for (auto [from, to] : bands) {
        double sum = 0, hardSum = 0, tiles = 0, colours = 0;
        int32_t n = 0, hn = 0, deals = 0;
        for (size_t i = 0; i < jobs.size(); ++i) {
          if (jobs[i].family != family || jobs[i].level < from || jobs[i].level > to) continue;
          sum += results[i].win;
          ++n;
          deals += results[i].deals;
          int32_t cells = 0;
          // Groups count triples, so groups of 5, 4 and 4 make 39 tiles.
          for (int32_t g : results[i].line.groups) cells += 3 * g;
          tiles += cells;
          colours += double(results[i].line.groups.size());
          if (marksOut.contains(jobs[i].level)) hardSum += results[i].win, ++hn;
        }
        // A band with no jobs, as in a trial run, gets no row; this also keeps the divisions below
        // from dividing by zero.
        if (n == 0) continue;
        char row[200];
        // The temporary string behind c_str() lives until the snprintf call has ended, so it must
        // stay inside the call.
        std::snprintf(row, sizeof row, "| %d-%d | %d | %.1f%% | %s | %.0f | %.1f | %d |\n", from, to, n, 100 * sum / n,
                      hn ? (std::to_string(int(std::lround(100 * hardSum / hn))) + "%").c_str() : "-", tiles / n,
                      colours / n, deals);
        out << row;
      }
      out << "\n";
    };
    std::vector<std::pair<int32_t, int32_t>> plainBands{{3, 10}, {11, 50}, {51, 100}};
    for (int32_t f = 101; f <= kLevels; f += 50) plainBands.push_back({f, f + 49});
    // The tutorials are not jobs and have no entry in results, so their win rates are measured
    // here.
    double tutorialWin[2];
    for (int k = 0; k < 2; ++k)
      tutorialWin[k] =
          ReferenceWinRate(FastBoard::From(BuildLevel(TutorialLines()[size_t(k)], shapes).layers), 7, 400, 7);
    char tutorial[200];
    std::snprintf(tutorial, sizeof tutorial,
                  "Levels 1 and 2 are the tutorials, played as stored and won by following the hand; the reference\n"
                  "player wins them %.0f%% and %.0f%% of the time on its own.\n\n",
                  100 * tutorialWin[0], 100 * tutorialWin[1]);
    out << "## Plain files\n\n" << tutorial;
    bandTable("level", plainBands);
    // The saw-tooth: marked levels, the level after each, and the rest.
    double sums[3] = {0, 0, 0};
    int32_t counts[3] = {0, 0, 0};
    for (size_t i = 0; i < jobs.size(); ++i) {
      if (jobs[i].family != "level" || jobs[i].level <= 100) continue;
      // Being marked comes before following a mark: if 102 and 103 are both marked, 103 counts
      // with the marked levels and 104 as the one after.
      const int k = marksOut.contains(jobs[i].level) ? 0 : marksOut.contains(jobs[i].level - 1) ? 1 : 2;
      sums[k] += results[i].win - BaseTarget(jobs[i].level);
      ++counts[k];
    }
    char saw[300];
    // An empty class has a sum of 0, so dividing by at least 1 prints 0 points for it.
    std::snprintf(saw, sizeof saw,
                  "Against the falling base line of levels 101-600 (55%% to 35%%), the %d marked levels average\n"
                  "%+.0f points, the %d levels right after them %+.0f, and the other %d %+.0f.\n\n",
                  counts[0], 100 * sums[0] / std::max(1, counts[0]), counts[1], 100 * sums[1] / std::max(1, counts[1]),
                  counts[2], 100 * sums[2] / std::max(1, counts[2]));
    out << saw;
    out << "## Variants\n\n";
    for (const auto& fam : Families()) {
      if (fam.family == "level") continue;
      std::vector<std::pair<int32_t, int32_t>> bands;
      // A remainder of ten levels or fewer joins the band before it: 200 to 300 gives 200-249 and
      // 250-300 rather than a last band holding level 300 alone.
      for (int32_t f = std::max(3, fam.from); f <= fam.to; f += 50) {
        if (fam.to - f < 10 && !bands.empty())
          bands.back().second = fam.to;  // no band of a level or two
        else
          bands.push_back({f, std::min(fam.to, f + 49)});
      }
      bandTable(fam.family, bands);
    }
    out << "## Marks\n\n"
        << marksOut.size()
        << " levels carry a difficulty mark in `DifficultyLevel_config` (0 hard, 1 expert); the same numbers are\n"
           "hard in every variant. The daily hard list has "
        << daily.size() << " of them, from " << daily.front() << " to " << daily.back() << ".\n\n";
    out << "## Every plain level\n\n| level | layout | tiles | colours | win | target | mark "
           "|\n|---|---|---|---|---|---|---|\n";
    // The table starts at level 3, since only jobs are listed.
    for (size_t i = 0; i < jobs.size(); ++i) {
      if (jobs[i].family != "level") continue;
      int32_t cells = 0;
      for (int32_t g : results[i].line.groups) cells += 3 * g;
      char row[200];
      const auto mark = marksOut.find(jobs[i].level);
      std::snprintf(row, sizeof row, "| %d | %s | %d | %zu | %.0f%% | %.0f%% | %s |\n", jobs[i].level,
                    results[i].line.layout.Text().c_str(), cells, results[i].line.groups.size(), 100 * results[i].win,
                    100 * jobs[i].target,
                    mark == marksOut.end() ? ""
                    : mark->second         ? "expert"
                                           : "hard");
      out << row;
    }
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The two added are the tutorial levels.
  std::printf("generated %zu files in %.0f s\n", jobs.size() + 2, secs);
  return 0;
}

}  // namespace LevelTool
