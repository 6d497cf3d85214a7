// The level gifts and the background scenes: the cursors over their tables,
// and the tables and archive as shipped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Engine/Assets/Assets.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/SceneMgr.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;

namespace {

// The expected gift. Its step is the distance from the gift before it, so the gift at 25 that
// follows one at 10 has step 15.
struct Gift {
  int level;
  RewardType type;
  int count, step;
};
void ExpectGift(const RewardInfo& r, Gift g) {
  EXPECT_EQ(r.level, g.level);
  EXPECT_EQ(r.type, g.type) << "at level " << g.level;
  EXPECT_EQ(r.count, g.count) << "at level " << g.level;
  EXPECT_EQ(r.step, g.step) << "at level " << g.level;
}

// The rows are out of order, and the one at level 25 carries a step of 7. The tests expect the
// gifts at 10, 25 and 50 with a step of 15 at level 25, so both order and step must come from the
// levels, not from the rows as written.
constexpr const char* kGifts =
    R"([{"type": 0, "level": 50, "count": 100}, {"type": 0, "level": 10, "count": 50}, {"type": 1, "level": 25, "count": 1, "step": 7}])";

constexpr const char* kThreeScenes = R"([
  {"id": 3, "lv": 40, "to": 60, "sc": "scene_3"},
  {"id": 1, "lv": 0, "to": 20, "sc": "scene_1"},
  {"id": 2, "lv": 20, "to": 40, "sc": "scene_2"}])";

// A scene covers the levels above lv up to and including to: with 0 and 20 it holds levels 1 to
// 20, and level 21 belongs to the next scene.
struct Range {
  int id, lv, to;
};
void ExpectScene(const SceneInfo& s, Range r) {
  EXPECT_EQ(s.id, r.id);
  EXPECT_EQ(s.lv, r.lv) << "scene " << r.id;
  EXPECT_EQ(s.to, r.to) << "scene " << r.id;
}

}  // namespace

TEST(LevelGifts, TheCursorWalksTheTableThenGivesAGiftEveryTenLevels) {
  PlayerDevice device;
  ConfigMgr& config = *ConfigMgr::S();
  config.InitRewardList(std::string(kGifts));
  EXPECT_EQ(config.lastRewardLevel(), 50);
  EXPECT_EQ(config.lastRewardType(), RewardType::Coins);
  using R = RewardType;
  // A gift's own level still counts as before it: level 10 gets the gift at 10, and level 11 is
  // the first to look ahead to 25.
  ExpectGift(config.GetRewardInfo(1), {10, R::Coins, 50, 10});
  ExpectGift(config.GetRewardInfo(10), {10, R::Coins, 50, 10});
  ExpectGift(config.GetRewardInfo(11), {25, R::Undo, 1, 15});
  ExpectGift(config.GetRewardInfo(26), {50, R::Coins, 100, 25});
  // Past the last row, at 50, gifts come at 60, 70, 80 and 90. The kind moves on from the table's
  // last one, Coins, through Shuffle, Solve and Undo and back to Coins, with fixed counts instead
  // of counts from rows.
  ExpectGift(config.GetRewardInfo(51), {60, R::Shuffle, 1, 10});
  ExpectGift(config.GetRewardInfo(61), {70, R::Solve, 1, 10});
  ExpectGift(config.GetRewardInfo(71), {80, R::Undo, 2, 10});
  ExpectGift(config.GetRewardInfo(81), {90, R::Coins, 200, 10});

  // The stored cursor never moves back, across a restart too.
  device.Restart();
  ConfigMgr::S()->InitRewardList(std::string(kGifts));
  // A fresh cursor walking the table would not be at 90 for level 55. The answer shows that the
  // position reached by the look at level 81 was stored and outlived the restart.
  ExpectGift(ConfigMgr::S()->GetRewardInfo(55), {90, R::Coins, 200, 10});

  // Fresh players: a first look far beyond the table, and an empty table.
  PlayerDevice fresh;
  ConfigMgr::S()->InitRewardList(std::string(kGifts));
  // The same gift the walk above reached from level 61: skipping the table's rows must not upset
  // the turn of the kinds.
  ExpectGift(ConfigMgr::S()->GetRewardInfo(60), {70, R::Solve, 1, 10});
  PlayerDevice empty;
  ConfigMgr::S()->InitRewardList(std::string("[]"));
  // With no rows the ten-level rhythm counts from level 0, so level 5 looks ahead to 10. The 200
  // coins are the count used past the table.
  ExpectGift(ConfigMgr::S()->GetRewardInfo(5), {10, R::Coins, 200, 10});
}

