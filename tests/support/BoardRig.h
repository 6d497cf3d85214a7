#pragma once
// A game board on a player's device with the packed assets: the board's
// template under a bare game screen, built from a given layer map, played by
// calling what a tap or a prop button would call.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameBoardPositionResolver.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "support/LevelDevice.h"

namespace BoardTest {

using MainGame::GameBoard;
using MainGame::GameCard;
using MainGame::GamePanel;
using MainGame::GameState;

// Cells of one layer on a grid of whole tiles (two half-tile units apart).
inline std::vector<LevelLayer> Grid(int rows, int cols, int row0, int col0) {
  std::vector<LevelLayer> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) cells.emplace_back(row0 + 2 * r, col0 + 2 * c, 0);
  return cells;
}

// Deals icons in triples over the cells (layers in order), mixed by a seed,
// dropping the last cells so the count is a multiple of three.
inline LevelLayers Deal(LevelLayers layers, int icons, uint32_t seed) {
  size_t n = 0;
  for (auto& [layer, cells] : layers) n += cells.size();
  n -= n % 3;
  std::vector<int32_t> deck;
  for (size_t i = 0; i < n; ++i) deck.push_back(int32_t(i / 3 % size_t(icons)) + 1);
  std::mt19937 rng(seed);
  std::shuffle(deck.begin(), deck.end(), rng);
  size_t k = 0;
  for (auto& [layer, cells] : layers) {
    std::vector<LevelLayer> kept;
    for (auto& cell : cells)
      if (k < n) {
        cell.group = deck[k++];
        kept.push_back(cell);
      }
    cells = kept;
  }
  return layers;
}

// Three layers of 8 x 6, 7 x 5 and 6 x 4 whole tiles: 107 cells, 105 dealt.
inline LevelLayers DeepBoard(uint32_t seed, int icons = 12) {
  LevelLayers layers;
  layers[1] = Grid(8, 6, 0, 0);
  layers[2] = Grid(7, 5, 1, 1);
  layers[3] = Grid(6, 4, 2, 2);
  return Deal(layers, icons, seed);
}

struct Rig {
  TestSupport::LevelDevice device;
  Kivra::Own<Kivra::Node> root;
  GamePanel* panel = nullptr;
  GameBoard* board = nullptr;

  explicit Rig(int level = 30) {
    device.StartAt(level);
    root = Kivra::Node::Create("UIRoot");
    root->SetLayer(Kivra::kLayerUI);
    root->AddComponent<Kivra::Canvas>();
    root->AddComponent<Kivra::CanvasScaler>();
    root->AddComponent<Kivra::GraphicRaycaster>();
    Kivra::Own<Kivra::Node> screen = Kivra::Node::Create("GamePanel", root.Get());
    screen->SetLayer(Kivra::kLayerUI);
    screen->AddComponent<Kivra::RectTransform>()->Stretch();
    panel = screen->AddComponent<GamePanel>();
    Kivra::Own<Kivra::Node> boardNode = Kivra::Instantiate("Game/GameBoard", screen.Get());
    EXPECT_TRUE(boardNode) << "the board's template";
    if (boardNode) board = boardNode->GetComponent<GameBoard>();
    if (board) board->Init(panel);
  }

  void Step(int frames = 1) { device.Step(frames); }
  // Runs frames until the board is built and the game is on.
  bool Build(LevelLayers layers) {
    board->InitLevelInfo(std::move(layers));
    if (auto* resolver = board->GetComponent<MainGame::GameBoardPositionResolver>()) resolver->UpdateGameBoard(false);
    board->CreateGame();
    return Until([this] { return board->IsBuilt() && panel->gameState == GameState::Gaming; }, 240);
  }
  template <class F>
  bool Until(F done, int frames = 240) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void Close() {
    auto closing = board->DoCloseGame();
    Until([&] { return closing.IsDone(); }, 120);
  }

  // The tile on the board at a cell of a layer.
  GameCard* At(int layer, int row, int col) const {
    auto cards = board->Cards().find(layer);
    if (cards == board->Cards().end()) return nullptr;
    for (auto& c : cards->second)
      if (c && c->Row() == row && c->Col() == col) return c.Get();
    return nullptr;
  }
  std::vector<GameCard*> FreeTiles() const {
    std::vector<GameCard*> out;
    for (auto& c : board->BoardTiles())
      if (c->CanTouch()) out.push_back(c.Get());
    return out;
  }
  std::vector<GameCard*> FreeOfIcon(int id) const {
    std::vector<GameCard*> out;
    for (GameCard* c : FreeTiles())
      if (c->Id() == id) out.push_back(c);
    return out;
  }
  // A tap as the tile's touch reports it.
  void Tap(GameCard* card) { card->OnTouchClick(); }
};

}  // namespace BoardTest
