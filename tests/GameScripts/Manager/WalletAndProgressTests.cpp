/*
 * Checks the coin balance and props, the record of the level being played, and the saved board,
 * each both in memory and as stored text. Calls go through the UserMgr and LevelCacheMgr
 * singletons, and the tests then read SaveData, the key-value store or the managers again. A
 * restart of the simulated device drops what is held in memory, so what remains afterwards must
 * have been stored. Several tests write to the store directly, to show when a manager trusts its
 * own copy and when it reads the stored one.
 */
#include <gtest/gtest.h>

#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using Tarvo::MMKV::MMKV;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {
// Counts CoinsUpdate on the bus.
struct CoinCounter : Kivra::Object {
  int updates = 0;
  void On(int, const ZorvFramework::EventParams&) { ++updates; }
  // Registers itself while being built, so it must exist before the first wallet call it should
  // count.
  CoinCounter() {
    ZorvFramework::EnumEventSystem::S().Register(GameEvent::CoinsUpdate,
                                                 ZorvFramework::OnEvent(this, &CoinCounter::On));
  }
};
}  // namespace

TEST(Wallet, TheNewInstallGiftIsStoredAsTheCipherOf300AndSurvivesARestart) {
  PlayerDevice device;
  auto counter = Kivra::Make<CoinCounter>();
  UserMgr::S().AddCoins(Constants::GiveCoins, "initial", true);
  // Comparing ciphers works because the same text under the same key always encrypts to the same
  // string.
  EXPECT_EQ(MMKV::GetString("user_coins"), CryptoUtility::EncryptString("300", Constants::CryptoKey()));
  EXPECT_EQ(counter->updates, 1);
  UserMgr::S().AddCoins(50, "push_reward", false);
  EXPECT_EQ(counter->updates, 1) << "no notice without notify";
  // 300 and 50 less 400 gives -50: UseCoins neither refuses nor stops at zero.
  UserMgr::S().UseCoins(400, "Resurrection");
  EXPECT_EQ(counter->updates, 2) << "spending always notifies";
  EXPECT_EQ(UserMgr::S().Coins(), -50) << "the balance is the callers' check";

  // Written past the manager, so its balance does not see it. The 350 added next go onto the
  // cached -50 and store 300 over the 1000; a sum on the stored value would give 1350 after the
  // restart.
  SaveData::SetUserCoins(1000);
  EXPECT_EQ(UserMgr::S().Coins(), -50) << "the balance is cached";
  UserMgr::S().AddCoins(350, "level", true);
  device.Restart();
  EXPECT_EQ(UserMgr::S().Coins(), 300);
}

TEST(Wallet, PropsAndRewardListsAreGrantedOneFrameLaterInOrder) {
  PlayerDevice device;
  UserMgr& wallet = UserMgr::S();
  // AddProp ignores coins: no prop count moves here, and the balance is still 0 further down.
  wallet.AddProp(RewardType::Coins, 5, "x");
  EXPECT_EQ(SaveData::BackCount() + SaveData::SolveCount() + SaveData::ShuffleCount(), 0);
  wallet.AddProp(RewardType::Undo, 2, "passgift");
  EXPECT_EQ(SaveData::BackCount(), 2);

  // The None entry in the middle is passed over without ending the list, so the Solve after it is
  // still granted. Nothing is paid out before the next frame.
  wallet.AddReward(std::vector<RewardInfo>{{RewardType::Coins, 0, 100},
                                           {RewardType::Shuffle, 0, 1},
                                           {RewardType::None, 0, 9},
                                           {RewardType::Solve, 0, 1}},
                   "DailyRush", true);
  wallet.AddReward(std::nullopt, "none", true);
  EXPECT_EQ(wallet.Coins(), 0);
  device.Step();
  EXPECT_EQ(wallet.Coins(), 100);
  EXPECT_EQ(SaveData::ShuffleCount(), 1);
  EXPECT_EQ(SaveData::SolveCount(), 1);
}

