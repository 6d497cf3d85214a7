// The turntable's rules: the spin record, the spin state, the two result
// cycles and the grants, on one device with a pinned clock.
#include <gtest/gtest.h>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/KilledRun.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using Kivra::DateTime;
using TestSupport::KilledRun;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;
using State = SpinState;

namespace {

// Rows 1 to 4: 20 coins, two shuffles, nothing, one spin (whatever its amount).
struct Tables {
  // The lists are the results that free and coin spins draw in turn. They refer to the rows below,
  // whose id and index are kept equal here. Each reward string is a type code and an amount, so
  // "0;20" is 20 coins.
  Tables(std::vector<int32_t> free = {1, 2, 3}, std::vector<int32_t> coin = {3, 1}) {
    TurnTableActivity_Handle::SetTurnTableData(*TurnTableJsonParse::Parse(R"([
      {"id": 1, "icon": 0, "count": 20, "rewards": ["0;20"], "index": 1},
      {"id": 2, "icon": 3, "count": 2, "rewards": ["3;2"], "index": 2},
      {"id": 3, "icon": 1, "count": 0, "rewards": [], "index": 3},
      {"id": 4, "icon": 4, "count": 1, "rewards": ["4;9"], "index": 4}])"));
    TurnTableActivity_Handle::SetTurnTableRewardPool({std::move(free), std::move(coin)});
  }
  // The tables are static and outlive a test. Without the reset, the tests that begin with no
  // tables would find those of the test before.
  ~Tables() {
    TurnTableActivity_Handle::turnTableActivityDataList.reset();
    TurnTableActivity_Handle::turnTableActivityRewardPool.reset();
  }
};

// Fetched anew on every call, so that no test keeps a reference to a handle across a device
// restart.
TurnTableActivity_Handle& Handle() { return *TurnTableActivity_Handle::S(); }
TurnTableData& Record() { return *Handle().turnTableData; }

// Spends one free spin and returns the drawn result without granting it. The spin count therefore
// falls by exactly one, even where the row would have won another spin.
int FreeSpin() {
  int result = -1;
  EXPECT_TRUE(Handle().StartSpinByFree(result));
  return result;
}

}  // namespace

TEST(TurnTable, ANewPlayerHasFiveSpinsAndNewDaysTopUpToThree) {
  PlayerDevice device;
  Tables tables({0});
  ASSERT_TRUE(Handle().InitializeFinish);
  EXPECT_EQ(Record().TurnCount, 5);
  EXPECT_EQ(Handle().spinState, State::FreeCount);
  FreeSpin();
  // A new day raises the count to three and does not add three: four left stay four, and further
  // down one left becomes three.
  device.SetNow(2025, 6, 2);
  device.Restart();
  EXPECT_EQ(Record().TurnCount, 4) << "four spins left stay four on a new day";

  for (int i = 0; i < 3; ++i) FreeSpin();
  EXPECT_EQ(Record().TurnCount, 1);
  device.SetNow(2025, 6, 3);
  device.Restart();
  EXPECT_EQ(Record().TurnCount, 3) << "one left becomes three, not four";
  for (int i = 0; i < 3; ++i) FreeSpin();
  EXPECT_EQ(Record().TurnCount, 0);
  EXPECT_NE(Handle().spinState, State::FreeCount);
  int result = -1;
  EXPECT_FALSE(Handle().StartSpinByFree(result));
  // A refusal overwrites the -1 with 0. As 0 can also be a real draw, as it is from this pool,
  // callers must go by the return value and not by the result.
  EXPECT_EQ(result, 0);
}

