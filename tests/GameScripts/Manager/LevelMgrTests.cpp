/*
 * Runs the level manager against packed level files and checks which file a level number plays,
 * how many colours a seed keeps after failures, and what happens when a file or stored record does
 * not read. A test sets groups and saved data, lets LevelDevice start at a level, then compares
 * the loaded content with that of the expected file. Groups must be set before the level is
 * chosen, because the choice is stored and outlives later group changes. DamagedVariants packs a
 * small assets folder of its own, while the other tests skip when the packed assets are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "Host/ScratchFolder.h"
#include "Packer.h"
#include "support/LevelDevice.h"

using namespace MainGame;
using TestSupport::LevelDevice;
using TestSupport::LogLines;

namespace {

// GTEST_SKIP returns from the function it stands in, so this has to be a macro expanded in the
// test body; inside a helper function it would leave the helper and the test would run on.
#define NEED_ASSETS() \
  if (!LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets; build the app first"

void SetGroup(const char* test, int group) { ABTestMgr::S().SetAbTestGroup(test, group); }

// Cutting colours hands their triples to other groups, so this sum must be the same before and
// after a cut.
int Triples(const LevelGroups& groups) {
  int sum = 0;
  for (auto& [group, triples] : groups) sum += triples;
  return sum;
}

// Keeps the stored order of the groups, which is what the sort check on the keys looks at.
std::vector<int32_t> Keys(const LevelGroups& groups) {
  std::vector<int32_t> keys;
  for (auto& [group, triples] : groups) keys.push_back(group);
  return keys;
}

size_t Cells(const LevelLayers& layers) {
  size_t n = 0;
  for (auto& [layer, cells] : layers) n += cells.size();
  return n;
}

}  // namespace

TEST(LevelChoice, Level601PlaysFile101AlsoAfterARestart) {
  NEED_ASSETS();
  LevelDevice device;
  device.StartAt(600);
  LevelMgr& levels = device.levels();
  // The win stores 601 and loads its file at once; 600 stays current until Next.
  levels.UpdateAndLoadNextData();
  EXPECT_EQ(SaveData::GameLevel(), 601);
  // Between the win and Next two levels are in play: Level() still answers 600 while Info()
  // already holds 601 with its file.
  EXPECT_EQ(levels.Level(), 600);
  EXPECT_EQ(levels.Info().level, 601);
  EXPECT_EQ(levels.Info().real, 101);
  EXPECT_EQ(LevelDevice::Content(levels.Info()), LevelDevice::Content(*LevelDevice::File("level101")));
  // File 101 is taken, so the stored counter points at the file for the next level past the end.
  // Level 602 uses 102 further down.
  EXPECT_EQ(SaveData::GameRePlayLevel(), 102);
  EXPECT_EQ(levels.GetAllNotPlayedLevels(), std::vector<int32_t>{601});
  // This call makes the loaded level the current one and carries its real number into the level
  // record.
  EXPECT_EQ(levels.UpdateGameLevel(GameMode::Normal), 601);
  EXPECT_EQ(levels.RealLevel(), 101);
  EXPECT_EQ(LevelCacheMgr::S().GetLevelCache()->real, 101);

  device.Restart();
  // After the restart the manager is fetched again through the device; the levels reference above
  // belongs to the earlier run.
  device.StartUp();
  EXPECT_EQ(device.levels().Level(), 601);
  EXPECT_EQ(device.levels().RealLevel(), 101);
  EXPECT_EQ(device.levels().Info().real, 101) << "a level keeps the file chosen for it";
  EXPECT_EQ(SaveData::GameRePlayLevel(), 102) << "a restart takes no new file";

  device.levels().UpdateAndLoadNextData();
  EXPECT_EQ(device.levels().Info().real, 102);
  EXPECT_EQ(device.levels().UpdateGameLevel(GameMode::Normal), 602);
  EXPECT_EQ(device.levels().RealLevel(), 102);
}

TEST(LevelChoice, VariantsFollowTheGroupsAndFallBackToFilesThatExist) {
  NEED_ASSETS();
  struct Case {
    int level;
    int oldFriendly;  // "TEST_Oldfriendly1"; 0 leaves the old-player check off
    int newLevels;    // "TEST_New_Level101_200"
    int range;        // the range test of the level; 4 lets the choice stand
    const char* file;
  };
  // The old-player groups 6 to 9 ask for More_, Easy_, Hard_ and QuickHard_, and group 5 for
  // Diff_. The range value then decides: 1 plays the plain file, 2 the TEST_ range file, 3 the
  // old_ file, and 4 keeps the variant. Level 250 with group 6 and range 2 therefore plays
  // TEST_201_300_Diff_level250.
  const Case cases[] = {
      {50, 6, 1, 4, "More_level50"},
      {50, 7, 1, 4, "Easy_level50"},
      {50, 8, 1, 4, "Hard_level50"},
      {50, 9, 1, 4, "QuickHard_level50"},
      {50, 1, 1, 4, "level50"},  // the control group is never an old player
      {150, 5, 1, 4, "Diff_level150"},
      {150, 5, 2, 4, "old_level150"},
      {150, 7, 1, 4, "old_level150"},  // no Easy_ or More_ file this far
      {550, 6, 1, 4, "level550"},      // nor an old_ one
      {250, 6, 1, 2, "TEST_201_300_Diff_level250"},
      {250, 6, 1, 1, "level250"},  // the range test replaces the variant
      {300, 0, 1, 3, "old_level300"},
      {400, 0, 1, 2, "TEST_301_400_Diff_level400"},
      {500, 0, 1, 2, "TEST_401_500_Diff_level500"},
  };
  // Opened before the device, so messages from its start are counted too.
  LogLines log;
  LevelDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetGroup(ABTestMgr::TEST_Oldfriendly1, c.oldFriendly);
    SetGroup(ABTestMgr::TEST_New_Level101_200, c.newLevels);
    // The three range tests get the same value, so a row need not say which range its level falls
    // in.
    for (const char* range :
         {ABTestMgr::TEST_Level201_300, ABTestMgr::TEST_Level301_400, ABTestMgr::TEST_Level401_500_KEY})
      SetGroup(range, c.range);
    // Level 50 comes up five times in a row. With the stored choice left in place, the later rows
    // would play the file chosen by the first.
    CPlayerPrefs::DeleteKey(Constants::KEY_USER_LAST_LEVEL);
    device.StartAt(c.level);
    auto expected = LevelDevice::File(c.file);
    ASSERT_TRUE(expected);
    // A variant carries the same level and real number as the plain file, so only the content
    // tells them apart.
    EXPECT_EQ(LevelDevice::Content(device.levels().Info()), LevelDevice::Content(*expected));
    EXPECT_EQ(device.levels().Info().real, c.level);
  }

  EXPECT_EQ(log.Count(Kivra::LogLevel::Error), 0) << "a variant a level lacks is no failed load";

  // A later group change leaves the file of a level already chosen.
  SetGroup(ABTestMgr::TEST_Level401_500_KEY, 3);
  // The record of level 500 is not deleted this time, so the start finds the file chosen under
  // group 2 although the group is now 3.
  device.Restart();
  device.StartUp();
  EXPECT_EQ(LevelDevice::Content(device.levels().Info()),
            LevelDevice::Content(*LevelDevice::File("TEST_401_500_Diff_level500")));
}

TEST(LevelChoice, DailyModeKeepsTheDailyRecordAndCountsNoNormalFailure) {
  NEED_ASSETS();
  LevelDevice device;
  device.StartAt(60);
  LevelCacheMgr& records = LevelCacheMgr::S();
  records.InitDailyLevelCache(Kivra::DateTime(2025, 6, 3), 150);

  // The game screen opens in daily mode, then the daily level is lost.
  EXPECT_EQ(device.levels().UpdateGameLevel(GameMode::Daily), 60);
  EXPECT_EQ(records.GetGameMode(), GameMode::Daily);
  records.UpdateFailed();
  device.levels().RecordLevelFailed(device.levels().Level(), GameMode::Daily);
  records.UpdateRetry();
  EXPECT_EQ(records.GetLevelCache()->seed, 1);
  EXPECT_TRUE(records.GetLevelCache()->isDaily);
  // Zero means the level has an entry without failures; a level with no entry answers -1, as 61
  // does below.
  EXPECT_EQ(device.levels().GetFailedRecord(60), 0);

  // Back in the normal run the level is untouched: first seed, no failure.
  device.levels().UpdateGameLevel(GameMode::Normal);
  EXPECT_EQ(records.GetGameMode(), GameMode::Normal);
  EXPECT_EQ(records.GetSeedIndex(), 0);
  device.levels().RecordLevelFailed(60, GameMode::Normal);
  EXPECT_EQ(device.levels().GetFailedRecord(60), 1);
  EXPECT_EQ(device.levels().GetFailedRecord(61), -1);
}

TEST(Colouring, TheDifficultyTableAndTheGroupsSetHowManyColoursAreKept) {
  NEED_ASSETS();
  LevelDevice device;
  device.StartAt(21);
  LevelMgr& levels = device.levels();
  SetGroup(ABTestMgr::TestSegmentation1, 2);
  SetGroup(ABTestMgr::TEST_Death_Reduction_color, 1);

  // The segment 11-20 lost 8 times in all: the second band takes a colour off.
  const SeedColor row{11, 20, {{0, 5, 0}, {6, 20, -1}, {21, 99, -2}}};
  // Level 20 is left out, and one missing entry in the segment is enough to refuse the change and
  // leave the base count at 0.
  for (int level = 11; level <= 19; ++level) levels.InitFailedRecord(level);
  EXPECT_FALSE(levels.ApplySeedColor(row, 20)) << "a level of the segment has no entry yet";
  EXPECT_EQ(SaveData::BaseColorCount(), 0);
  // Two losses on 12, three on 15, one on 18 and two on 20 make 8, which lies in the band from 6
  // to 20 and gives -1. The losses on 20 also create its missing entry.
  for (int level : {12, 12, 15, 15, 15, 18, 20, 20}) levels.RecordLevelFailed(level, GameMode::Normal);
  EXPECT_TRUE(levels.ApplySeedColor(row, 20));
  EXPECT_EQ(SaveData::BaseColorCount(), -1);
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_USER_BASE_COLOR_LAST_CHECK_LEVEL, 0, true), 20);

  // Eight groups stored out of order, one seed.
  LevelInfo level;
  // One seed, 77, with eight colours whose triples add up to 24.
  level.seeds = {{77, {{8, 2}, {3, 4}, {5, 3}, {1, 3}, {7, 2}, {2, 5}, {6, 3}, {4, 2}}}};
  struct Case {
    int seedIndex, base, death, segmentation;
    size_t groups;
    bool ascending;
  };
  // With a single seed the ratio equals the seed index. The last row takes one colour off for
  // ratio 2 and two for the base, so 8 becomes 5. In the row before it four off would leave 4, and
  // the floor of five holds.
  const Case cases[] = {
      {0, 0, 1, 1, 8, false},  // the first attempt plays the seed as stored
      {0, -1, 1, 2, 7, true},  // the base change alone, five colours kept
      {1, 0, 1, 1, 8, true},   // ratio 1: nothing removed, groups still re-sorted
      {3, 0, 1, 1, 6, true},   // ratio 3: two off
      {3, 0, 2, 1, 5, true},   // four off, but five are kept
      {2, -2, 1, 1, 5, true},  // ratio 2 with the base: three off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed index " << c.seedIndex << ", base " << c.base);
    SaveData::SetBaseColorCount(c.base);
    SetGroup(ABTestMgr::TEST_Death_Reduction_color, c.death);
    SetGroup(ABTestMgr::TestSegmentation1, c.segmentation);
    // The stored record has to go before the manager is reset, because InitLevelCache takes up a
    // stored record of the same level, and the retries of the previous row would then be added to
    // this one.
    CPlayerPrefs::DeleteKey(Constants::KEY_USER_LEVEL_CACHE);
    LevelCacheMgr::ResetInstance().InitLevelCache(20, 20);
    // Each retry moves the seed index on by one, so the loop ends at the index the row asks for.
    for (int i = 0; i < c.seedIndex; ++i) LevelCacheMgr::S().UpdateRetry();
    const LevelSeed seed = levels.GetLevelSeed(level);
    // There is no second seed to move to, so the index wraps and later attempts deal 77 again with
    // fewer colours.
    EXPECT_EQ(seed.seed, 77);
    EXPECT_EQ(seed.groups.size(), c.groups);
    EXPECT_EQ(Triples(seed.groups), 24) << "the cells never change";
    const auto keys = Keys(seed.groups);
    EXPECT_EQ(std::is_sorted(keys.begin(), keys.end()), c.ascending);
  }
}

TEST(Colouring, EachAttemptDealsTheSeedWithTheSkinsIconsAndTheTutorialsPlayAsStored) {
  NEED_ASSETS();
  LevelDevice device;
  device.StartAt(1);
  LevelMgr& levels = device.levels();
  SaveData::SetUserSkin(1);
  // Puts the level on a later attempt, so an unchanged board shows that the tutorial ignores the
  // seed index.
  LevelCacheMgr::S().UpdateRetry();
  const std::string stored = LevelDevice::Content(*LevelDevice::File("level1"));
  levels.GetLevelInfo(false);
  EXPECT_EQ(LevelDevice::Content(levels.Info()), stored) << "icons and kinds of the file, whatever the attempt";

  device.StartAt(40);
  const LevelInfo& info = levels.Info();
  // Reads the layers through the info reference at the time of the call, so one lambda gives the
  // icons before and after a rebuild.
  const auto byCell = [&] {
    std::vector<int32_t> icons;
    for (auto& [layer, cells] : info.layers)
      for (auto& cell : cells) icons.push_back(cell.group);
    return icons;
  };
  levels.GetLevelInfo(false);
  const std::vector<int32_t> first = byCell();
  // On a first attempt without a base change no colour is removed, so the count matches the groups
  // stored in the seed.
  EXPECT_EQ(size_t(levels.Colors()), info.seeds[0].groups.size());
  EXPECT_EQ(levels.Groups().size(), size_t(levels.Colors()));
  size_t tiles = 0;
  for (auto& [icon, count] : levels.Groups()) {
    // Tiles are cleared in threes; an icon with any other count would leave tiles that cannot be
    // matched.
    EXPECT_EQ(count % 3, 0) << "icon " << icon;
    EXPECT_TRUE(icon >= 1 && icon <= 21);
    tiles += size_t(count);
  }
  EXPECT_EQ(tiles, Cells(info.layers));
  for (auto& [layer, cells] : info.layers)
    for (auto& cell : cells) EXPECT_EQ(KindOf(cell.cardtype), CardType::Normal);

  // Building the board again: the same cells share an icon, though which
  // icon they show may change.
  levels.GetLevelInfo(true);
  const std::vector<int32_t> again = byCell();
  // Compares pairs of cells instead of icon numbers. Two cells that both change from icon 4 to
  // icon 9 pass, while two different icons merging into one, or one splitting in two, fails.
  for (size_t a = 0; a < first.size(); ++a)
    for (size_t b = a + 1; b < first.size(); ++b) ASSERT_EQ(first[a] == first[b], again[a] == again[b]);
  EXPECT_EQ(levels.GetSeed(), info.seeds[0].seed);
}

TEST(LevelChoice, DamagedFilesAndRecordsFallBackOrCountAsAbsent) {
  NEED_ASSETS();
  LogLines log;
  LevelDevice device;

  // A stored record that does not read is no record: the level is chosen anew.
  SaveData::SetGameLevel(30);
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_LEVEL, "{\"level\":30,\"seeds\":", true);
  CPlayerPrefs::SetString(Constants::KEY_USER_NOT_PLAYED_LEVELS, "[4,", true);
  CPlayerPrefs::SetString(Constants::KEY_USER_RECORD_FAILED_TIMES, "not json", true);
  EXPECT_FALSE(device.levels().LoadLastLevel(30));
  EXPECT_TRUE(device.levels().GetAllNotPlayedLevels().empty());
  // The unreadable failure list counts as empty, hence -1. The start below gives level 30 a new
  // entry with 0.
  EXPECT_EQ(device.levels().GetFailedRecord(30), -1);
  device.StartUp();
  EXPECT_EQ(LevelDevice::Content(device.levels().Info()), LevelDevice::Content(*LevelDevice::File("level30")));
  EXPECT_EQ(device.levels().GetFailedRecord(30), 0);
  // The start has written a readable record over the damaged one, so the same call that failed
  // above now succeeds.
  EXPECT_TRUE(device.levels().LoadLastLevel(30));

  // Debug jumps stop at level 1, the first file.
  device.levels().DebugUpdateToLevel(-3);
  // The jump is completed over the following frames, so its result can be read only after
  // stepping.
  device.Step(3);
  EXPECT_EQ(SaveData::GameLevel(), 1);
  EXPECT_EQ(device.levels().Info().real, 1);
  device.levels().DebugUpdateToLastLevel();
  device.Step(2);
  EXPECT_EQ(device.levels().Level(), 1);
  EXPECT_EQ(LevelDevice::Content(device.levels().Info()), LevelDevice::Content(*LevelDevice::File("level1")));
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error), 0);
}

// A packed assets folder of three files: the plain level 7, and two variants
// of it that do not read, one not even decrypting.
struct DamagedVariants : ::testing::Test {
  ScratchFolder scratch;
  // Initialised from scratch, so it must stay declared after it; members are built in declaration
  // order.
  std::filesystem::path out = std::filesystem::path(scratch.path) / "app/assets";

  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path bake = fs::path(scratch.path) / "bake";
    fs::create_directories(bake / "levels");
    fs::create_directories(fs::path(scratch.path) / "content");
    fs::copy_file(fs::path(TERCET_BAKE_DIR) / "levels/level7", bake / "levels/level7");
    // These bytes stop at decryption, while the Easy_ file below decrypts to valid JSON that is an
    // array and fails one stage later. Both stages must end in the plain file.
    std::ofstream(bake / "levels/More_level7", std::ios::binary) << std::string(48, 'x');
    auto notALevel = CryptoUtility::EncryptLevel("[7, 7, 7]", Constants::LevelFileKey());
    std::ofstream(bake / "levels/Easy_level7", std::ios::binary)
        .write(reinterpret_cast<const char*>(notALevel->data()), std::streamsize(notALevel->size()));
    packer::Options options;
    options.content = fs::path(scratch.path) / "content";
    options.bake = bake;
    options.out = out;
    options.state = fs::path(scratch.path) / "state";
    // A fatal failure in SetUp keeps the test body from running on a half-packed folder.
    ASSERT_TRUE(packer::Pack(options).ok());
  }
};

TEST_F(DamagedVariants, AVariantThatDoesNotReadPlaysThePlainFileAndAMissingFileChangesNothing) {
  LogLines log;
  LevelDevice device(out.string());
  const std::string plain = LevelDevice::Content(*LevelDevice::File("level7"));
  // Groups 6 and 7 ask for the More_ and the Easy_ file, the two damaged ones.
  for (int group : {6, 7}) {
    SetGroup(ABTestMgr::TEST_Oldfriendly1, group);
    CPlayerPrefs::DeleteKey(Constants::KEY_USER_LAST_LEVEL);
    device.StartAt(7);
    EXPECT_EQ(LevelDevice::Content(device.levels().Info()), plain) << "group " << group;
  }
  // One message for each of the two groups, so neither fallback is silent.
  EXPECT_EQ(log.Containing("does not read; playing level7"), 2);

  // Level 8 has no file at all: the load says so and keeps what it had.
  SaveData::SetGameLevel(8);
  EXPECT_FALSE(device.levels().LoadLevelData());
  EXPECT_EQ(log.Containing("level file level8 is missing"), 1);
  // The failed load replaces neither the level in memory nor the stored record, which still loads
  // as level 7 below.
  EXPECT_EQ(device.levels().Info().level, 7);
  EXPECT_TRUE(device.levels().LoadLastLevel(7));
}