TEST(Progress, RetriesMoveTheSeedAndANewAttemptKeepsTheRunCounters) {
  PlayerDevice device;
  LevelCacheMgr& progress = LevelCacheMgr::S();
  progress.InitLevelCache(12, 12);
  for (int i = 0; i < 3; ++i) {
    progress.UpdateRetry();
    progress.UpdateFailed();
  }
  progress.ReviveGame();
  progress.ReviveGame();
  for (int i = 0; i < 5; ++i) progress.UseUndo();
  // The mean of the recorded values, (3 + 4 + 5) / 3, gives the rate of 4 below.
  progress.UpdateMerged(3);
  progress.UpdateMerged(4);
  progress.UpdateMerged(5);
  EXPECT_FLOAT_EQ(progress.GetLevelCache()->GetSpaceRate(), 4);
  device.Step();
  progress.UpdatePlayedTime();
  EXPECT_GT(progress.GetLevelCache()->time, 0);

  // A new attempt keeps the seed, retry and failure counts and clears what belongs to the attempt:
  // revives, undos, time and the recorded spaces.
  progress.CreateGame();
  const LevelCache& c = *progress.GetLevelCache();
  EXPECT_EQ(c.seed, 3);
  EXPECT_EQ(c.retry, 3);
  EXPECT_EQ(c.failed, 3);
  EXPECT_EQ(c.revive, 0);
  EXPECT_EQ(c.undo, 0);
  EXPECT_EQ(c.time, 0);
  EXPECT_TRUE(c.empties.empty());
  // With no recorded spaces the rate is 0 instead of a division by zero.
  EXPECT_EQ(c.GetSpaceRate(), 0);

  device.Restart();
  LevelCacheMgr::S().InitLevelCache(12, 12);
  EXPECT_EQ(LevelCacheMgr::S().GetSeedIndex(), 3) << "the stored record of this level is taken up";
  // The stored record belongs to level 12, so level 13 starts from the first seed.
  LevelCacheMgr::S().InitLevelCache(13, 13);
  EXPECT_EQ(LevelCacheMgr::S().GetSeedIndex(), 0);
  // Already at the first seed, so the step back stays at 0 instead of going negative.
  LevelCacheMgr::S().DebugUpdateToLastSeedIndex(GameMode::Normal);
  EXPECT_EQ(LevelCacheMgr::S().GetSeedIndex(), 0);
}

TEST(Progress, TheRecordIsStoredAsJsonWithItsFieldNames) {
  PlayerDevice device;
  LevelCacheMgr::S().InitLevelCache(4, 104);
  LevelCacheMgr::S().UpdateStep();
  // The whole text is compared, so the order of the fields, 0.0 for the time and null for the day
  // are part of the stored format. It is read right after UpdateStep, which therefore has to save
  // by itself.
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_USER_LEVEL_CACHE, "", true),
            "{\"level\":4,\"seed\":0,\"retry\":0,\"revive\":0,\"failed\":0,\"skipRevive\":0,\"backTime\":0,"
            "\"time\":0.0,\"undo\":0,\"solve\":0,\"shuffle\":0,\"empties\":[],\"step\":1,\"isDaily\":false,"
            "\"today\":null,\"real\":104}");
  LevelCache c;
  // Two of the three entries are 3, hence two thirds.
  c.empties = {3, 3, 6};
  EXPECT_FLOAT_EQ(c.GetSpaceCountRate(3), 2.0f / 3.0f);
}

