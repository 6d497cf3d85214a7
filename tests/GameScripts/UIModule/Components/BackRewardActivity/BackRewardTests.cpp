// The come-back reward: who is eligible, after how many days away, and the
// grant with its ad-free passes.
#include <gtest/gtest.h>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;

namespace {

// Plays visits against a set clock: Initialize stands for a visit and returns whether the reward
// shows, GetReward claims it, and the stored record is read back to see what was kept. How often
// the reward has shown decides how long the next absence must be. Group and level live in shared
// state, so tests call Enter before the first visit and again after a Restart.
BackRewardActivity_Handle& Back() { return *BackRewardActivity_Handle::S(); }

// The level has to be stored first, since UpdateGameLevel is given only the mode and not the
// number.
void Enter(int group, int level) {
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_BackReward, group);
  SaveData::SetGameLevel(level);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
}

// Reads the record again on each call, so the expectations see what was saved and not what the
// handler holds in memory.
std::optional<BackRewardActivity_Data> Stored() {
  return CPlayerPrefs::GetRecord<BackRewardActivity_Data>(Constants::BackRewardActivity_Data);
}

}  // namespace

TEST(BackReward, OnlyGroupsTwoAndThreeAboveLevelSixGetARecord) {
  struct Case {
    int group, level;
    bool record;
  };
  // Levels 6 and 7 sit on either side of the limit: group 2 gets no record at 6 and one at 7.
  for (Case c : {Case{0, 20, false}, Case{1, 20, false}, Case{2, 6, false}, Case{2, 7, true}, Case{3, 7, true},
                 Case{4, 20, false}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << ", level " << c.level);
    PlayerDevice device;
    Enter(c.group, c.level);
    EXPECT_FALSE(Back().Initialize()) << "the first visit never shows it";
    EXPECT_EQ(Stored().has_value(), c.record);
  }
}

// The days are counted between calendar days, whatever the hour.
TEST(BackReward, ThresholdsGrowFromThreeToSevenToFourteenDays) {
  PlayerDevice device;
  Enter(2, 30);
  device.SetNow(2025, 6, 1, 23, 59);
  EXPECT_FALSE(Back().Initialize());
  ASSERT_TRUE(Stored());
  // The state goes from -1 before anything has shown, to 0 while the reward is on offer, to 1 once
  // it is claimed.
  EXPECT_EQ(Stored()->CurrentState, -1);

  // Only 48 hours and 2 minutes have passed, but from 1 June to 4 June is three calendar days.
  device.SetNow(2025, 6, 4, 0, 1);
  device.Restart();
  Enter(2, 30);
  EXPECT_TRUE(Back().Initialize()) << "three days away";
  EXPECT_EQ(Stored()->showCount, 1);
  EXPECT_EQ(Stored()->CurrentState, 0);
  Back().GetReward();
  EXPECT_EQ(Stored()->CurrentState, 1);

  // Six days after the claim: nothing, and the count starts again from then.
  device.SetNow(2025, 6, 10, 9);
  EXPECT_FALSE(Back().Initialize());
  // Twelve days after the claim but only six after the visit on the 10th. Each visit restarts the
  // count, even one that shows nothing.
  device.SetNow(2025, 6, 16, 9);
  EXPECT_FALSE(Back().Initialize());
  device.SetNow(2025, 6, 23, 9);
  EXPECT_TRUE(Back().Initialize()) << "seven days after the last visit";
  Back().GetReward();

  device.SetNow(2025, 7, 6, 9);
  EXPECT_FALSE(Back().Initialize()) << "thirteen days";
  device.SetNow(2025, 7, 20, 9);
  EXPECT_TRUE(Back().Initialize()) << "fourteen days";
  EXPECT_EQ(Stored()->showCount, 3);
}

// Quitting while the dialog shows: the same absence is measured against the next threshold.
TEST(BackReward, AnUnclaimedRewardMovesToTheNextThreshold) {
  PlayerDevice device;
  Enter(3, 30);
  device.SetNow(2025, 6, 1);
  Back().Initialize();
  device.SetNow(2025, 6, 5);
  EXPECT_TRUE(Back().Initialize());
  // The restart comes without a GetReward. Four days met the first threshold of three, and are now
  // held against seven.
  device.Restart();
  Enter(3, 30);
  EXPECT_FALSE(Back().Initialize()) << "4 days is short of the second threshold";
}

TEST(BackReward, TheClaimPaysOnceAndSetsFivePasses) {
  PlayerDevice device;
  Enter(2, 30);
  const int coins = UserMgr::S().Coins();
  const int undo = SaveData::BackCount();
  Back().GetReward();
  EXPECT_EQ(UserMgr::S().Coins(), coins + 400);
  EXPECT_EQ(SaveData::BackCount(), undo + 2);
  EXPECT_TRUE(Back().GetPassCount());
  // Three of five passes are used, leaving two. AddPassAdCount must bring that to five, so the
  // sixth use after it fails; adding five would have left seven.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Back().UsePassAd());
  Back().AddPassAdCount();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Back().UsePassAd()) << "set to five, not five more";
  EXPECT_FALSE(Back().UsePassAd());
  EXPECT_FALSE(Back().GetPassCount());
}

TEST(BackReward, DatesAreStoredWithTheirOffsetAndADamagedRecordStartsAgain) {
  PlayerDevice device;
  Enter(2, 30);
  device.SetNow(2025, 6, 1, 10);
  Back().Initialize();
  ASSERT_TRUE(Stored());
  // The visit at ten o'clock is stored as midnight of its day, which is why the hour plays no part
  // in counting days away.
  EXPECT_EQ(Stored()->lastLoginTime, "2025-06-01T00:00:00.0000000+00:00");
  // Nothing has been shown yet, so the open time is still the default date, written without an
  // offset.
  EXPECT_EQ(Stored()->lastOpenTime, "0001-01-01T00:00:00");

  // The text is valid JSON, but the date in it can't be read. The visit must replace the record
  // instead of counting days from it.
  CPlayerPrefs::SetString(Constants::BackRewardActivity_Data, "{\"lastLoginTime\": \"soon\"}", true);
  EXPECT_FALSE(Back().Initialize());
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->lastLoginTime, "2025-06-01T00:00:00.0000000+00:00");
}
