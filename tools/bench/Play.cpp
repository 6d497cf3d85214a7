#include "Play.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <vector>

#include "Engine/App/HostOverlay.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/UI/Events/EventSystem.h"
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
#include "Host/Desktop/Ads/TestAdCard.h"
#include "Solver.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

using namespace MainGame;

namespace bench {

namespace {
constexpr const char* kPlay = "UIRoot/PanelRoot/HomePanel/SafeArea/+Play";
// Next is a button or, in one experiment group, a line of text to tap.
constexpr const char* kNext[] = {"UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+New_NextBtn",
                                 "UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+nextCanvas"};
constexpr const char* kGuide = "UIRoot/PanelRoot/GamePanel/+Guide/Background";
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

// The tiles in the solver's order; none when it finds no order in its budget.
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

bool OnBoard(const GameBoard& board, const GameCard* card) {
  for (const CardRef& c : board.BoardTiles())
    if (c.Get() == card) return true;
  return false;
}

std::string PathOf(const Kivra::Node* node) {
  std::string path = node->name();
  for (node = node->parent(); node; node = node->parent()) path.insert(0, node->name() + "/");
  return path;
}

// Taps until the tile leaves the board: a tap the game did not take (it was
// busy) is made again, so the solver's order stays the board's.
bool TapTile(Game& game, const GameCard* card) {
  // A tile just uncovered may still be settling, and a tip takes two
  // seconds before a tap can close it.
  for (int i = 0; i < 300; ++i) {
    const GameBoard* board = PlayableBoard();
    if (!board) return false;
    if (!OnBoard(*board, card)) return true;
    if (card->CanTouch() && game.Tap(card->node())) continue;
    // A tip over the board goes with a tap on its background.
    if (Kivra::Node* tip = Kivra::Automation::FindNode(kGuide); tip && tip->activeInHierarchy()) game.Tap(tip);
    game.Step();
  }
  g_error = fmt::format("level {}: tile {} of layer {} at row {}, column {} took no tap", CurrentLevel(),
                        PathOf(card->node()), card->Layer(), card->Row(), card->Col());
  if (auto rect = Kivra::Automation::ScreenRect(card->node())) {
    std::vector<Kivra::RaycastResult> hits;
    Kivra::EventSystem::RaycastAll({rect->x + rect->width / 2, rect->y + rect->height / 2}, hits);
    if (!hits.empty() && hits.front().node) g_error += "; its centre reaches " + PathOf(hits.front().node.Get());
  }
  return false;
}
// The first active node under `node` named like an answer.
Kivra::Node* FindAnswer(Kivra::Node* node) {
  static constexpr std::string_view kAnswers[] = {
      "Close", "Continue", "TapContinue", "ContentClose", "RankListContinue", "Claim", "Clanim", "ALLCloseView"};
  for (const auto& child : node->children()) {
    if (!child->activeSelf()) continue;
    std::string_view name = child->name();
    if (name.starts_with('+')) name.remove_prefix(1);
    if (std::find(std::begin(kAnswers), std::end(kAnswers), name) != std::end(kAnswers)) return child.Get();
    if (Kivra::Node* found = FindAnswer(child.Get())) return found;
  }
  return nullptr;
}

// A dialog over the road is answered as a player in a hurry would: its
// close or continue, else the back key now and then. Answers whether one showed.
bool AnswerDialog(Game& game) {
  static constexpr std::string_view kRoad[] = {"GamePanel",        "HomePanel", "EffectPanel", "MaskPanel",
                                               "GameSucceedPanel", "LogoPanel", "LaunchPanel", "LoadingPanel"};
  // A test advertisement closes once its countdown has run.
  if (auto* ad = dynamic_cast<Host::Desktop::TestAdCard*>(Kivra::HostOverlay::Top())) {
    if (ad->closable() && ad->close) game.Tap(ad->close->node());
    return true;
  }
  Kivra::Node* panels = Kivra::Automation::FindNode("UIRoot/PanelRoot");
  if (!panels) return false;
  bool showing = false;
  for (const auto& panel : panels->children()) {
    if (!panel->activeInHierarchy() || std::find(std::begin(kRoad), std::end(kRoad), panel->name()) != std::end(kRoad))
      continue;
    showing = true;
    if (Kivra::Node* answer = FindAnswer(panel.Get()); answer && game.Tap(answer)) return true;
  }
  if (showing && game.frames() % 60 == 0) {
    game.app().window().Inject(Kivra::PlatformEvent::Of(Kivra::PlatformEventType::Back));
    game.Step();
  }
  return showing;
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

bool WaitForHome(Game& game, double seconds) {
  const bool home = game.WaitFor([&game] { return !AnswerDialog(game) && Showing<HomePanel>(); }, seconds);
  if (!home) g_error = "home never showed";
  // Its entrance plays out.
  if (home) game.Run(0.5);
  return home;
}

bool EnterLevel(Game& game, double seconds) {
  const bool on = game.WaitFor(
      [&game] {
        if (PlayableBoard()) return true;
        if (AnswerDialog(game)) return false;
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

bool NextLevel(Game& game, int from, double seconds) {
  const bool on = game.WaitFor(
      [&] {
        if (CurrentLevel() != from && PlayableBoard()) return true;
        if (AnswerDialog(game)) return false;
        if (Showing<GameSucceedPanel>())
          for (const char* next : kNext)
            if (game.Tap(next)) break;
        if (Showing<HomePanel>()) game.Tap(kPlay);
        return false;
      },
      seconds);
  if (!on) {
    // The screens that were up say where the road stopped.
    g_error = "level " + std::to_string(from) + ": the next level never came on; showing";
    if (Kivra::Node* panels = Kivra::Automation::FindNode("UIRoot/PanelRoot"))
      for (const auto& panel : panels->children())
        if (panel->activeInHierarchy()) g_error += " " + panel->name();
  }
  return on;
}

bool PlayLevel(Game& game, int gapFrames) {
  if (!PlayableBoard() && !EnterLevel(game)) return false;
  const int level = CurrentLevel();
  return PlayBoard(game, gapFrames) && NextLevel(game, level);
}

}  // namespace bench
