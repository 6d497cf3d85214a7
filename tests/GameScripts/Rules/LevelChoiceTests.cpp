#include <gtest/gtest.h>

#include <set>

#include "GameScripts/Rules/LevelChoice.h"

namespace {

TEST(RealLevel, BeyondTheLastLevelReplaysFrom101) {
  Rules::ReplayQueue queue;  // stored defaults: empty list, replay value 1
  EXPECT_EQ(Rules::RealLevel(600, queue), 600);
  EXPECT_EQ(Rules::RealLevel(601, queue), 101);
  EXPECT_EQ(queue.replayLevel, 102);
  EXPECT_EQ(Rules::RealLevel(602, queue), 102);

  queue.replayLevel = 600;
  EXPECT_EQ(Rules::RealLevel(700, queue), 600);
  EXPECT_EQ(queue.replayLevel, 601);
  EXPECT_EQ(Rules::RealLevel(701, queue), 101);

  // A set-aside file comes first; a set-aside number beyond 600 does not.
  queue.notPlayed = {250, 603};
  EXPECT_EQ(Rules::RealLevel(702, queue), 250);
  EXPECT_EQ(queue.notPlayed, std::vector<int32_t>{603});
  EXPECT_EQ(Rules::RealLevel(703, queue), 102);
}

TEST(ChooseLevelFile, VariantsFallbacksAndRanges) {
  const std::set<std::string> shipped{"level250",     "More_level250", "TEST_201_300_Diff_level250",
                                      "old_level250", "level50",       "Diff_level50",
                                      "old_level150", "level150",      "Easy_level50"};
  auto exists = [&](const std::string& n) { return shipped.contains(n); };
  struct Case {
    Rules::FileChoice in;
    std::string file;
  };
  const Case cases[] = {
      {{50, 50, false, 5, false, 0, {}}, "level50"},  // not an old player
      {{50, 50, true, 5, false, 0, {}}, "Diff_level50"},
      {{150, 150, true, 5, true, 0, {}}, "old_level150"},  // the 101-200 test takes old files
      {{50, 50, true, 7, false, 0, {}}, "Easy_level50"},
      {{50, 50, true, 8, false, 0, {}}, "level50"},  // no Hard, More or old file
      {{250, 250, true, 8, false, 0, {}}, "More_level250"},
      {{250, 250, true, 3, false, 0, {}}, "old_level250"},  // no variant of its own
      {{250, 250, true, 6, false, 2, {}}, "TEST_201_300_Diff_level250"},
      {{250, 250, true, 6, false, 4, {}}, "More_level250"},  // other groups leave the choice
      {{250, 250, true, 6, false, 1, {}}, "level250"},
      {{300, 300, false, 0, false, 2, {}}, "level300"},                 // range file missing: plain
      {{250, 250, false, 0, false, 0, std::string("gm")}, "level250"},  // debug name missing
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::ChooseLevelFile(c.in, exists), c.file) << c.in.stored << "/" << c.in.oldFriendlyGroup;

  EXPECT_EQ(Rules::RangeTestOf(200), "TEST_Level201_300");
  EXPECT_EQ(Rules::RangeTestOf(300), "TEST_Level201_300");
  EXPECT_EQ(Rules::RangeTestOf(301), "TEST_Level301_400");
  EXPECT_EQ(Rules::RangeTestOf(400), "TEST_Level301_400");
  EXPECT_EQ(Rules::RangeTestOf(401), "TEST_Level401_500_KEY");
  EXPECT_EQ(Rules::RangeTestOf(500), "TEST_Level401_500_KEY");
  EXPECT_EQ(Rules::RangeTestOf(501), "");
}

}  // namespace
