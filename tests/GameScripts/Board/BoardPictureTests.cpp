// The board drawn and tapped for real: a deep board over a scene, taps
// through the window's input and hit testing, and the pictures to look at.
#include <gtest/gtest.h>

#include <map>

#include "Engine/Assets/Assets.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/BoardRig.h"
#include "support/TestApp.h"

using namespace BoardTest;

namespace {

struct Screen {
  GamePanel* panel = nullptr;
  GameBoard* board = nullptr;
};

Screen* current = nullptr;

void BuildScreen(Kivra::App&) {
  MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
  Tarvo::MMKV::MMKV::Init();
  Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
  ZorvFramework::ResMgr::S()->Init();
}

// The store takes values from the frame after it starts.
void BuildBoard() {
  MainGame::ABTestMgr::S().SetAbTestGroup("TEST_Shadow", 3);  // a new install: no shade on covered tiles
  Kivra::Own<Kivra::Node> root = Kivra::Node::Create("UIRoot");
  root->SetLayer(Kivra::kLayerUI);
  root->AddComponent<Kivra::Canvas>();
  root->AddComponent<Kivra::CanvasScaler>();
  root->AddComponent<Kivra::GraphicRaycaster>();
  Kivra::Own<Kivra::Node> sky = Kivra::Node::Create("Scene", root.Get());
  sky->SetLayer(Kivra::kLayerUI);
  sky->AddComponent<Kivra::RectTransform>()->Stretch();
  auto* bg = sky->AddComponent<Kivra::UIImage>();
  bg->sprite = Kivra::Assets::Get().LoadSprite("scene_bg1");
  bg->raycastTarget = false;
  Kivra::Own<Kivra::Node> screen = Kivra::Node::Create("GamePanel", root.Get());
  screen->SetLayer(Kivra::kLayerUI);
  screen->AddComponent<Kivra::RectTransform>()->Stretch();
  current->panel = screen->AddComponent<GamePanel>();
  Kivra::Own<Kivra::Node> boardNode = Kivra::Instantiate("Game/GameBoard", screen.Get());
  current->board = boardNode ? boardNode->GetComponent<GameBoard>() : nullptr;
  if (!current->board) return;
  current->board->Init(current->panel);
  current->board->InitLevelInfo(DeepBoard(5));
  if (auto* resolver = current->board->GetComponent<MainGame::GameBoardPositionResolver>())
    resolver->UpdateGameBoard(false);
  current->board->CreateGame();
}

}  // namespace

TEST(BoardPicture, DeepBoardShowsWhichTilesAreFreeAndTakesRealTaps) {
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets";
  Screen screen;
  current = &screen;
  Kivra::Testing::TestAppOptions options;
  options.start = BuildScreen;
  Kivra::Testing::TestApp app(options);
  app.Step(2);
  BuildBoard();
  ASSERT_TRUE(app.WaitFor([&] { return screen.board && screen.board->IsBuilt(); }, 5, "the build"));
  app.Run(0.5);
  EXPECT_TRUE(app.Screenshot("board_deep.png"));

  // A press held on a tile shows its enlarged copy and taps nothing.
  {
    GameCard* held = nullptr;
    for (auto& c : screen.board->BoardTiles())
      if (c->CanTouch()) held = c.Get();
    ASSERT_TRUE(held);
    const Kivra::Vec3 at = held->node()->position();
    app.Press({at.x, at.y});
    app.Run(0.8);
    EXPECT_TRUE(app.Screenshot("board_preview.png"));
    app.Release({at.x, at.y});
    app.Run(0.3);
    EXPECT_FALSE(held->Matched());
  }

  // A key reveal on a free tile, halfway through its change.
  {
    GameCard* shown = nullptr;
    for (auto& c : screen.board->BoardTiles())
      if (c->CanTouch()) shown = c.Get();
    ASSERT_TRUE(shown);
    shown->ShowKeyTileGuide();
    app.Run(0.2);
    EXPECT_TRUE(app.Screenshot("board_key_reveal.png"));
    app.Run(1.0);
  }

  // Three real taps on free tiles, each through hit testing.
  for (int i = 0; i < 3; ++i) {
    std::vector<GameCard*> free;
    for (auto& c : screen.board->BoardTiles())
      if (c->CanTouch() && c->Layer() == screen.board->TopLayer()) free.push_back(c.Get());
    ASSERT_FALSE(free.empty());
    GameCard* tile = free[size_t(i) * 3 % free.size()];
    const Kivra::Vec3 at = tile->node()->position();
    app.TapAt({at.x, at.y});
    app.Run(0.1);
    EXPECT_TRUE(tile->Matched()) << "tap " << i << " reached the tile at " << at.x << ", " << at.y;
  }
  app.Run(1.0);
  EXPECT_TRUE(app.Screenshot("board_tray.png"));
  EXPECT_EQ(screen.board->MatchCards().size(), 3u);

  // A triple of one icon: the burst while its tiles vanish.
  std::map<int32_t, std::vector<GameCard*>> freeByIcon;
  for (auto& c : screen.board->BoardTiles())
    if (c->CanTouch()) freeByIcon[c->Id()].push_back(c.Get());
  for (auto& [icon, tiles] : freeByIcon) {
    if (tiles.size() < 3) continue;
    for (int k = 0; k < 3; ++k) {
      tiles[size_t(k)]->OnTouchClick();
      app.Run(0.05);
    }
    app.Run(0.45);
    EXPECT_TRUE(app.Screenshot("board_merge.png"));
    break;
  }

  // A shuffle: every tile bursts as it flies out.
  app.Run(2.0);
  ASSERT_TRUE(screen.board->CanShuffle());
  screen.board->Shuffle();
  app.Run(0.1);
  EXPECT_TRUE(app.Screenshot("board_shuffle.png"));
  app.Run(2.0);
  EXPECT_EQ(screen.board->CheckInvariant(), "");
  // The cold look bursts with its own sparks.
  MainGame::ABTestMgr::S().SetAbTestGroup("TEST_Tilebg", 2);
  screen.board->Shuffle();
  app.Run(0.1);
  EXPECT_TRUE(app.Screenshot("board_shuffle_cold.png"));
  app.Run(2.0);
  MainGame::ABTestMgr::S().SetAbTestGroup("TEST_Tilebg", 0);
  current = nullptr;
}