TEST(Scenes, EachLevelHasAScopeOfLevelsAndTheTableReplaysInIdOrder) {
  PlayerDevice device;
  ConfigMgr& config = *ConfigMgr::S();
  config.InitSceneInfo(std::string(kThreeScenes));
  ExpectScene(config.GetSceneInfo(1), {1, 0, 20});
  // True on the last level a scene covers, so the change happens when level 20 is behind the
  // player; 19 is still inside.
  EXPECT_TRUE(config.CheckToNextScene(20));
  EXPECT_FALSE(config.CheckToNextScene(19));
  ExpectScene(config.GetSceneInfo(21), {2, 20, 40});
  ExpectScene(config.GetSceneInfo(60), {3, 40, 60});
  // After the table each scene lasts 16 levels, starting where the last one ended: 60 to 76, then
  // 92, 108 and 124. All three scenes have been shown by now, so the replay begins at id 1.
  ExpectScene(config.GetSceneInfo(61), {1, 60, 76});
  ExpectScene(config.GetSceneInfo(15), {1, 60, 76});  // never back
  ExpectScene(config.GetSceneInfo(77), {2, 76, 92});
  ExpectScene(config.GetSceneInfo(93), {3, 92, 108});
  ExpectScene(config.GetSceneInfo(109), {1, 108, 124});
  EXPECT_EQ(ConfigMgr::LastReplaySceneId(), 1);

  // After a restart the table is read afresh; the stored scene still holds.
  device.Restart();
  ConfigMgr::S()->InitSceneInfo(std::string(kThreeScenes));
  ExpectScene(ConfigMgr::S()->GetSceneInfo(110), {1, 108, 124});
  // The restored scene ends at 124, so level 125 moves on to the next id and adds 16 levels, which
  // gives 140.
  ExpectScene(ConfigMgr::S()->GetSceneInfo(125), {2, 124, 140});
}

TEST(Scenes, ScenesNeverShownComeFirstAfterTheTable) {
  PlayerDevice device;
  ConfigMgr& config = *ConfigMgr::S();
  config.InitSceneInfo(std::string(kThreeScenes));
  ExpectScene(config.GetSceneInfo(5), {1, 0, 20});
  // The player jumps from scene 1 straight past the table, so 2 and 3 are still unseen and take
  // the first two turns. Scene 1 comes back only at level 93.
  ExpectScene(config.GetSceneInfo(61), {2, 60, 76});
  ExpectScene(config.GetSceneInfo(77), {3, 76, 92});
  ExpectScene(config.GetSceneInfo(93), {1, 92, 108});
}

TEST(Scenes, AUsedListThatDoesNotDecryptIsLoggedAndReadAsEmpty) {
  PlayerDevice device;
  TestSupport::LogLines log;
  // Written straight to the store, past the encryption of CPlayerPrefs, so that reading it fails
  // at the decrypting step. The next test stores a proper cipher to reach the parsing step
  // instead.
  Tarvo::MMKV::MMKV::SaveString(Constants::KEY_USER_USED_SCENE, "not a cipher!");
  ConfigMgr& config = *ConfigMgr::S();
  config.InitSceneInfo(std::string(kThreeScenes));
  // With the used list read as empty all three scenes count as unseen, and the lowest id goes
  // first.
  ExpectScene(config.GetSceneInfo(61), {1, 60, 76});
  EXPECT_EQ(log.Containing(Constants::KEY_USER_USED_SCENE), 1);
}

// A cipher of text that is no list of ids: reported under its key (once a
// run, as every stored value is), with no error line that names no key.
TEST(Scenes, AUsedListThatDoesNotReadIsLoggedUnderItsKeyAndReadAsEmpty) {
  PlayerDevice device;
  TestSupport::LogLines log;
  CPlayerPrefs::SetString(Constants::KEY_USER_USED_SCENE, "{\"rubbish\": [", true);
  ConfigMgr& config = *ConfigMgr::S();
  config.InitSceneInfo(std::string(kThreeScenes));
  ExpectScene(config.GetSceneInfo(61), {1, 60, 76});
  // At most one, not exactly one: an earlier read in the same run may already have used up the
  // report for this key.
  EXPECT_LE(log.Count(Kivra::LogLevel::Warning, Constants::KEY_USER_USED_SCENE), 1);
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error), 0);
}

TEST(Scenes, NamesAndDailyBackgrounds) {
  // Both nine-character names lose their last two characters, so scene_12b becomes scene_1 and not
  // scene_12. The names of seven and eight characters come back whole.
  struct {
    const char* in;
    const char* out;
  } names[] = {{"scene_12b", "scene_1"}, {"scene_3_e", "scene_3"}, {"scene_9", "scene_9"}, {"scene_7a", "scene_7a"}};
  for (auto& n : names) EXPECT_EQ(SceneMgr::FixSceneName(n.in), n.out) << n.in;
  EXPECT_EQ(ConfigMgr::DailySceneOfMonth("2025_7")->sc, "daily_bg2");
  EXPECT_EQ(ConfigMgr::DailySceneOfMonth("2025_9")->id, 4);
  // A month without a daily background gives an empty result, so a caller has to test it before
  // reading a field.
  EXPECT_FALSE(ConfigMgr::DailySceneOfMonth("2025_10"));
}

