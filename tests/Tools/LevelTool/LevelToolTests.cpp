/*
 * Takes levels from recipe to verdict. A recipe text is parsed into a plan and built into layers,
 * a seed deals groups onto them, and the solver, the replay and the level check then judge the
 * dealt board. The tests that build layouts share one shape list, loaded on first use. The last
 * test builds nothing: it compares the daily hard list with the marks in a JSON file. LEVEL_SOURCE
 * and LEVEL_FIXTURES must be defined by the build as the folders of these data files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Deals.h"
#include "FastBoard.h"
#include "GameScripts/Rules/Play.h"
#include "GameScripts/Utilities/LevelUtilities.h"
#include "Layout.h"
#include "LevelSet.h"
#include "Solver.h"
#include "Verify.h"

namespace {

using namespace LevelTool;

// A file that can't be opened reads as an empty string, so callers must assert on what they parse
// from it.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The static keeps the list alive for the whole run, so a shape found in it stays valid. If
// loading throws, the next call tries again.
const std::vector<Shape>& Shapes() {
  static const auto shapes = LoadShapes(std::filesystem::path(LEVEL_SOURCE) / "shapes.txt");
  return shapes;
}

TEST(Layout, RecipesKeepTheLimits) {
  for (const char* text : {"heart/Fmm", "tower/CFm+4", "butterfly/FdmI", "letterA/Fhv+3"}) {
    const auto plan = LayoutPlan::Parse(text);
    EXPECT_EQ(plan.Text(), text);
    const auto layers = BuildLayout(*FindShape(Shapes(), plan.shape), plan);
    EXPECT_EQ(CheckShape(layers), "") << text;
    EXPECT_TRUE(IsMirrorSymmetric(layers)) << text;
    // Tiles are dealt in triples, so a remainder here would leave cells that no full group can
    // cover.
    EXPECT_EQ(CellCount(layers) % 3, 0) << text;
  }
  EXPECT_THROW(BuildLayout(*FindShape(Shapes(), "heart"), LayoutPlan::Parse("heart/Fm+3")), std::runtime_error);
}

TEST(Layout, CheckShapeNamesTheBrokenRule) {
  struct Case {
    LevelLayers layers;
    std::string why;
  };
  LevelLayers overlap, order, gap, tall;
  // Neighbours stand 2 units apart, so a tile at row 1, column 1 cuts into the one at row 0,
  // column 0.
  overlap[0] = {LevelLayer(0, 0, 0), LevelLayer(0, 4, 0), LevelLayer(1, 1, 0)};
  order[0] = {LevelLayer(0, 2, 0), LevelLayer(0, 0, 0), LevelLayer(0, 4, 0)};
  gap[0] = {LevelLayer(0, 0, 0), LevelLayer(0, 2, 0)};
  // Layer 1 is skipped, so the layer numbers run 0, 2.
  gap[2] = {LevelLayer(0, 1, 0)};
  // Rows 0, 2 and so on up to 18 make ten rows, one over the limit of nine.
  for (int r = 0; r <= 18; r += 2) tall[0].push_back(LevelLayer(r, 0, 0));
  for (const auto& c :
       {Case{overlap, "overlapping"}, Case{order, "by row"}, Case{gap, "numbered"}, Case{tall, "9 rows"}})
    EXPECT_NE(CheckShape(c.layers).find(c.why), std::string::npos) << CheckShape(c.layers);
}

TEST(Layout, ShapesMustBeMirrored) {
  const auto path = std::filesystem::temp_directory_path() / "tercet_bad_shapes.txt";
  // The row "##." reads ".##" from the right, which breaks the mirror rule. The unnamed stream
  // closes at the end of this statement, so the text is on disk before LoadShapes opens it.
  std::ofstream(path) << "shape lopsided test\n##.\n###\n";
  EXPECT_THROW(LoadShapes(path), std::runtime_error);
  std::filesystem::remove(path);
}

TEST(Deals, ReductionsReachedByEverySeed) {
  LevelInfo info;
  LevelSeed s{5, {}};
  for (int g = 1; g <= 6; ++g) s.groups.set(g, 2);
  info.seeds = {s, s};
  // Six equal groups: as stored (ascending already) and 1 or 2 removed.
  const auto deals = ReachableDeals(info);
  // Two seeds with three variants each give 6 deals, seed by seed: entries 0 to 2 have 6, 5 and 4
  // groups, and entry 3 opens the second seed. Equal seeds are not merged.
  ASSERT_EQ(deals.size(), 6u);
  EXPECT_EQ(deals[1].seed.groups.size(), 5u);
  EXPECT_EQ(deals[2].seed.groups.size(), 4u);
  EXPECT_EQ(deals[3].seedIndex, 1);
}

TEST(Solver, WinningOrdersReplayThroughTheRules) {
  const auto layers = BuildLayout(*FindShape(Shapes(), "cat"), LayoutPlan::Parse("cat/Fmm"));
  LevelSeed seed{77, {}};
  // Each of the 5 groups gets CellCount / 15 triples, as 5 x 3 = 15. The division drops a
  // remainder, so the cell count must be a multiple of 15 for the deal to fill the layout.
  for (int g = 1; g <= 5; ++g) seed.groups.set(g, CellCount(layers) / 15);
  const auto dealt = DealLayers(layers, seed);
  const auto result = Solve(FastBoard::From(dealt), 6, 1000000);
  ASSERT_TRUE(result.order);
  EXPECT_EQ(result.order->size(), size_t(CellCount(layers)));
  EXPECT_TRUE(Replay(dealt, *result.order, 6));
  // An order that taps a covered tile, or stops early, proves nothing.
  auto broken = *result.order;
  std::swap(broken.front(), broken.back());
  EXPECT_FALSE(Replay(dealt, broken, 6));
  EXPECT_FALSE(Replay(dealt, {result.order->begin(), result.order->end() - 1}, 6));
  const double rate = ReferenceWinRate(FastBoard::From(dealt), 7, 100, 1);
  EXPECT_GE(rate, 0.0);
  EXPECT_LE(rate, 1.0);
}

TEST(Verify, TheUnwinnableFixtureIsRefused) {
  const auto info = LevelUtilities::FromJson(Read(std::filesystem::path(LEVEL_FIXTURES) / "level7.json"));
  ASSERT_TRUE(info);
  const auto check = CheckLevel("level7", *info);
  EXPECT_GT(check.deals, 0);
  EXPECT_LT(check.proven, check.deals);
  ASSERT_FALSE(check.errors.empty());
  EXPECT_NE(check.errors[0].find("unwinnable"), std::string::npos) << check.errors[0];
  // The search saw every state: no order exists at all.
  const auto dealt = DealLayers(info->layers, info->seeds[0]);
  EXPECT_TRUE(Solve(FastBoard::From(dealt), 6, 1000000).exhausted);
}

TEST(Verify, PlainLevelsMayNotShareALayout) {
  std::vector<LevelCheck> checks(4);
  const char* names[] = {"level5", "Diff_level5", "level6", "level7"};
  for (size_t i = 0; i < 4; ++i) checks[i].name = names[i];
  // Layouts are matched to checks by position. Three levels use "A", but only level7 is marked:
  // Diff_level5 may reuse the layout of level5, and the error names the first plain level that has
  // it.
  MarkSharedLayouts(checks, {"A", "A", "B", "A"});
  EXPECT_TRUE(checks[0].errors.empty() && checks[1].errors.empty() && checks[2].errors.empty());
  ASSERT_EQ(checks[3].errors.size(), 1u);
  EXPECT_EQ(checks[3].errors[0], "same layout as level5");
}

TEST(Verify, TutorialLevelsAndSeedRules) {
  SetLine two;
  two.level = 2;
  two.layout = LayoutPlan::Parse("tutorial2/Fm");
  two.icons = "456456564564645645111222333";
  auto info = BuildLevel(two, Shapes());
  EXPECT_TRUE(CheckLevel("level2", info).errors.empty());
  EXPECT_TRUE(ClearOfCallout(info));
  // Swapping two tiles keeps the total of each group, so the triples still add up and only the
  // playing order is spoilt.
  std::swap(info.layers.at(1)[0].group, info.layers.at(1)[5].group);  // the hand would fill the tray
  EXPECT_FALSE(CheckLevel("level2", info).errors.empty());

  SetLine three;
  three.level = 3;
  three.layout = LayoutPlan::Parse("heart/F");
  three.groups = {3, 3, 3, 3};
  three.seeds = {1, 2};
  const auto few = CheckLevel("level3", BuildLevel(three, Shapes()));
  // at(0) throws on an empty list, so a missing error fails the test instead of reading past the
  // end.
  EXPECT_NE(few.errors.at(0).find("three seeds"), std::string::npos);
  // The third seed clears the earlier error, which leaves the short last group as the first thing
  // reported.
  three.seeds = {1, 2, 3};
  three.groups = {3, 3, 3, 2};
  EXPECT_NE(CheckLevel("level3", BuildLevel(three, Shapes())).errors.at(0).find("triples"), std::string::npos);
}

}  // namespace

#include "Engine/Core/Value.h"
#include "GameScripts/Rules/DailyHardLevels.h"

namespace {

TEST(LevelSetData, DailyHardListAgreesWithTheMarks) {
  const auto& list = Rules::DailyHardLevels;
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  // Equal values are neighbours in a sorted list, so finding no equal pair proves that no level is
  // listed twice.
  EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end());
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + 10),
            (std::vector<int32_t>{102, 104, 106, 110, 117, 119, 120, 135, 151, 173}));
  EXPECT_EQ(std::vector<int32_t>(list.end() - 7, list.end()),
            (std::vector<int32_t>{560, 566, 572, 573, 589, 591, 594}));

  const auto marks = Kivra::Json::Parse(Read(std::filesystem::path(LEVEL_SOURCE) / "DifficultyLevel_config.json"));
  ASSERT_TRUE(marks && marks->IsObject());
  for (int32_t level : list) {
    const auto* mark = marks->Find(std::to_string(level));
    // This must be an ASSERT, because the next line reads through the pointer.
    ASSERT_TRUE(mark) << level << " is on the daily hard list but carries no mark";
    EXPECT_TRUE(mark->AsInt() == 0 || mark->AsInt() == 1);
  }
}

}  // namespace