TEST(Progress, DailyRecordsAndBoardsBelongToTheirDay) {
  PlayerDevice device;
  LevelCacheMgr& progress = LevelCacheMgr::S();
  const Kivra::DateTime june1(2025, 6, 1), june2(2025, 6, 2);
  progress.InitDailyLevelCache(june1, 7);
  progress.UpdateRetry();
  EXPECT_EQ(progress.GetLevelCache()->today, "2025_6_1");
  BoardCache board;
  board.level = 30;
  // The board is passed without a date and comes back with the day of the daily record, written
  // without leading zeros.
  progress.UpdateLevelCache(board, GameMode::Daily);
  ASSERT_TRUE(progress.GetLeveCache(GameMode::Daily));
  EXPECT_EQ(progress.GetLeveCache(GameMode::Daily)->date, "2025_6_1");

  progress.InitLevelCache(30, 30);  // the normal run in between
  progress.InitDailyLevelCache(june1, 7);
  EXPECT_EQ(progress.GetSeedIndex(), 1) << "the stored daily record of that day";
  // The date alone decides: another day starts at the first seed and drops the board saved for the
  // day before.
  progress.InitDailyLevelCache(june2, 9);
  EXPECT_EQ(progress.GetSeedIndex(), 0);
  EXPECT_EQ(progress.GetLeveCache(GameMode::Daily), std::nullopt) << "another day's board goes";
  EXPECT_FALSE(CPlayerPrefs::HasKey(Constants::KEY_USER_DAILY_PLAYED_CACHE));
}

TEST(Progress, AnUnreadableStoredRecordStartsANewOneAndIsLogged) {
  PlayerDevice device;
  LogLines log;
  // Cut off in the middle of the JSON, so it names the right level but cannot be parsed.
  CPlayerPrefs::SetString(Constants::KEY_USER_LEVEL_CACHE, "{\"level\":5,\"seed\":", true);
  LevelCacheMgr::S().InitLevelCache(5, 5);
  EXPECT_EQ(LevelCacheMgr::S().GetSeedIndex(), 0);
  EXPECT_EQ(log.Count(Kivra::LogLevel::Warning, Constants::KEY_USER_LEVEL_CACHE), 1);
  EXPECT_TRUE(CPlayerPrefs::GetRecord<LevelCache>(Constants::KEY_USER_LEVEL_CACHE)) << "and stored whole again";
}

TEST(Progress, TheSavedBoardIsTheRecordsOwnTextAfterEveryChange) {
  PlayerDevice device;
  BoardCache board;
  board.level = 572;
  auto cake = std::make_shared<CardType>(CardType::Cake, 1);
  // The second card of each of the three layers points to the same cake object, so one change to
  // it must show up in three places of the text.
  for (int32_t layer = 1; layer <= 3; ++layer)
    for (int32_t i = 0; i < 4; ++i)
      board.cards[layer].push_back({10 + i, i, 2 * i, layer, false, i == 1 ? cake : nullptr});
  // Each change as the board makes them, the text checked after each.
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] { board.cards[2][1].matched = true; },
      [&] { board.matchCards.push_back(board.cards[2][1]); },
      [&] { cake->Cardindex = 3; },  // shared with every layer's entry, changed in place
      [&] { board.cards[3][0].cardtype = std::make_shared<CardType>(CardType::Key, 0); },
      [&] { board.cards[3][0].cardtype = nullptr; },
      [&] { board.cards[1].pop_back(); },
      [&] { board.cards[4].push_back({7, 0, 0, 4, false, nullptr}); },
      [&] { board.cards.erase(2); },
      [&] { board.finished = true; },
  };
  // One BoardText serves the whole sequence, so whatever it carries over between calls has to keep
  // up with each change, including one made inside a shared card type.
  BoardText text;
  for (size_t i = 0; i < changes.size(); ++i) {
    // The changes add up and their order matters: the matched card is copied into matchCards
    // before its layer is erased, so the copy outlives the layer.
    changes[i]();
    EXPECT_EQ(text.Of(board), Kivra::ToJson(board)) << "after change " << i;
  }
  // Saving through the manager must store the same text as writing out the whole board.
  LevelCacheMgr::S().UpdateLevelCache(board, GameMode::Normal);
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_BOARD_PLAYED_CACHE, "", true), Kivra::ToJson(board));
}