TEST(TurnTable, ResultsFollowEachPoolsCycleAcrossRestarts) {
  PlayerDevice device;
  Tables tables({1, 2, 3}, {3, 1});
  LogLines log;
  std::vector<int> free, coin;
  UserMgr::S().AddCoins(500, "test", false);
  for (int i = 0; i < 5; ++i) {
    free.push_back(Handle().GetFreeRandomResult());
    // Coin draws are mixed in with the free ones to show that each pool keeps its own position.
    // The restart after each round shows that both positions are stored.
    if (i < 3) coin.push_back(Handle().GetCoinRandomResult());
    device.Restart();
  }
  EXPECT_EQ(free, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(coin, (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_TURNTABLE_COUNT, 0, true), 8) << "free and coin spins together";

  // With three entries the valid positions are 0 to 2. A stored 3 must wrap to the first entry and
  // not read past the end.
  Record().FreeRewardIndex = 3;
  EXPECT_EQ(Handle().GetFreeRandomResult(), 1) << "an index at the length draws the first";
}

TEST(TurnTable, ACoinSpinNeedsFiftyCoinsAndIgnoresTheFreeSpins) {
  PlayerDevice device;
  Tables tables({1}, {2});
  LogLines log;
  // 49 is one coin short of the price. The single coin added below makes exactly 50, which shows
  // that the limit itself is enough.
  UserMgr::S().AddCoins(49, "test", false);
  int result = -1;
  EXPECT_FALSE(Handle().StartSpinByCoin(result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(UserMgr::S().Coins(), 49) << "too few coins open the shop and take nothing";

  UserMgr::S().AddCoins(1, "test", false);
  EXPECT_TRUE(Handle().StartSpinByCoin(result));
  // The pools hold different values, 1 for free and 2 for coins, so the result tells which of them
  // was used.
  EXPECT_EQ(result, 2) << "drawn from the coin pool";
  EXPECT_EQ(UserMgr::S().Coins(), 0);
  EXPECT_EQ(Record().TurnCount, 5);
}

TEST(TurnTable, TheCoolDownEndsAtItsInstantAndARefillIsStoredAtOnce) {
  PlayerDevice device;
  Tables tables({0});
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 3);
  Record().TurnCount = 0;
  Record().CoolDownTime = DateTime::Now().AddMinutes(5);
  Handle().FreshState();
  EXPECT_EQ(Handle().spinState, State::CoolDown);
  // Moves the pinned clock exactly onto the stored end. The cool-down must count as over at
  // equality, not one tick later.
  device.Advance(5 * 60);
  Handle().FreshState();
  EXPECT_EQ(Handle().spinState, State::NoAdFill) << "over at the instant it ends; no advertisement here";

  Handle().OnAdRefill(false, "rv");
  EXPECT_EQ(Record().TurnCount, 0);
  // A successful refill gives three spins and also starts a new cool-down of five minutes. The
  // state still says free spins because those come first; the cool-down shows once they are used
  // up.
  Handle().OnAdRefill(true, "rv");
  EXPECT_EQ(Handle().spinState, State::FreeCount);
  device.Restart();
  EXPECT_EQ(Record().TurnCount, 3) << "the refill survives a restart";
  // Exact equality works because the clock is pinned and has not moved since the refill.
  EXPECT_EQ(Record().CoolDownTime, DateTime::Now().AddMinutes(5));
  for (int i = 0; i < 3; ++i) FreeSpin();
  EXPECT_EQ(Handle().spinState, State::CoolDown);

  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 5);
  Handle().OnAdRefill(true, "rv");
  for (int i = 0; i < 3; ++i) FreeSpin();
  // The clock has not advanced, so the cool-down from the earlier refill is still running and
  // shows again after the three spins.
  EXPECT_EQ(Handle().spinState, State::CoolDown) << "group 5 keeps the old cool-down";
}

TEST(TurnTable, TheEntryShowsByGroupAndLevelAndOpensItselfOnceADay) {
  PlayerDevice device;
  Tables tables;
  // The saved level and the level manager both have to be brought up to date, as the entry's check
  // must see the new level without a restart.
  auto onLevel = [](int level) {
    SaveData::SetGameLevel(level);
    LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  };
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 4);
  onLevel(39);
  EXPECT_FALSE(Handle().IsShowEntry());
  onLevel(40);
  EXPECT_TRUE(Handle().IsShowEntry());
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 2);
  EXPECT_FALSE(Handle().IsShowEntry());

  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 5);
  // Asking has a side effect: the first yes marks the day as used, so the same question gives no
  // right after. Call it only when the dialog will really be opened.
  EXPECT_TRUE(Handle().IsAutoShowEntry());
  EXPECT_FALSE(Handle().IsAutoShowEntry());
  device.Restart();
  EXPECT_FALSE(Handle().IsAutoShowEntry()) << "stored when it opened";
  device.SetNow(2025, 6, 2);
  Handle().spinState = State::NoAdFill;
  // This refusal must not use up the new day, since the call after FreshState, on the same day,
  // still has to say yes.
  EXPECT_FALSE(Handle().IsAutoShowEntry()) << "only with free spins";
  Handle().FreshState();
  EXPECT_TRUE(Handle().IsAutoShowEntry());
}

TEST(TurnTable, EachResultGrantsItsRowAndWonSpinsAreStoredAtOnce) {
  PlayerDevice device;
  Tables tables;
  LogLines log;
  Handle().GrantResult(2);
  EXPECT_EQ(SaveData::ShuffleCount(), 2);
  const int coins = UserMgr::S().Coins();
  Handle().GrantResult(3);
  EXPECT_EQ(UserMgr::S().Coins(), coins) << "an empty row grants nothing";
  // Result 0 has no row of its own and means a spin without a match, which pays the base coins. An
  // unknown result such as 99 below pays nothing and logs an error.
  Handle().GrantResult(0);
  EXPECT_EQ(UserMgr::S().Coins(), coins + Constants::TurnTableBaseReward) << "no match pays the base coins";
  Handle().GrantResult(4);
  // No frame is run between the grant and the restart, so the won spin is kept only if the grant
  // stores it itself: 5 + 1 = 6.
  device.Restart();
  EXPECT_EQ(Record().TurnCount, 6) << "code 4 is one spin whatever its amount, kept across a restart";
  Handle().GrantResult(99);
  // A count of exactly one also shows that neither the empty row nor result 0 was treated as
  // missing data.
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error, "ShowReward data is null"), 1);
}

