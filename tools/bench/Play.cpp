#include "Play.h"

#include <algorithm>
#include <map>
#include <vector>

#include "FastBoard.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"
#include "Solver.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

using namespace MainGame;

namespace bench {

namespace {
constexpr const char* kPlay = "UIRoot/PanelRoot/HomePanel/SafeArea/+Play";
constexpr const char* kNext = "UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+New_NextBtn";
constexpr int64_t kSolverNodes = 3'000'000;
std::string g_error;

template <class T>
T* Showing() {
  auto* ui = ZorvFramework::UIMgr::Existing();
  T* panel = ui ? ui->FindPanel<T>() : nullptr;
  return panel && panel->node()->activeInHierarchy() ? panel : nullptr;
}

GameBoard* PlayableBoard() {
  auto* game = Showing<GamePanel>();
  if (!game || !game->Entered() || game->gameState != GameState::Gaming) return nullptr;
  GameBoard* board = game->Board();
  return board && board->IsBuilt() ? board : nullptr;
}

// The tiles in the solver's order, or greedily from what is free now.
std::vector<CardRef> SolvedOrder(const GameBoard& board) {
  LevelLayers layers;
  std::vector<CardRef> cells;
  for (const auto& [layer, list] : board.Cards())
    for (const CardRef& card : list)
      if (card) {
        layers[layer].emplace_back(card->Row(), card->Col(), card->Id());
        cells.push_back(card);
      }
  const auto solved = LevelTool::Solve(LevelTool::FastBoard::From(layers), board.MatchedMaxCount, kSolverNodes);
  std::vector<CardRef> order;
  if (solved.order)
    for (int32_t c : *solved.order) order.push_back(cells[size_t(c)]);
  return order;
}

// The reference player's choice: the icon with the most of min(3, in tray
// + free), then the most in the tray.
GameCard* GreedyTile(const GameBoard& board) {
  std::map<int32_t, int> tray, free;
  for (const CardRef& c : board.MatchCards())
    if (c) ++tray[c->Id()];
  std::vector<GameCard*> candidates;
  for (const CardRef& c : board.BoardTiles())
    if (c && c->CanTouch()) {
      ++free[c->Id()];
      candidates.push_back(c.Get());
    }
  GameCard* best = nullptr;
  std::pair<int, int> bestScore{-1, -1};
  for (GameCard* c : candidates) {
    const std::pair<int, int> score{std::min(3, tray[c->Id()] + free[c->Id()]), tray[c->Id()]};
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

bool TapTile(Game& game, const GameCard* card) {
  // A tile just uncovered may still be settling: give it a few frames.
  for (int i = 0; i < 30; ++i) {
    if (!PlayableBoard()) return false;
    if (card->CanTouch() && game.Tap(card->node())) return true;
    game.Step();
  }
  g_error = "a free tile took no tap";
  return false;
}
}  // namespace

const std::string& PlayError() { return g_error; }

int CurrentLevel() { return SaveData::GameLevel(); }

bool WaitForStartup(Game& game, double seconds) {
  return game.WaitFor([] { return Showing<LogoPanel>() || Showing<LaunchPanel>(); }, seconds);
}

bool SetLevel(std::unique_ptr<Game>& game, const std::string& dataHome, int level, bool window) {
  if (!game->WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 30)) {
    g_error = "the game did not start";
    return false;
  }
  SaveData::SetGameLevel(level);
  SaveData::SetGameRealLevel(level);
  game->Run(0.1);
  game.reset();
  game = std::make_unique<Game>(dataHome, window);
  return game->ok();
}

bool EnterLevel(Game& game, double seconds) {
  const bool on = game.WaitFor(
      [&game] {
        if (PlayableBoard()) return true;
        if (Showing<HomePanel>()) game.Tap(kPlay);
        return false;
      },
      seconds);
  if (!on) g_error = "no level came on from home";
  return on;
}

bool PlayBoard(Game& game, int gapFrames, int maxTaps) {
  GameBoard* board = PlayableBoard();
  if (!board) return false;
  std::vector<CardRef> order = SolvedOrder(*board);
  size_t next = 0;
  for (int taps = 0; maxTaps < 0 || taps < maxTaps; ++taps) {
    board = PlayableBoard();
    if (!board || board->BoardTiles().empty()) return true;
    const GameCard* card = nullptr;
    if (!order.empty()) {
      while (next < order.size() && !order[next]) ++next;
      if (next == order.size()) return true;
      card = order[next++].Get();
    } else {
      card = GreedyTile(*board);
    }
    if (!card || !TapTile(game, card)) return PlayableBoard() == nullptr;
    for (int i = 0; i < gapFrames; ++i) game.Step();
  }
  return true;
}

bool NextLevel(Game& game, double seconds) {
  const int from = CurrentLevel();
  const bool on = game.WaitFor(
      [&] {
        if (CurrentLevel() != from && PlayableBoard()) return true;
        if (Showing<GameSucceedPanel>()) game.Tap(kNext);
        if (Showing<HomePanel>()) game.Tap(kPlay);
        return false;
      },
      seconds);
  if (!on) g_error = "level " + std::to_string(from) + ": the next level never came on";
  return on;
}

bool PlayLevel(Game& game, int gapFrames) {
  if (!PlayableBoard() && !EnterLevel(game)) return false;
  return PlayBoard(game, gapFrames) && NextLevel(game);
}

}  // namespace bench
