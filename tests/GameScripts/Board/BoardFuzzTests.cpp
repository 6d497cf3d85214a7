// Seeded random play on a deep board: taps, props, revives, leaving and
// coming back, with every tray size. After every frame from the end of a
// build until leaving begins, each icon's tiles on the board plus those in the
// tray not leaving are a multiple of three, live and in the saved board, and
// a game in play always has a free tile to tap.
#include <gtest/gtest.h>

#include <random>

#include "Engine/Core/Format.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UserData.h"
#include "support/BoardRig.h"

using namespace BoardTest;
using MainGame::ABTestMgr;
using MainGame::GameMode;
using MainGame::LevelCacheMgr;

namespace {

struct TraySize {
  int spaceRv;  // group of the extra-slot experiment
  bool owned;   // the extra slot unlocked on this level
  int slots;
};

std::string Check(Rig& rig, const LevelLayers& level) {
  if (!rig.board->IsBuilt()) return {};
  std::string wrong = rig.board->CheckInvariant();
  // The save, as a resume would take it.
  if (auto saved = LevelCacheMgr::S().GetLeveCache(GameMode::Normal))
    wrong += GameBoard::SavedBoardFault(*saved, &level);
  const bool playing = rig.panel->gameState == GameState::Gaming && !rig.board->IsPlayingAnim();
  if (playing && rig.board->CheckHasTile() && rig.FreeTiles().empty()) {
    wrong += "no free tile on a board in play; ";
    for (auto& c : rig.board->BoardTiles()) {
      wrong += Kivra::Format("[{0} L{1} {2},{3} top:", c->Id(), c->Layer(), c->Row(), c->Col());
      for (auto& t : c->TopCards()) wrong += Kivra::Format(" {0}{1}", t->Layer(), t->Matched() ? "m" : "");
      wrong += "] ";
    }
  }
  return wrong;
}

void Play(const TraySize& size, uint32_t seed) {
  Rig rig;
  ABTestMgr::S().SetAbTestGroup("TEST_SpaceRv", size.spaceRv);
  MainGame::SaveData::SetAds_Add_CardsCountState(size.owned ? MainGame::LevelMgr::S()->Level() : 0);
  std::mt19937 rng(seed);
  auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  LevelLayers level = DeepBoard(seed);
  ASSERT_TRUE(rig.Build(level));
  ASSERT_EQ(rig.board->MatchedMaxCount, size.slots);
  int wins = 0, losses = 0, revives = 0, restarts = 0;
  std::vector<std::string> actions;
  auto note = [&](int frame, const char* what) { actions.push_back(Kivra::Format("{0}:{1}", frame, what)); };
  GameState last = GameState::None;
  for (int frame = 0; frame < 2400; ++frame) {
    const GameState state = rig.panel->gameState;
    if (state == GameState::Gaming) {
      if (chance(35)) {
        auto free = rig.FreeTiles();
        if (!free.empty()) rig.Tap(free[rng() % free.size()]), note(frame, "tap");
        // Fast taps: sometimes two in one frame.
        if (chance(20) && !(free = rig.FreeTiles()).empty()) rig.Tap(free[rng() % free.size()]);
      } else if (chance(3) && rig.board->CanUndo() && !rig.board->IsPlayingAnim()) {
        rig.board->Undo();
        note(frame, "undo");
      } else if (chance(2) && rig.board->CanShuffle()) {
        rig.board->Shuffle();
        note(frame, "shuffle");
      } else if (chance(2) && !rig.board->IsPlayingAnim()) {
        rig.board->SolveGame();
        note(frame, "solve");
      } else if (chance(1)) {
        // Back in the middle of play, and the level opened again.
        rig.Close();
        ++restarts;
        rig.board->CreateGame();
        note(frame, "restart");
      }
    } else if (state == GameState::Finished && rig.board->IsBuilt()) {
      const bool lost = rig.board->CheckHasTile();
      if (lost && chance(60)) {
        ++losses;
        if (chance(70)) {
          rig.board->ReviewGame();
          note(frame, "revive");
          ++revives;
          rig.Step(3);
          rig.board->ReviewGame();  // a second answer changes nothing
        } else {
          rig.Close();
          ++restarts;
          rig.board->CreateGame();
        }
      } else if (!lost && chance(30)) {
        ++wins;
        rig.Close();
        LevelCacheMgr::S().CleanLevelCache(GameMode::Normal);
        level = DeepBoard(seed + uint32_t(frame));
        ASSERT_TRUE(rig.Build(level));
      }
    }
    rig.Step();
    if (rig.panel->gameState != last) {
      last = rig.panel->gameState;
      note(frame, last == GameState::Gaming ? "=G" : last == GameState::Pause ? "=P" : "=other");
    }
    std::string wrong = Check(rig, level);
    if (!wrong.empty()) {
      wrong.resize(std::min<size_t>(wrong.size(), 60));
      for (size_t i = actions.size() > 12 ? actions.size() - 12 : 0; i < actions.size(); ++i) wrong += " " + actions[i];
    }
    ASSERT_EQ(wrong, "") << "frame " << frame << ", seed " << seed << ", " << size.slots << " slots";
  }
  rig.Close();
  testing::Test::RecordProperty("wins", wins);
  testing::Test::RecordProperty("losses", losses);
  testing::Test::RecordProperty("revives", revives);
  testing::Test::RecordProperty("restarts", restarts);
  EXPECT_GT(wins + losses, 0) << "the play reached the end of a level";
}

}  // namespace

class BoardFuzz : public testing::TestWithParam<TraySize> {};

TEST_P(BoardFuzz, InvariantHoldsThroughRandomPlay) {
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets";
  for (uint32_t seed : {11u, 29u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Play(GetParam(), seed);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EachTraySize, BoardFuzz,
                         testing::Values(TraySize{0, false, 7}, TraySize{4, false, 6}, TraySize{4, true, 7},
                                         TraySize{5, false, 7}, TraySize{5, true, 8}),
                         [](const testing::TestParamInfo<TraySize>& info) {
                           return Kivra::Format("Group{0}{1}Slots{2}", info.param.spaceRv,
                                                info.param.owned ? "Owned" : "", info.param.slots);
                         });