TEST(TurnTable, ASpinAndItsPrizeReachTheDiskTogether) {
  PlayerDevice device;
  Tables tables({1}, {1});
  UserMgr::S().AddCoins(100, "test", false);
  // Runs a frame so that the 100 coins are stored before the first killed run; otherwise that run
  // could lose them as well.
  device.Step();
  // Payment and prize happen in one call with no frame between them. That is what lets them be
  // stored together or not at all.
  auto spin = [] {
    int result = 0;
    if (Handle().StartSpinByCoin(result)) Handle().GrantResult(result);
  };
  KilledRun(device, [&] { spin(); });
  EXPECT_EQ(UserMgr::S().Coins(), 100) << "killed within the frame: nothing paid, nothing won";
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_TURNTABLE_COUNT, 0, true), 0);

  // The same spin, but the frame ends before the kill, so everything is stored: 100 - 50 + 20 = 70
  // coins and one counted spin.
  KilledRun(device, [&] {
    spin();
    device.Step();
  });
  EXPECT_EQ(UserMgr::S().Coins(), 100 - Constants::TurnTableCoins + 20);
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_TURNTABLE_COUNT, 0, true), 1);
}

TEST(TurnTable, TablesAreCheckedWhenTheyLoad) {
  EXPECT_THROW(TurnTableJsonParse::Parse("[{"), std::invalid_argument);
  EXPECT_THROW(TurnTableJsonParse::Parse(R"([{"id": 1, "icon": 0, "count": 1, "rewards": ["0-5"], "index": 1}])"),
               std::invalid_argument);
  EXPECT_THROW(TurnTableJsonParse::Parse(R"([{"id": 1, "icon": 0, "count": 1, "rewards": ["0;x"], "index": 1}])"),
               std::invalid_argument);
  // JSON null is valid text without a table, so it gives an empty result, while malformed text or
  // a bad reward string throws.
  EXPECT_FALSE(TurnTableJsonParse::Parse("null"));
  auto rows = TurnTableJsonParse::Parse(R"([{"id": 7, "icon": 2, "count": 3, "rewards": ["3;2", "1;1"], "index": 5}])");
  ASSERT_TRUE(rows && rows->size() == 1);
  // The text puts the type first and the amount second, while the parsed item is written the other
  // way round: "3;2" becomes amount 2 of type 3.
  EXPECT_EQ((*rows)[0].rewards, (std::vector<TurnTableRewardItem>{{2, 3}, {1, 1}}));

  LogLines log;
  EXPECT_FALSE(TurnTableJsonParse::ParseRewardPool(R"({"freerewards": [], "coinrewards": [1]})"))
      << "an empty pool cannot be drawn from";
  EXPECT_TRUE(TurnTableJsonParse::ParseRewardPool(R"({"freerewards": [0], "coinrewards": [1]})"));
}

TEST(TurnTable, AnUnreadableRecordIsReplacedAndWithoutTablesTheEntryStaysHidden) {
  PlayerDevice device;
  {
    // The log lives in its own block so that the error about the absent tables is counted apart
    // from what the rest of the test logs.
    LogLines log;
    EXPECT_FALSE(Handle().IsShowEntry());
    EXPECT_EQ(log.Count(Kivra::LogLevel::Error), 1);
  }
  Tables tables;
  // Valid JSON with a wrong type: the count is a word. The record is replaced as a whole by that
  // of a new player with five spins.
  CPlayerPrefs::SetString(Constants::KEY_TURNTABLE_DATA, R"({"TurnCount": "many"})", true);
  device.Restart();
  // The log starts after the restart and still catches the warning, because the record is read
  // when the handle is first reached, on the next line.
  LogLines log;
  EXPECT_EQ(Record().TurnCount, 5);
  EXPECT_EQ(log.Count(Kivra::LogLevel::Warning, Constants::KEY_TURNTABLE_DATA), 1) << "reported under its key";
  EXPECT_TRUE(TurnTableData::FromJson(Record().ToJson()));
}

TEST(TurnTable, AHandleReachedBeforeItsTablesStartsWhenTheyArrive) {
  PlayerDevice device;
  {
    LogLines log;
    // Reaching the handle here creates it with no tables, which is the state the later load has to
    // repair.
    EXPECT_FALSE(Handle().InitializeFinish);
  }
  // Passing in both tables must also finish the start of a handle that already exists; otherwise
  // the entry would stay hidden until the next start.
  ConfigMgr::S()->GetTurnTableData(
      std::string(R"([{"id": 1, "icon": 0, "count": 20, "rewards": ["0;20"], "index": 1}])"),
      std::string(R"({"freerewards": [1], "coinrewards": [1]})"));
  EXPECT_TRUE(Handle().InitializeFinish) << "the entry appears in the same session";
  EXPECT_EQ(Record().TurnCount, 5);
  // No Tables object is used here, so the static tables are cleared by hand for the tests that
  // follow.
  TurnTableActivity_Handle::turnTableActivityDataList.reset();
  TurnTableActivity_Handle::turnTableActivityRewardPool.reset();
}