// The tables and archive as packed for the game.
struct Shipped : ::testing::Test {
  PlayerDevice device;
  void SetUp() override {
    // Both folders are set before ResMgr starts, because its Init takes no path of its own. The
    // archive test calls SetUp again by hand after its restart.
    Host::SetAppFolder(TERCET_APP_DIR);
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    ZorvFramework::ResMgr::S()->Init();
  }
};

TEST_F(Shipped, TablesLoadAFrameApartAndHoldSensibleRows) {
  ConfigMgr::S()->Init();
  EXPECT_FALSE(ConfigMgr::S()->rewards().empty()) << "the gift table is read within the call";
  // Only the gift table may be relied on straight after Init. The other tables arrive over later
  // frames, and loaded() turns true once they are in, here within eight steps.
  EXPECT_FALSE(ConfigMgr::S()->loaded());
  device.Step(8);
  ASSERT_TRUE(ConfigMgr::S()->loaded());

  const auto& gifts = ConfigMgr::S()->rewards();
  EXPECT_TRUE(std::any_of(gifts.begin(), gifts.end(), [](auto& g) { return g.level <= 15; }));
  EXPECT_TRUE(std::any_of(gifts.begin(), gifts.end(), [](auto& g) { return g.level > 15; }));
  for (auto& g : gifts) EXPECT_GT(g.count, 0);

  int segments = 0;
  for (int level = 1; level <= 700; ++level)
    if (auto row = ConfigMgr::S()->GetSeedColor(level)) {
      // Counts the levels that found a row. Without the check on this number, a table that
      // answered for no level would pass the colour check with nothing examined.
      ++segments;
      for (auto& band : row->layers) EXPECT_LE(band.color, 0) << "colour reduction never adds colours";
    }
  EXPECT_GT(segments, 10);

  EXPECT_EQ(ConfigMgr::S()->GetSceneInfo(1).sc, "scene_1");
  EXPECT_FALSE(UserData::S()->levelDict.empty());
  // An assertion that stops the test, because the next line reads through the pointer.
  ASSERT_TRUE(TurnTableActivity_Handle::turnTableActivityDataList);
  EXPECT_EQ(TurnTableActivity_Handle::turnTableActivityDataList->size(), 10u);
  ASSERT_TRUE(TurnTableActivity_Handle::turnTableActivityRewardPool);
}

TEST_F(Shipped, TheBackgroundArchiveUnpacksOnceAndKeepsTwoPicturesDecoded) {
  SceneMgr::S()->Init();
  const std::string map = SceneMgr::S()->NameMapPath();
  EXPECT_TRUE(std::filesystem::exists(map)) << "unpacked within Init";
  // The map is read on a thread of its own: wait in real time.
  for (int frame = 0; frame < 3000 && !SceneMgr::S()->configsRead(); ++frame) {
    // Each pass runs one frame and then sleeps, at most 3000 times, so a map that is never read
    // fails the assertion below instead of hanging the test.
    device.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(SceneMgr::S()->configsRead());

  auto first = SceneMgr::S()->LoadSceneImage("scene_1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 1080);
  EXPECT_EQ(SceneMgr::S()->LoadSceneImage("scene_1").Get(), first.Get()) << "kept while shown";
  SceneMgr::S()->LoadSceneImage("scene_2");
  SceneMgr::S()->LoadSceneImage("daily_bg1");
  // Three pictures were asked for and two stay: daily_bg1 pushed out scene_1, the one loaded
  // longest ago. The repeated load of scene_1 took no second place.
  EXPECT_EQ(SceneMgr::S()->decodedCount(), 2u);
  EXPECT_NE(SceneMgr::S()->LoadSceneImage("scene_1").Get(), first.Get()) << "decoded again once let go";

  // An unpack cut short before the name map: the next start unpacks again.
  const std::string picture = SceneMgr::S()->root() + "scene_2.png";
  std::filesystem::remove(map);
  // The picture goes as well as the map. If only the map were missing, a start that merely rewrote
  // the map would pass; the picture's return shows that the archive itself was unpacked again.
  std::filesystem::remove(picture);
  device.Restart();
  SetUp();
  SceneMgr::S()->Init();
  EXPECT_TRUE(std::filesystem::exists(map));
  EXPECT_TRUE(std::filesystem::exists(picture));
}
