/*
 * Plays whole boards frame by frame and checks both the live board and the snapshot it saves. A
 * board test makes a Rig, lays tiles with Build, taps cells found by layer, row and column, lets
 * frames pass with Step, then reads the tray, the panel's gameState and the stored BoardCache. The
 * normal mode's save is state shared between builds: Close leaves it in place, and a later Build
 * or CreateGame resumes it unless CleanLevelCache is called first. The size and touch tests need
 * neither a Rig nor packed assets; the board tests skip themselves without them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Skeleton/SkeletonData.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/BaseTouch.h"
#include "GameScripts/UIModule/Components/Game/BoardSize.h"
#include "GameScripts/UserData.h"
#include "SdkAdapter/Ads/AdsMgr.h"
#include "support/BoardRig.h"
#include "support/LogWatch.h"

using namespace BoardTest;
using MainGame::ABTestMgr;
using MainGame::BoardCache;
using MainGame::BoardSize;
using MainGame::CardCache;
using MainGame::GameMode;
using MainGame::LevelCacheMgr;

namespace {

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so it must expand inside
// the test body itself. It goes first there, before a Rig is made.
#define NEED_ASSETS() \
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets; build the app first"

// One layer, all tiles free: icons given in cell order.
LevelLayers Row(std::vector<int32_t> icons) {
  // Rows and columns are spaced two apart, six tiles to a row, so neighbours touch but do not
  // overlap. Index 7 lands at row 2, column 2; tests turn an index back into a cell with the same
  // i / 6 * 2 and i % 6 * 2.
  LevelLayers layers;
  auto& cells = layers[1];
  for (size_t i = 0; i < icons.size(); ++i) cells.emplace_back(int(i / 6) * 2, int(i % 6) * 2, icons[i]);
  return layers;
}

// Asks the cache again at every call, so the result is the save as it stands at that moment. It is
// empty once the save is gone, as after a win, but not after a loss.
std::optional<BoardCache> Saved() { return LevelCacheMgr::S().GetLeveCache(GameMode::Normal); }

// In a tray at rest slot i lies at x = -408 + 136 * i, so slots 0, 1 and 2 read -408, -272 and
// -136.
float X(GameCard* c) { return c->node()->localPosition().x; }

}  // namespace

TEST(BoardSize, ScaleAndPlacement) {
  // The rows come in pairs around a limit. With three columns, 9 rows give 1.0 and 8 rows give
  // 1.1. The 6 by 5 board stands here three times: 1.5 without oldFriendly, 1.1 with it at level
  // 3, and 1.5 again at level 2, where the flag changes nothing.
  struct Case {
    int rows, cols;
    bool oldFriendly;
    int level;
    float scale;
  } cases[] = {
      {9, 3, false, 5, 1.0f},  {8, 3, false, 5, 1.1f},  {6, 5, false, 5, 1.5f},
      {10, 9, false, 5, 1.0f}, {10, 5, false, 5, 1.5f}, {6, 5, true, 3, 1.1f},
      {7, 6, true, 3, 1.1f},   {6, 5, true, 2, 1.5f},   {9, 8, true, 3, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BoardSize::ScaleFor(1056, 1152, c.rows, c.cols, false, c.oldFriendly, c.level), c.scale)
        << c.rows << " x " << c.cols << " level " << c.level;
  // Even a single tile alone in the area is not enlarged beyond 1.5.
  EXPECT_LE(BoardSize::ScaleFor(1056, 1152, 1, 1, true, false, 5), 1.5f);

  // The middle of the extent lies at the middle of the board area.
  const BoardSize size = BoardSize::Make(1.0f, 0, 8, 0, 6);
  // The extent runs over rows 0 to 8 and columns 0 to 6, so its middle is row 4, column 3.
  const Kivra::Vec3 mid = size.GetTilePosition(4, 3, 0);
  EXPECT_NEAR(mid.x, 0, 1e-4);
  EXPECT_NEAR(mid.y, 0, 1e-4);
  // The third argument is a lift added to y one to one, the same offset a stacked tile gets.
  EXPECT_NEAR(size.GetTilePosition(0, 0, 10).y - size.GetTilePosition(0, 0, 0).y, 10, 1e-4);
  // One tile step is two column units, 132 at scale 1.
  EXPECT_NEAR(size.GetTilePosition(0, 2, 0).x - size.GetTilePosition(0, 0, 0).x, 132, 1e-4);
}

namespace {
// Counts the three outcomes a touch can have, so a test can tell a tap from a long press without
// building a board.
class TouchProbe : public MainGame::BaseTouch {
  KIVRA_COMPONENT(TouchProbe, MainGame::BaseTouch)
 public:
  int taps = 0, longs = 0, ends = 0;
  void OnTouchClick() override { ++taps; }
  void OnLongTouchClick() override { ++longs; }
  void OnLongTouchEnd() override { ++ends; }
};
KIVRA_REGISTER_COMPONENT(TouchProbe)
}  // namespace

TEST(BaseTouch, ShortPressTapsLongPressPreviewsAndNeverTaps) {
  TestSupport::PlayerDevice device;
  auto node = Kivra::Node::Create("Tile");
  auto* t = node->AddComponent<TouchProbe>();
  Kivra::PointerEventData e;
  device.Step();
  // 29 frames of 1/60 s: 0.483 s, a tap.
  t->OnPointerDown(e);
  device.Step(29);
  t->OnPointerUp(e);
  t->OnPointerClick(e);
  EXPECT_EQ(t->taps, 1);
  EXPECT_EQ(t->longs, 0);
  // 30 frames reach 0.5 s: a long press, its end, no tap.
  t->OnPointerDown(e);
  // 31 frames are about 0.517 s, one frame past the limit, so rounding in the summed frame times
  // cannot hide the long press.
  device.Step(31);
  EXPECT_EQ(t->longs, 1);
  t->OnPointerDown(e);  // a second finger meanwhile is ignored
  device.Step(5);
  // The click still arrives after the release of a long press and has to be swallowed: taps stays
  // at the 1 counted in the first part, while the release itself reports the end.
  t->OnPointerUp(e);
  t->OnPointerClick(e);
  EXPECT_EQ(t->ends, 1);
  EXPECT_EQ(t->taps, 1);
  EXPECT_EQ(t->longs, 1);
  // Dragged off after a long press: no click; the next short press taps.
  t->OnPointerDown(e);
  device.Step(31);
  // No click follows this release. Whatever holds back the click after a long press must therefore
  // be cleared by the next press; if it were still set, the short tap below would be lost and taps
  // would stay at 1.
  t->OnPointerUp(e);
  t->OnPointerDown(e);
  device.Step(3);
  t->OnPointerUp(e);
  t->OnPointerClick(e);
  EXPECT_EQ(t->taps, 2);
  EXPECT_EQ(t->longs, 2);
}

TEST(Board, BuildsLayersWithCoveringAndStackOffsets) {
  NEED_ASSETS();
  Rig rig;
  LevelLayers layers;
  // Nine tiles, three of each icon, with the icon number equal to the layer number.
  layers[1] = {LevelLayer(4, 4, 1), LevelLayer(0, 0, 1), LevelLayer(0, 8, 1)};
  layers[2] = {LevelLayer(4, 4, 2), LevelLayer(5, 3, 2), LevelLayer(8, 8, 2)};
  layers[3] = {LevelLayer(4, 4, 3), LevelLayer(0, 0, 3), LevelLayer(6, 4, 3)};
  ASSERT_TRUE(rig.Build(layers));
  GameCard* bottom = rig.At(1, 4, 4);
  // A tile is lifted 10 for each tile stacked without a gap at its own cell. Layer 3 at (4, 4)
  // stands on layer 2, which stands on layer 1, hence 20. Layer 3 at (0, 0) has a tile two layers
  // down but none in layer 2, hence 0.
  EXPECT_FLOAT_EQ(bottom->OffsetY(), 0);
  EXPECT_FLOAT_EQ(rig.At(2, 4, 4)->OffsetY(), 10);
  EXPECT_FLOAT_EQ(rig.At(3, 4, 4)->OffsetY(), 20);
  EXPECT_FLOAT_EQ(rig.At(3, 0, 0)->OffsetY(), 0) << "only the layer directly below lifts a tile";
  // (4, 4) is covered by (4, 4) and (5, 3) above, not by (6, 4).
  EXPECT_EQ(bottom->TopCards().size(), 3u);
  // The three tiles above it are (4, 4) and (5, 3) in layer 2 and (4, 4) in layer 3: covering,
  // unlike the lift, reaches past the next layer. (5, 3) is one unit off both ways and overlaps;
  // (6, 4) is two rows off and does not.
  EXPECT_FALSE(bottom->CanTouch());
  EXPECT_TRUE(rig.At(3, 6, 4)->CanTouch());
  EXPECT_TRUE(rig.At(1, 0, 8)->CanTouch());
  // CheckInvariant describes what it finds wrong, and an empty text means the board is consistent.
  EXPECT_EQ(rig.board->CheckInvariant(), "");
  // The save exists as soon as the board is built, before any tap. Its cards are keyed by layer,
  // so the 3 below counts layers and not the nine tiles.
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->cards.size(), 3u);
  EXPECT_EQ(rig.board->MatchedMaxCount, 7);
}

TEST(Board, TrayGroupsByIconAndASeventhTileThatCompletesATripleDoesNotLose) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 2, 1, 3, 3, 2, 4, 4, 4, 1, 2, 3})));
  GameCard* a1 = rig.At(1, 0, 0);
  GameCard* b = rig.At(1, 0, 2);
  GameCard* a2 = rig.At(1, 0, 4);
  rig.Tap(a1);
  rig.Tap(b);
  rig.Tap(a2);
  rig.Step(40);
  // The taps were icons 1, 2, 1. The second 1 goes in beside the first and pushes the 2 from slot
  // 1 to slot 2.
  EXPECT_FLOAT_EQ(X(a1), -408);
  EXPECT_FLOAT_EQ(X(a2), -272);
  EXPECT_FLOAT_EQ(X(b), -136);
  EXPECT_EQ(rig.board->StepCount(), 3);
  ASSERT_EQ(Saved()->matchCards.size(), 3u);

  // A A B + B C C: six tiles, and the third A completes a triple.
  rig.Tap(rig.At(1, 2, 2));  // B
  rig.Tap(rig.At(1, 0, 6));  // C
  rig.Tap(rig.At(1, 0, 8));  // C
  // The tray now holds icons 1, 1, 2, 4, 3 and 3, one short of the limit of seven and without a
  // triple.
  EXPECT_EQ(rig.board->MatchCount(), 6);
  rig.Tap(rig.At(1, 2, 6));  // A
  // The tap brings a seventh tile, but the three 1s leave in the same step, so 7 - 3 = 4 remain.
  // Were the loss tested before the triple, this tap would end the game.
  EXPECT_EQ(rig.board->MatchCount(), 4);
  EXPECT_EQ(rig.panel->gameState, GameState::Gaming);
  EXPECT_EQ(rig.board->CheckInvariant(), "");
  EXPECT_EQ(Saved()->matchCards.size(), 4u) << "the triple leaves the saved tray in the tap's frame";
  // MatchCount and the save drop in the tap's own frame. The card list and the tile positions are
  // read only after the merge and the closing of the gap have had time to play.
  rig.Step(90);
  EXPECT_EQ(rig.board->MatchCards().size(), 4u);
  EXPECT_FLOAT_EQ(X(b), -408) << "the tray closed the gap";
}

namespace {
// Each merge burst on show: its parts' places, sizes, turns and alphas.
std::vector<std::string> BurstPoses(GameBoard* board) {
  std::vector<std::string> out;
  for (auto& burst : board->SynthesisSum->children()) {
    // Finished bursts stay as inactive children until a later triple takes them, so only the
    // active ones are on show.
    if (!burst->activeSelf()) continue;
    // The third value says whether the burst is the last sibling, so a reused burst left at
    // another place in the order gives a different text.
    std::string pose = Kivra::Format("{0} {1} {2};", burst->localScale().x, burst->localEulerAngles().z,
                                     burst->siblingIndex() + 1 == int(board->SynthesisSum->childCount()));
    for (auto& part : burst->children()) {
      // A part without an image is written with alpha -1, which no real alpha can be mistaken for.
      const auto* image = part->GetComponent<Kivra::UIImage>();
      pose += Kivra::Format("{0},{1} {2} {3} {4};", part->localPosition().x, part->localPosition().y,
                            part->localScale().x, part->localEulerAngles().z, image ? image->color.a : -1);
    }
    out.push_back(pose);
  }
  return out;
}
}  // namespace

// A triple's bursts are the last one's again, and look as new ones do.
TEST(Board, MergeBurstsAreReusedAndPlayFromTheirStart) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4})));
  // Taps three neighbouring cells from index first on and records the poses of the next 60 frames.
  // The step comes before the reading, so entry 0 is the state one frame after the third tap.
  auto triple = [&](int first) {
    std::vector<std::vector<std::string>> frames;
    for (int i = first; i < first + 3; ++i) rig.Tap(rig.At(1, i / 6 * 2, i % 6 * 2));
    for (int f = 0; f < 60; ++f) {
      rig.Step();
      frames.push_back(BurstPoses(rig.board));
    }
    return frames;
  };
  const auto fresh = triple(0);
  ASSERT_EQ(fresh.back().size(), 3u);
  // Remembers the nodes made for the first triple. At the end each must be there and active again,
  // which holds only if the second triple took these same nodes.
  std::vector<Kivra::Ref<Kivra::Node>> made;
  for (auto& b : rig.board->SynthesisSum->children())
    if (b->activeSelf()) made.emplace_back(b.Get());
  rig.Step(120);
  EXPECT_TRUE(BurstPoses(rig.board).empty()) << "bursts end after 2 s";
  // All 60 frames are compared as text, so a scale, turn or alpha left over from the first run
  // shows up at whichever frame it matters.
  EXPECT_EQ(triple(3), fresh);
  for (auto& b : made) EXPECT_TRUE(b && b->activeSelf()) << "a burst was made again";
}

TEST(Board, AFullTrayLosesAndTheSavedBoardIsNotResumed) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 2, 2, 3, 3, 4, 4, 4, 1, 2, 3})));
  // The first seven tiles are 1 1 2 2 3 3 4: the seventh tap fills the tray and no icon has three.
  for (int i = 0; i < 7; ++i) rig.Tap(rig.At(1, i / 6 * 2, i % 6 * 2));
  EXPECT_EQ(rig.panel->gameState, GameState::Finished);
  // A loss does not delete the save but marks it finished. Saved still returns it, while
  // HasLevelCache refuses it; a revive later clears the mark.
  EXPECT_TRUE(Saved()->finished);
  EXPECT_FALSE(rig.board->HasLevelCache());
  // A tap on a lost board changes nothing.
  GameCard* next = rig.At(1, 2, 2);
  rig.Tap(next);
  EXPECT_FALSE(next->Matched());
  EXPECT_EQ(rig.board->StepCount(), 7);
}

TEST(Board, WinDeletesTheSaveAndNoLateWriteBringsItBack) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2})));
  for (int i = 0; i < 6; ++i) rig.Tap(rig.At(1, 0, i * 2));
  EXPECT_EQ(rig.panel->gameState, GameState::Finished);
  // The result is set in the frame of the last tap, but the merge is still playing then. The long
  // wait lets every delayed step run before the save is looked for.
  rig.Step(180);
  EXPECT_FALSE(Saved()) << "the last triple wrote back the save the win deleted";
}

TEST(Board, AWinThatArrivesAfterTheBoardWasLeftOrRebuiltIsDropped) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2})));
  for (int i = 0; i < 3; ++i) rig.Tap(rig.At(1, 0, i * 2));
  rig.Step(60);
  // Left while in play: a late finish must neither pass the level nor drop its save.
  rig.Close();
  // The level is noted before the late finish, which is then called directly to stand for a
  // callback that outlived the board.
  const int32_t level = MainGame::LevelMgr::S()->Level();
  rig.board->DoGameFinished();
  rig.Step(30);
  EXPECT_EQ(MainGame::LevelMgr::S()->Level(), level) << "a closed board passed the level";
  EXPECT_TRUE(Saved()) << "a closed board deleted the saved board";
  EXPECT_NE(rig.panel->gameState, GameState::Finished);

  // The last triple's result waits 1.5 s; a rebuild meanwhile ends it.
  LevelCacheMgr::S().CleanLevelCache(GameMode::Normal);
  // The save of the first game is cleaned just before, since Build would otherwise resume it
  // instead of dealing this single triple.
  ASSERT_TRUE(rig.Build(Row({3, 3, 3})));
  for (int i = 0; i < 3; ++i) rig.Tap(rig.At(1, 0, i * 2));
  EXPECT_EQ(rig.panel->gameState, GameState::Finished);
  // Closed in the frame of the winning tap, with the result still pending.
  rig.Close();
  LevelCacheMgr::S().CleanLevelCache(GameMode::Normal);
  ASSERT_TRUE(rig.Build(Row({4, 4, 4, 5, 5, 5})));
  // 120 frames outlast the 1.5 s wait, which is 90 frames, so a result that was not dropped would
  // have arrived by now.
  rig.Step(120);
  EXPECT_EQ(rig.panel->gameState, GameState::Gaming) << "the old game's result reached the new board";
  EXPECT_EQ(rig.board->CheckInvariant(), "");
}

TEST(Board, ResumesTheSameBoardWithItsTrayInPlace) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(DeepBoard(7)));
  const auto free = rig.FreeTiles();
  ASSERT_GE(free.size(), 3u);
  std::vector<int32_t> icons;
  // The free tiles are asked for again before each tap, because a tap takes one away and may
  // uncover others.
  for (int i = 0; i < 3; ++i) rig.Tap(rig.FreeTiles()[0]);
  rig.Step(60);
  for (auto& c : rig.board->GroupedTray()) icons.push_back(c->Id());
  const size_t onBoard = rig.board->BoardTiles().size();
  rig.Close();

  ASSERT_TRUE(rig.board->HasLevelCache());
  // CreateGame and not Build, so no layers are handed in. Building takes some frames, so the test
  // waits for IsBuilt before it reads the board.
  rig.board->CreateGame();
  ASSERT_TRUE(rig.Until([&] { return rig.board->IsBuilt(); }));
  std::vector<int32_t> again;
  const auto tray = rig.board->GroupedTray();
  for (size_t i = 0; i < tray.size(); ++i) {
    again.push_back(tray[i]->Id());
    // Read as soon as the board is built, with no further frames: resumed tray tiles are put
    // straight into their slots.
    EXPECT_FLOAT_EQ(X(tray[i].Get()), -408.0f + 136.0f * float(i));
  }
  EXPECT_EQ(again, icons);
  EXPECT_EQ(rig.board->BoardTiles().size(), onBoard);
  // The three taps before the close are not carried over; steps count from the resume.
  EXPECT_EQ(rig.board->StepCount(), 0);
  EXPECT_EQ(rig.board->CheckInvariant(), "");
}

// A saved board that reads well but could never be cleared is not resumed:
// the level opens fresh, and the log names the record and the fault.
TEST(Board, ADamagedSaveIsNotResumed) {
  NEED_ASSETS();
  Rig rig;
  // Taps of icons 1, 1 and 2 leave the tray 1 1 2 and cells 0..11 of layer 1 icons as listed.
  const LevelLayers level = Row({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  // Each case changes one thing in a sound save and gives the text the log must then contain. The
  // first case changes nothing and proves that the same steps do resume.
  struct Case {
    const char* damage;
    std::function<void(BoardCache&)> apply;
    const char* fault;  // empty: resumed
  } cases[] = {
      {"none", [](BoardCache&) {}, ""},
      {"an icon short of its triple", [](BoardCache& b) { b.cards[1][6].id = 4; }, "saved icon 3: 2 tiles"},
      {"a layer the level lacks",
       [](BoardCache& b) {
         // The board tiles and the tray entries move to layer 5 together, so the record agrees
         // with itself and only a comparison with the level can find the fault.
         auto tiles = b.cards[1];
         for (CardCache& e : tiles) e.layer = 5;
         for (CardCache& m : b.matchCards) m.layer = 5;
         b.cards.clear();
         b.cards[5] = tiles;
       },
       "layer 5 is not one of the level's"},
      {"a cell the level lacks", [](BoardCache& b) { b.cards[1][11].row = 40; }, "has no cell 40,10"},
      {"a tile under another layer", [](BoardCache& b) { b.cards[1][11].layer = 2; }, "listed under layer 1"},
      {"two tiles in one cell", [](BoardCache& b) { b.cards[1][11].col = 8; }, "two tiles at 2,8"},
      {"a tray tile still on the board", [](BoardCache& b) { b.cards[1][0].matched = false; }, "not a tapped tile"},
      {"a tray over capacity",
       [](BoardCache& b) {
         // The tray list and the matched flags are rewritten together, so that only the number of
         // tiles is wrong.
         b.matchCards.clear();
         for (CardCache& e : b.cards[1]) {
           // Columns 4 and 10 hold the third tile of each icon. Leaving them out taps four columns
           // in two rows: 8 tiles, one over the limit, with no triple among them.
           e.matched = e.col != 4 && e.col != 10;  // two of each icon tapped, one left
           if (e.matched) b.matchCards.push_back(e);
         }
       },
       "8 tiles in the tray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Without this the build below would resume the snapshot the previous case left.
    LevelCacheMgr::S().CleanLevelCache(GameMode::Normal);
    ASSERT_TRUE(rig.Build(level));
    for (GameCard* tile : {rig.At(1, 0, 0), rig.At(1, 0, 2), rig.At(1, 0, 6)}) rig.Tap(tile);
    rig.Step(60);
    // Closed before the save is replaced, so that the live board does not write over the damage.
    rig.Close();
    std::optional<BoardCache> save = Saved();
    ASSERT_TRUE(save);
    c.apply(*save);
    LevelCacheMgr::S().UpdateLevelCache(save, GameMode::Normal);

    // Made after the damage is stored, so only the messages of the second build are looked at.
    Kivra::Testing::LogWatch log;
    ASSERT_TRUE(rig.Build(level));
    const bool fresh = *c.fault != 0;
    // Resumed means 3 tiles in the tray and 9 on the board; a fresh deal means an empty tray and
    // all 12.
    EXPECT_EQ(rig.board->MatchCards().size(), fresh ? 0u : 3u);
    EXPECT_EQ(rig.board->BoardTiles().size(), fresh ? 12u : 9u);
    EXPECT_EQ(log.Saw("saved board \"board_played_cache\""), fresh);
    if (fresh) EXPECT_TRUE(log.Saw(c.fault)) << "the fault is named";
    EXPECT_EQ(rig.board->CheckInvariant(), "");
    ASSERT_TRUE(Saved());
    // The build has written its own save by now. Checking it against the level shows that none of
    // the damage was carried along.
    EXPECT_EQ(GameBoard::SavedBoardFault(*Saved(), &level), "") << "the new snapshot is sound";
    rig.Close();
  }
}

TEST(Board, UndoOfStackedTwinsLeavesAClearableSave) {
  NEED_ASSETS();
  Rig rig;
  LevelLayers layers;
  // The two tiles at (0, 0) are twins: same cell and same icon, so in the saved tray only the
  // layer tells them apart.
  layers[1] = {LevelLayer(0, 0, 1), LevelLayer(0, 4, 1), LevelLayer(0, 8, 2)};
  layers[2] = {LevelLayer(0, 0, 1), LevelLayer(4, 4, 2), LevelLayer(4, 8, 2)};
  ASSERT_TRUE(rig.Build(layers));
  rig.Tap(rig.At(2, 0, 0));
  rig.Step(2);
  // The lower twin is free only once the upper one is gone, so it is tapped second and is the one
  // Undo takes back. Were the upper twin's entry removed instead, the save would list a tile in
  // the tray that is back on the board.
  rig.Tap(rig.At(1, 0, 0));
  rig.Step(40);
  rig.board->Undo();
  rig.Step(60);
  ASSERT_TRUE(Saved());
  ASSERT_EQ(Saved()->matchCards.size(), 1u);
  EXPECT_EQ(Saved()->matchCards[0].layer, 2) << "the undone tile was the lower twin";
  EXPECT_EQ(BoardCache().matchCards.size(), 0u);
  // This form checks the stored record, the one below it the live board; the two have to agree
  // after an undo.
  EXPECT_EQ(GameBoard::CheckInvariant(*Saved()), "");
  EXPECT_EQ(rig.board->CheckInvariant(), "");
}

TEST(Board, PropsRefuseWhatWouldBreakTheBoard) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2, 3, 3, 3})));
  // Only leaving tiles in the tray: the undo finds nothing to bring back.
  for (int i = 0; i < 3; ++i) rig.Tap(rig.At(1, 0, i * 2));
  rig.board->Undo();
  EXPECT_EQ(rig.panel->gameState, GameState::Gaming);
  // A refused undo must not leave the board marked as playing an animation.
  EXPECT_FALSE(rig.board->IsPlayingAnim());
  rig.Step(60);
  // Solve the rest; a shuffle on the emptied board is refused and the win holds.
  rig.board->SolveGame();
  rig.board->SolveGame();  // refused while the first runs
  rig.Step(90);
  // Three of the nine tiles were tapped and one solve takes three more, leaving three. Had the
  // second call run as well, none would be left.
  EXPECT_EQ(rig.board->BoardTiles().size(), 3u);
  rig.board->SolveGame();
  rig.Step(2);
  // The board is already empty two frames into the last solve, while the win is still on its way;
  // the shuffle comes in between.
  EXPECT_FALSE(rig.board->CheckHasTile());
  rig.board->Shuffle();
  rig.Step(120);
  EXPECT_EQ(rig.panel->gameState, GameState::Finished);
  EXPECT_FALSE(Saved());
}

TEST(Board, ReviveTakesNoTapUntilTheRedealEnds) {
  NEED_ASSETS();
  Rig rig;
  // Seven icons three times over, with each icon once among the first seven cells, so seven taps
  // can fill the tray without a triple.
  ASSERT_TRUE(rig.Build(Row({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7})));
  for (int i = 0; i < 7; ++i) rig.Tap(rig.FreeTiles()[0]);
  ASSERT_EQ(rig.panel->gameState, GameState::Finished);
  ASSERT_TRUE(Saved()->finished);
  rig.board->ReviewGame();
  rig.board->ReviewGame();  // once per loss
  rig.Step(12);
  EXPECT_FALSE(Saved()->finished) << "the first returned tile makes the save playable again";
  rig.Step(30);
  EXPECT_NE(rig.panel->gameState, GameState::Gaming) << "taps while tiles are still going back";
  ASSERT_TRUE(rig.Until([&] { return rig.panel->gameState == GameState::Gaming; }, 240));
  // Five of the seven tray tiles went back to the board. A second call that took effect would have
  // changed this number.
  EXPECT_EQ(rig.board->MatchCount(), 2);
  EXPECT_EQ(rig.board->CheckInvariant(), "");
  EXPECT_EQ(GameBoard::CheckInvariant(*Saved()), "");
  rig.board->ReviewGame();  // not lost any more
  rig.Step(5);
  EXPECT_EQ(rig.panel->gameState, GameState::Gaming);
}

TEST(Board, EachBuildStartsWithSevenSlotsAndAFullSavedTrayResumesWithRoom) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(DeepBoard(3)));
  rig.board->MatchedMaxCount = 8;  // as an add-count tile leaves it
  // Seven tiles of seven different icons where possible.
  std::vector<int32_t> seen;
  // Takes at most two tiles of an icon, so no triple forms and the tray fills to seven. The limit
  // of 8 set above keeps the seventh tap from losing, and the guard ends the loop if the tray
  // never fills.
  for (int guard = 0; guard < 200 && rig.board->MatchCount() < 7; ++guard) {
    GameCard* pick = nullptr;
    for (GameCard* c : rig.FreeTiles())
      if (std::count(seen.begin(), seen.end(), c->Id()) < 2) pick = c;
    // With no suitable tile left the loop ends here and the assertion on the count fails, instead
    // of a null tile being tapped.
    if (!pick) break;
    seen.push_back(pick->Id());
    rig.Tap(pick);
    rig.Step(50);
  }
  ASSERT_EQ(rig.board->MatchCount(), 7);
  ASSERT_EQ(rig.panel->gameState, GameState::Gaming);
  rig.Close();
  rig.board->CreateGame();
  ASSERT_TRUE(rig.Until([&] { return rig.board->IsBuilt(); }));
  EXPECT_EQ(rig.board->MatchCount(), 7);
  EXPECT_EQ(rig.board->MatchedMaxCount, 8) << "a full saved tray resumes with one free slot";
  rig.Close();
  LevelCacheMgr::S().CleanLevelCache(GameMode::Normal);
  // Same rig, new game: the extra slot of the resumed board must not carry over into a fresh one.
  ASSERT_TRUE(rig.Build(DeepBoard(4)));
  EXPECT_EQ(rig.board->MatchedMaxCount, 7);
}

TEST(BaseGamePanel, NothingIsRoutedOnceLeavingHasBegun) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1})));
  // Each source keeps sharing its state with the panel: cancelling there shows here. CancelTask
  // ends only the source it is given, CancelAllTasks also ends the one still open.
  Kivra::CancelSource pass = rig.panel->GetCancellationTokenSource();
  Kivra::CancelSource other = rig.panel->GetCancellationTokenSource();
  rig.panel->CancelTask(other);
  EXPECT_TRUE(other.IsCancelled());
  EXPECT_FALSE(pass.IsCancelled());

  rig.panel->ToHome();
  // Leaving is marked at once, with no frame in between, so a result arriving in the same frame is
  // already refused.
  EXPECT_TRUE(rig.panel->IsLeaving());
  rig.panel->GameFinished(MainGame::GameResult::Revive);
  EXPECT_EQ(rig.panel->gameState, GameState::Gaming) << "a result after Back is not routed";
  rig.panel->CancelAllTasks();
  EXPECT_TRUE(pass.IsCancelled());
}

// The tile's overlays are skeletons: the press-and-hold lift rises and
// breathes while held and sinks on release, the key reveal changes the face
// and fades it, and the special tiles' hint wears its kind's skin.
TEST(Board, TileOverlaysPlayTheirSkeletons) {
  NEED_ASSETS();
  Rig rig;
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2})));
  GameCard* tile = rig.At(1, 0, 0);
  MainGame::GameCardTouchAnim* lift = tile->touchAnim.Get();
  ASSERT_TRUE(lift && lift->skeleton && lift->skeleton->skeletonData);
  const Kivra::SkeletonData& data = *lift->skeleton->skeletonData;
  for (const char* a : {"up", "loop", "down", "change"}) EXPECT_TRUE(data.FindAnimation(a)) << a;
  const Kivra::SkeletonAnimation* change = data.FindAnimation("change");
  // Both events must exist before their times are read. The fade time is taken from the gap
  // between them, so a change of the animation's timing moves the fade with it.
  ASSERT_TRUE(change && change->EventTime("alpha1A") && change->EventTime("alpha0"));
  EXPECT_FLOAT_EQ(lift->fadeTime(), *change->EventTime("alpha0") - *change->EventTime("alpha1A"));
  // Name of the animation on track 0, or an empty text when nothing plays there.
  auto playing = [](MainGame::GameCardTouchAnim* o) -> std::string {
    auto* entry = o->skeleton->state() ? o->skeleton->state()->GetCurrent(0) : nullptr;
    return entry ? std::string(entry->name()) : "";
  };

  tile->OnLongTouchClick();
  EXPECT_TRUE(lift->node()->activeSelf());
  EXPECT_EQ(playing(lift), "up");
  // The rise plays once and hands over to the loop by itself, since the hold sends no second call.
  rig.Step(40);
  EXPECT_EQ(playing(lift), "loop") << "held: the lift breathes";
  tile->OnLongTouchEnd();
  EXPECT_EQ(playing(lift), "down");
  rig.Step(30);
  EXPECT_FALSE(lift->node()->activeSelf()) << "released: the lift sinks and hides";

  tile->ShowKeyTileGuide();
  EXPECT_EQ(playing(lift), "change");
  // Keeps the lowest alpha seen on the way, so the check does not depend on the value the icon has
  // once the overlay is hidden.
  float faded = 1;
  for (int i = 0; i < 90 && lift->node()->activeSelf(); ++i) {
    rig.Step();
    faded = std::min(faded, lift->icon->color.a);
  }
  EXPECT_LT(faded, 0.5f) << "the face fades between the change's events";
  EXPECT_FALSE(lift->node()->activeSelf());

  // The frame skins of the style and the hint skins of the special kinds.
  for (const char* skin : {"block", "block1", "block2", "block3", "block4", "prop1", "prop2", "prop3"})
    EXPECT_TRUE(data.FindSkin(skin)) << skin;
  Kivra::Own<Kivra::SkeletonData> wood = Kivra::FindSkeletonData("Game/tile_overlay_wood");
  ASSERT_TRUE(wood);
  for (const char* skin : {"block_wood", "block_Blue"}) EXPECT_TRUE(wood->FindSkin(skin)) << skin;
  ASSERT_TRUE(tile->VictoryBasketStateSkeleton);
  // The tile is set up again as a bomb first, because the hint takes its skin from the tile's
  // kind.
  tile->Init(1, 0, 0, 1, std::make_shared<CardType>(CardType::Bomb, 0), false);
  tile->ShowPropsTileGuide();
  EXPECT_EQ(playing(tile->VictoryBasketStateSkeleton.Get()), "change");
  rig.Step(60);
  EXPECT_FALSE(tile->VictoryBasketStateSkeleton->node()->activeSelf()) << "the hint hears its own skeleton end";
}

// Each look of the solve effect has its own light.
TEST(Board, SolveEffectSkinsDiffer) {
  NEED_ASSETS();
  Rig rig;
  Kivra::Own<Kivra::SkeletonData> solve = Kivra::FindSkeletonData("Game/solve");
  ASSERT_TRUE(solve);
  const int glow = solve->FindSlot("glow");
  std::vector<std::string> looks;
  for (const char* skin : {"WARM", "COLD", "WOOD"}) {
    const Kivra::SkeletonSkin* s = solve->FindSkin(skin);
    ASSERT_TRUE(s) << skin;
    // Looks the attachment up in the skin itself, so each of the three has to bring its own glow.
    const Kivra::RegionAttachment* a = s->Find(glow, "glow");
    ASSERT_TRUE(a) << skin << " sets its own glow";
    looks.push_back(Kivra::Format("{0} {1} {2}", a->color.r, a->color.g, a->color.b));
  }
  // All three pairs are compared: WARM differing from COLD and COLD from WOOD would still let WARM
  // equal WOOD.
  EXPECT_NE(looks[0], looks[1]);
  EXPECT_NE(looks[1], looks[2]);
  EXPECT_NE(looks[0], looks[2]);
}

namespace {

// A loaded advertisement of one type, as the older manager reports it.
class LoadedAd final : public SdkAdapter::BaseAd {
 public:
  explicit LoadedAd(SdkAdapter::AdType type) {
    // The type is what sets one of these ads apart from another for a listener; the rest of the
    // config is filler.
    m_Config = SdkAdapter::AdConfig(SdkAdapter::AdPlatform::Admob, type, SdkAdapter::AdStrategy::Normal, "", "", 0);
  }
  void LoadAd() override {}
  bool IsReady(bool) override { return true; }
  bool ShowAd() override { return false; }
  void HideAd() override {}
  void DestroyAd() override {}
  void UpdateRetryCount(int) override {}
  void TryAdReload() override {}
  void TryReloadWhenLoadFailedMax() override {}
};

}  // namespace

// The extra slot's button marks follow interstitial and rewarded loads of the
// older manager while the board is enabled, and nothing else.
TEST(Board, ExtraSlotMarksFollowLoadsWhileTheBoardIsEnabled) {
  NEED_ASSETS();
  Rig rig;
  ABTestMgr::S().SetAbTestGroup("TEST_SpaceRv", 4);
  ASSERT_TRUE(rig.Build(Row({1, 1, 1, 2, 2, 2})));
  Kivra::Node* button = rig.board->Cards_Seven_image_btn ? rig.board->Cards_Seven_image_btn->node() : nullptr;
  ASSERT_TRUE(button && button->child(0) && button->child(1));
  // Turns both marks on, a state the board's update does not leave, as it shows exactly one of
  // them. Both still on afterwards means that no update ran.
  auto stale = [&] {
    button->child(0)->SetActive(true);
    button->child(1)->SetActive(true);
  };
  // Readiness is asked of AdsHelper and not of the ad made here, so the checks hold whichever
  // answer it gives.
  const bool ready = MainGame::AdsHelper::S().IsRewardReady() || MainGame::AdsHelper::S().IsInterstitialReady();
  auto banner = Kivra::Make<LoadedAd>(SdkAdapter::AdType::Banner);
  auto reward = Kivra::Make<LoadedAd>(SdkAdapter::AdType::Reward);
  stale();
  SdkAdapter::AdsMgr::S().onAdLoaded(banner.Get());
  EXPECT_TRUE(button->child(0)->activeSelf() && button->child(1)->activeSelf()) << "a banner changes nothing";
  SdkAdapter::AdsMgr::S().onAdLoaded(reward.Get());
  EXPECT_EQ(button->child(0)->activeSelf(), ready);
  EXPECT_EQ(button->child(1)->activeSelf(), !ready);
  stale();
  // From here the same rewarded load that switched the marks above must leave them alone.
  rig.board->node()->SetActive(false);
  SdkAdapter::AdsMgr::S().onAdLoaded(reward.Get());
  EXPECT_TRUE(button->child(0)->activeSelf() && button->child(1)->activeSelf()) << "a disabled board does not listen";
  rig.board->node()->SetActive(true);
  // The group is held by a singleton, so it is put back by hand.
  ABTestMgr::S().SetAbTestGroup("TEST_SpaceRv", 0);
}
