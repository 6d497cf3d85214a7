/*
 * Exercises the experiment groups: which group each key gets at a start, what a draw depends on,
 * and what survives a restart. Each test first builds a PlayerDevice, which supplies the seed,
 * storage and install state, then either runs the start batches or calls one draw directly. Group
 * 0 means not drawn, and a key that already has a group is normally left alone, so tests that
 * repeat a draw first put its key back to 0. Country and install state are set before the batches
 * run, because the batches read them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;
using AB = ABTestMgr;

namespace {
// The install-state batch goes first and the all-user batch second. The order shows in
// TEST_Push_V_NewKay, where the second batch replaces what the first one drew.
void FirstStartBatches() {
  if (AppVersionMgr::S().State() == UserState::New)
    AB::S().GroupNewUserABTest();
  else
    AB::S().GroupOldUserABTest();
  AB::S().GroupAllUserABTest();
}
int Group(const char* key) { return AB::S().GetABTestGroup(key); }
// The first number the engine's generator gives after seeding.
double FirstDraw(uint64_t seed) {
  // A separate generator, so looking ahead at a seed takes no number from the engine's own
  // sequence.
  Kivra::Random r;
  r.Seed(seed);
  return r.Value();
}
}  // namespace

TEST(ABTest, ANewInstallGetsItsFixedGroupsAndKeepsEveryGroupAcrossARestart) {
  PlayerDevice device(7);
  FirstStartBatches();
  // These groups do not depend on the seed. The keys are spelled out because an unknown key reads
  // as 0, so a renamed one fails here.
  const std::pair<const char*, int> fixed[] = {{"test_review_pop", 2},
                                               {"test_level_1_50", 2},
                                               {"test_level_51_100", 2},
                                               {"TEST_Level101_200", 2},
                                               {"TEST_Push", 2},
                                               {"TEST_Shadow", 3},
                                               {"TEST_Effects", 2},
                                               {"TEST_Tiles_715", 1},
                                               {"Test_BG_725", 5},
                                               {"TEST_Cake_Challenge_V2", 1},
                                               {"TEST_Cake_Challenge", 1},
                                               {"TEST_Free_Revive", 1},
                                               {"TEST_Inter_Advance_Country", 1},
                                               {"TEST_Vask_Inter_ABC_BRMX", 1},
                                               {"test_vask_day5", 2},
                                               {"TEST_Popup14", 1},
                                               {"TEST_HomeStart_Inter", 1},
                                               {"TEST_Coreusers_Inter", 2},
                                               {"TEST_PassGift_Reward", 2},
                                               {"TEST_Vask_Banner", 1},
                                               {"TEST_Vask_Banner20s", 1},
                                               {"TEST_Push_V_NewKay", 2},
                                               {"TEST_Reward_Price_Show_V1", 2},
                                               {"TEST_Vask_Widen", 1},
                                               {"TEST_Clickfail", 1},
                                               {"TEST_Level401_500", 2},
                                               {"TEST_Level501_600", 2},
                                               {"TEST_WinReward", 5},
                                               {"TEST_FBG_814", 3},
                                               {"TEST_SoundEffect_814", 2},
                                               {"TEST_Background_814", 2},
                                               {"TEST_Scale_814", 2}};
  for (auto [key, group] : fixed) EXPECT_EQ(Group(key), group) << key;
  EXPECT_EQ(Group("TEST_Tilebg"), 0) << "drawn in the United States only";
  EXPECT_EQ(Group("TEST_CoinBack_NEW"), 3);
  EXPECT_EQ(Group("TEST_USPush_Times"), 1);
  // Membership only, as the result depends on the draw. The gaps matter too: 2, 3 and 4 must not
  // come up for a new install in the first set.
  EXPECT_TRUE(std::set<int>({1, 5, 6, 7, 8, 9}).contains(Group("TEST_Oldfriendly1")));
  EXPECT_TRUE(std::set<int>({1, 3}).contains(Group("TEST_Syllabic_814_2")));
  EXPECT_TRUE(std::set<int>({1, 2, 4, 6}).contains(Group("TEST_Turntable")));
  EXPECT_EQ(Group("test_keyreward_no"), 0) << "a new player is below level 25";
  // Level 100 still leaves this key at 0; the conditions test below draws it with 101.
  EXPECT_EQ(Group("TEST_Challenge"), 0);

  const char* drawn[] = {"TEST_Oldfriendly1", "TEST_Data_AA",     "TEST_VaskABC_V2", "TEST_Wood_826",
                         "TEST_HotRetrun2",   "TEST_Turntable",   "TEST_FlyEffect",  "TEST_Loading",
                         "TEST_BGM",          "TEST_Syllabic_905"};
  std::map<std::string, int> before;
  for (const char* key : drawn) before[key] = Group(key);
  device.seed = 99;  // a restart with other numbers draws nothing again
  device.Restart();
  FirstStartBatches();
  for (const char* key : drawn) EXPECT_EQ(Group(key), before[key]) << key;
  EXPECT_EQ(Group("TEST_Shadow"), 3);
}

TEST(ABTest, APushDrawOfOneIsOverwrittenAndItsFollowUpsWaitForTheNextStart) {
  // Stops at the first seed whose opening number is at least 0.99, which makes the push draw give
  // 1. If another draw were placed ahead of the push draw, this seed would no longer steer it.
  uint64_t seed = 1;
  while (FirstDraw(seed) < 0.99) ++seed;  // the push draw is the first number of the start
  PlayerDevice device(seed);
  FirstStartBatches();
  EXPECT_EQ(Group("TEST_Push_V_NewKay"), 2) << "the all-user batch fixes it";
  // The push group already reads 2 here, yet its follow-ups are still 0. They are drawn only by
  // the second start, which begins with the 2 already stored.
  EXPECT_EQ(Group("TEST_Push_Clear"), 0);
  EXPECT_EQ(Group("TEST_Push_Art_V1"), 0);
  device.Restart();
  FirstStartBatches();
  EXPECT_NE(Group("TEST_Push_Clear"), 0);
  EXPECT_NE(Group("TEST_Push_Art_V1"), 0);
}

TEST(ABTest, CountryDecidesTheUnitedStatesOnlyTests) {
  PlayerDevice device(3);
  // Lower case here and upper case after the restart: both spellings must count as the United
  // States.
  LocationUtilities::countyCode = "us";
  FirstStartBatches();
  EXPECT_TRUE(std::set<int>({1, 2, 3, 4, 5}).contains(Group("TEST_Tilebg")));
  EXPECT_TRUE(std::set<int>({1, 2, 3, 4}).contains(Group("TEST_CoinBack_NEW")));
  // Outside the United States the same key is fixed at 2.
  EXPECT_EQ(Group("TEST_Coreusers_Inter"), 1);

  // An old install in the United States has its friendly test put back to 1 at every start.
  AB::S().SetAbTestGroup(AB::TEST_Oldfriendly1, 6);
  device.Restart();
  LocationUtilities::countyCode = "US";
  // Set after the restart and before the batches, since FirstStartBatches reads it to choose the
  // old-user batch.
  AppVersionMgr::S().m_State = UserState::Old;
  FirstStartBatches();
  EXPECT_EQ(Group("TEST_Oldfriendly1"), 1);
  EXPECT_EQ(Group("TEST_CoinBack"), 3);
}

TEST(ABTest, DrawsFollowTheirThresholds) {
  PlayerDevice device;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    const double r = FirstDraw(seed);
    // The same seed makes the event's first number equal r, so the expected group can be worked
    // out beforehand.
    device.engine->random.Seed(seed);
    AB::S().SetAbTestGroup(AB::TEST_HotRetrun2, 0);
    AB::S().New_TEST_HotRetrun_Event();
    // Each threshold belongs to the band above it: 0.69 gives 1, exactly 0.7 gives 2, 0.85 gives 3
    // and 0.9 gives 4.
    const int expected = r < 0.7 ? 1 : r < 0.8 ? 2 : r < 0.9 ? 3 : 4;
    EXPECT_EQ(Group(AB::TEST_HotRetrun2), expected) << "r = " << r;
  }
}

TEST(ABTest, ConditionsOnOtherGroupsLevelsAndInstallState) {
  PlayerDevice device;
  AB& ab = AB::S();
  // With setKey in setGroup, drawn says whether drawKey may receive a group at all; which one it
  // gets is left to chance.
  struct Case {
    const char* setKey;
    int setGroup;
    const char* drawKey;
    bool drawn;
  };
  const Case cases[] = {
      {AB::TEST_Oldfriendly1, 5, AB::TestSegmentation1, true},
      {AB::TEST_Oldfriendly1, 6, AB::TestSegmentation1, false},
      {AB::TEST_Wood_826, 3, AB::TEST_SpaceRv, false},
      {AB::TEST_Wood_826, 7, AB::TEST_SpaceRv, false},
      {AB::TEST_Wood_826, 2, AB::TEST_SpaceRv, true},
      {AB::TEST_Int_Bef_Revive, 3, AB::TEST_Int_Bef_Revive_Two, false},
      {AB::TEST_Int_Bef_Revive, 2, AB::TEST_Int_Bef_Revive_Two, true},
  };
  for (const Case& c : cases) {
    ab.SetAbTestGroup(c.setKey, c.setGroup);
    // Clears what earlier rows drew. The first row gives TestSegmentation1 a group, which would
    // otherwise still be there when the second row expects 0.
    ab.SetAbTestGroup(c.drawKey, 0);
    ab.GroupTestSegmentation1();
    ab.New_TEST_SpaceRv_Event();
    ab.Old_TEST_Int_Bef_Revive_Event();
    EXPECT_EQ(Group(c.drawKey) > 0, c.drawn) << c.setKey << " " << c.setGroup << " -> " << c.drawKey;
  }

  struct LevelCase {
    int level;
    bool d201, d301, d401;
  };
  // Both ends of a range count, so neighbours overlap: 300 draws the first two keys and 400 the
  // last two. 200 already qualifies for the first key although its name begins at 201.
  for (auto c :
       {LevelCase{199, false, false, false}, LevelCase{200, true, false, false}, LevelCase{300, true, true, false},
        LevelCase{400, false, true, true}, LevelCase{501, false, false, false}}) {
    for (const char* key : {AB::TEST_Level201_300, AB::TEST_Level301_400, AB::TEST_Level401_500_KEY})
      ab.SetAbTestGroup(key, 0);
    ab.All_TEST_Level201_300_Event(c.level);
    ab.All_TEST_Level301_400_Event(c.level);
    ab.All_TEST_Level401_500_Event(c.level);
    EXPECT_EQ(Group(AB::TEST_Level201_300) > 0, c.d201) << c.level;
    EXPECT_EQ(Group(AB::TEST_Level301_400) > 0, c.d301) << c.level;
    EXPECT_EQ(Group(AB::TEST_Level401_500_KEY) > 0, c.d401) << c.level;
  }

  ab.GroupTestChallengeOldUser(100);
  EXPECT_EQ(Group(AB::TEST_Challenge), 0);
  ab.GroupWithPassLevel(101);
  EXPECT_GT(Group(AB::TEST_Challenge), 0);

  // Gathers the outcomes of 40 seeds. The equality below needs both 4 and 5 to turn up and nothing
  // else, at the lowest level that qualifies on a new install.
  std::set<int> keyGroups;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    device.engine->random.Seed(seed);
    ab.SetAbTestGroup(AB::TestKeyRewardNo, 0);
    ab.GroupTestKeyRewardNo(25);
    keyGroups.insert(Group(AB::TestKeyRewardNo));
  }
  EXPECT_EQ(keyGroups, (std::set<int>{4, 5}));

  // The same draw now has a higher bar: 25 was enough for a new install, while 99 is too low for
  // an old one.
  AppVersionMgr::S().m_State = UserState::Old;
  ab.SetAbTestGroup(AB::TestKeyRewardNo, 0);
  ab.GroupTestKeyRewardNo(99);
  EXPECT_EQ(Group(AB::TestKeyRewardNo), 0) << "an old install needs level 100";
  ab.Old_TEST_DailyReward_Event_ForOldUser();
  EXPECT_EQ(Group(AB::TEST_DailyReward), 0) << "the stored level is 1";
}

TEST(ABTest, TheWoodDrawOfTwoAlsoPicksTheFlowerSkin) {
  PlayerDevice device;
  bool sawTwo = false, sawOther = false;
  for (uint64_t seed = 1; seed <= 40 && !(sawTwo && sawOther); ++seed) {
    device.engine->random.Seed(seed);
    // Cleared for every seed, so a skin of 2 can only come from this draw and not from an earlier
    // pass.
    SaveData::SetUserSkin(0);
    AB::S().SetAbTestGroup(AB::TEST_Wood_826, 0);
    AB::S().GroupTEST_Wood_826();
    const bool two = Group(AB::TEST_Wood_826) == 2;
    EXPECT_EQ(SaveData::UserSkin(), two ? 2 : 0);
    (two ? sawTwo : sawOther) = true;
  }
  // Without this, seeds that all fell on one side would leave the other half of the rule
  // unchecked.
  EXPECT_TRUE(sawTwo && sawOther);
}

TEST(ABTest, TheCacheAnswersAfterTheFirstReadAndADebugChangeStopsLaterDraws) {
  PlayerDevice device;
  AB& ab = AB::S();
  EXPECT_EQ(ab.GetABTestGroup("TEST_Unknown"), 0);
  // Written straight to storage before the key's first read, so that read finds 2. The later write
  // of 1 goes past the cache and is not seen.
  CPlayerPrefs::SetInt(AB::TEST_Data_AA, 2, true);
  EXPECT_EQ(ab.GetABTestGroup(AB::TEST_Data_AA), 2);
  CPlayerPrefs::SetInt(AB::TEST_Data_AA, 1, true);
  EXPECT_EQ(ab.GetABTestGroup(AB::TEST_Data_AA), 2) << "read once per run";
  // Groups 0 and 1 both count as off; on starts at 2.
  for (auto [group, on] : {std::pair{0, false}, {1, false}, {2, true}, {9, true}}) {
    ab.SetAbTestGroup(AB::TEST_Loading, group);
    EXPECT_EQ(ab.GetABTestGroupBool(AB::TEST_Loading), on) << group;
  }
  // A group set by hand counts as already drawn, so the event leaves 9 in place. It also reaches
  // storage, as the read after the restart shows.
  ab.SetAbTestGroup(AB::TEST_Loading, 9);
  ab.GroupTEST_Loading_Event();
  EXPECT_EQ(ab.GetABTestGroup(AB::TEST_Loading), 9);
  device.Restart();
  EXPECT_EQ(AB::S().GetABTestGroup(AB::TEST_Loading), 9);
}
