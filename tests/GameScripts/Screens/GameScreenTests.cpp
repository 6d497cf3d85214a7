// The game screen run whole on the shipped assets: opened on a level, drawn,
// and the tap tutorials of levels 1 and 2 played with taps through hit testing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Engine/Animation/Skeleton/SkeletonData.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Model/CardType.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropItem.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Testing::Shipped;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;

namespace {

// Fixture for the tests below. Open reports trouble with EXPECT, which does not stop the test, and
// may return null, so callers assert on the panel before using it.
struct GameScreen : Kivra::Testing::ShippedGame {
  // Starts the game, lets its start-up settle on home, then plays the level
  // from home's Play button as a returning player does. Opening the screen
  // before the start-up ends would let the start-up's home land over it.
  GamePanel* Open(TestApp& app, int level) {
    EXPECT_TRUE(Kivra::Testing::SettleOnHome(app));
    // Written once home has settled and before the two LevelMgr calls, so that those calls work
    // from the level asked for and not from the one the start-up found.
    SaveData::SetGameLevel(level);
    SaveData::SetGameRealLevel(level);
    // As the loading screen does before home.
    LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
    LevelMgr::S()->LoadLevelData();
    auto* ui = ZorvFramework::UIMgr::S();
    const char* play = "UIRoot/PanelRoot/HomePanel/SafeArea/+Play";
    EXPECT_TRUE(app.WaitForNode(play, 20));
    // The Play node can exist while home is still making its entrance, so finding the node is not
    // enough. The tap waits until the panel reports that it has entered.
    EXPECT_TRUE(app.WaitFor([ui] { return ui->FindPanel<HomePanel>()->entered(); }, 10, "home's buttons"));
    EXPECT_TRUE(app.Tap(play));
    // The screen's template loads on a worker thread in real time, while
    // headless frames run far faster: wait on the real clock too.
    GamePanel* panel = nullptr;
    // The 90 seconds are only a ceiling, since the loop ends as soon as the screen is ready. A
    // steady clock is used because a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // Looks the panel up afresh on each call and leaves the result in the captured pointer, which
    // is what Open returns. The tests run left to right, so the panel and its board are known to
    // exist before they are asked anything. Home must be gone as well, or it could still lie over
    // the board.
    auto ready = [&] {
      panel = ui->FindPanel<GamePanel>();
      return panel && panel->Board() && panel->Board()->IsBuilt() && panel->Entered() && !ui->FindPanel<HomePanel>();
    };
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
      app.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, because the loop also ends on the deadline. This is where a
    // timeout becomes a failure with a message.
    EXPECT_TRUE(ready()) << "the game screen with its board, home closed";
    return panel;
  }

  // Taps the tile the tutorial's hand points at, as a finger would.
  static void TapTile(TestApp& app, GameCard* tile) {
    const Kivra::Vec3 at = tile->node()->position();
    app.TapAt({at.x, at.y});
  }
};

}  // namespace

TEST_F(GameScreen, OpensOnALevelWithItsHeaderBoardAndPropBar) {
  TestApp app(Shipped());
  // The test groups and saved counts below are set after the start-up has finished and before the
  // level opens, so they are in place when the screen reads them.
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  // The plain look, with each prop in another payment state.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, 1);
  for (const char* flag : {"undo_unlocked", "shuffle_unlocked", "solve_unlocked"})
    CPlayerPrefs::SetBool(flag, true, true);
  // Undo is given three owned uses and solve two, while shuffle is unlocked without any count
  // being set here. This is what makes the buttons differ.
  SaveData::SetBackCount(3);
  SaveData::SetSolveCount(2);
  GamePanel* panel = Open(app, 24);
  ASSERT_TRUE(panel);
  app.Run(1.0);
  EXPECT_TRUE(app.Screenshot("game_screen.png"));
  EXPECT_EQ(panel->gameState, GameState::Gaming);
  EXPECT_TRUE(panel->node()->Find("+Content/+Top/+NormalLevel")->activeSelf());
  EXPECT_FALSE(panel->node()->Find("+LevelBg")->GetComponent<Kivra::UIImage>()->sprite)
      << "a level without a box holds no level background picture";
}

// The largest board pops in layer by layer: no tap is taken until the last
// layer is in, and then every tile of the level is there.
TEST_F(GameScreen, TheLargestBoardBuildsLayerByLayer) {
  TestApp app(Shipped());
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  // Open's steps are repeated by hand here because Open returns only when the board is built, and
  // this test has to watch the build while it is under way.
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  SaveData::SetGameLevel(572);
  SaveData::SetGameRealLevel(572);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  LevelMgr::S()->LoadLevelData();
  size_t cells = 0;
  // The sum over the layers of the loaded level is the number of tiles the finished board must
  // hold. It serves twice: the count has to be below it at the start of the build and equal to it
  // at the end.
  for (const auto& [layer, list] : LevelMgr::S()->GetLevelInfo(false)) cells += list.size();
  auto* ui = ZorvFramework::UIMgr::S();
  const char* play = "UIRoot/PanelRoot/HomePanel/SafeArea/+Play";
  ASSERT_TRUE(app.WaitForNode(play, 20));
  ASSERT_TRUE(app.WaitFor([ui] { return ui->FindPanel<HomePanel>()->entered(); }, 10, "home's buttons"));
  ASSERT_TRUE(app.Tap(play));
  auto board = [ui]() -> GameBoard* {
    GamePanel* panel = ui->FindPanel<GamePanel>();
    return panel ? panel->Board() : nullptr;
  };
  // Uses board() without a null check, so a caller must know that the board exists. The loop and
  // the assertion below test board() first for this reason.
  auto tiles = [&] {
    size_t n = 0;
    for (const auto& [layer, list] : board()->Cards()) n += list.size();
    return n;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // Goes one frame at a time and stops at the first frame that shows a tile. Longer strides could
  // pass several layers, or the whole build, before the count is compared.
  while (!(board() && tiles() > 0) && std::chrono::steady_clock::now() < deadline) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(board() && tiles() > 0) << "the build began";
  EXPECT_LT(tiles(), cells) << "one layer a frame";
  // Counted in frames and not in seconds, because the build itself advances by frames. The two
  // pictures are taken 6 and 18 frames after the first tiles were seen.
  app.Step(6);
  EXPECT_TRUE(app.Screenshot("game_build_start.png"));
  app.Step(12);
  EXPECT_TRUE(app.Screenshot("game_build_mid.png"));
  GamePanel* panel = ui->FindPanel<GamePanel>();
  EXPECT_NE(panel->gameState, GameState::Gaming) << "taps are taken before the last layer is in";
  // The state is read right after this wait with no further frame, so the screen has to be in play
  // by the time the board calls itself built.
  ASSERT_TRUE(app.WaitFor([&] { return board()->IsBuilt(); }, 10, "the end of the build"));
  EXPECT_EQ(tiles(), cells);
  EXPECT_EQ(panel->gameState, GameState::Gaming);
  EXPECT_EQ(board()->CheckInvariant(), "");
  app.Run(1.0);
  EXPECT_TRUE(app.Screenshot("game_level_572.png"));
}

namespace {
// Plays a tutorial level: each tap goes where the hand points, through hit
// testing; answers how many tutorial taps there were.
int PlayTutorial(TestApp& app, GamePanel* panel, const char* picture) {
  GameGuide* guide = panel->Guide();
  GameBoard* board = panel->Board();
  int taps = 0;
  // The limit of 40 only keeps a guide that is stuck from looping without end. A normal run leaves
  // by one of the two breaks, when the guide is over or no untapped tile is left.
  for (int step = 0; step < 40; ++step) {
    // Gives the guide 0.4 s to take in the previous tap and move its hand. Its state and the
    // hand's position are read only afterwards.
    app.Run(0.4);
    const auto current = guide->CurrentGuide();
    if (current != GameGuide::GuideType::Level1 && current != GameGuide::GuideType::Level2) break;
    // The hand stands on the first tutorial tile not yet tapped.
    GameCard* next = nullptr;
    // Takes the first card in the guide's own order that is not yet matched and passes over empty
    // entries. If all are matched, next stays null and the loop ends.
    for (const auto& c : board->GetTouchGuideCards(panel->Level()))
      if (c && !c->Matched()) {
        next = c.Get();
        break;
      }
    if (!next) break;
    Kivra::Node* hand = guide->touchGuide->hand->node();
    EXPECT_TRUE(hand->activeInHierarchy()) << "step " << step;
    // Only x is compared, within one unit, because the hand need not stand at the tile's own
    // height.
    EXPECT_NEAR(hand->position().x, next->node()->position().x, 1) << "step " << step;
    // The picture is taken on the first step alone, and a null name means no picture.
    if (step == 0 && picture) EXPECT_TRUE(app.Screenshot(picture));
    const Kivra::Vec3 at = next->node()->position();
    // The tap is sent to a place on the screen and not to the card. If something that takes taps
    // lay over the tile, it would get this one and the card would stay unmatched.
    app.TapAt({at.x, at.y});
    app.Run(0.1);
    EXPECT_TRUE(next->Matched()) << "tutorial tap " << step << " reached its tile";
    // A tap that missed is counted too, since EXPECT lets the loop go on. The result is the number
    // of taps sent, not the number that reached a tile.
    ++taps;
  }
  return taps;
}
}  // namespace

TEST_F(GameScreen, ANewInstallPlaysTheTutorialsOfLevels1And2WithTaps) {
  TestApp app(Shipped());
  // A new install's start-up opens level 1 itself.
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  GamePanel* panel = ZorvFramework::UIMgr::S()->FindPanel<GamePanel>();
  ASSERT_TRUE(panel);
  // Either state will do here, because the wait is only for the screen to have left its set-up.
  // Whether the tutorial really runs is shown by the tap count further down.
  ASSERT_TRUE(app.WaitFor([&] { return panel->gameState == GameState::Guide || panel->gameState == GameState::Gaming; },
                          10, "the tutorial"));
  app.Run(2.0);  // the tiles pop in by layer
  EXPECT_FALSE(panel->node()->Find("+Content/+Top/+Back")->activeSelf()) << "no way back from level 1";
  EXPECT_FALSE(panel->node()->Find("+Content/+Top/+Settings")->activeSelf());
  const int first = PlayTutorial(app, panel, "game_tutorial1.png");
  EXPECT_GT(first, 0);
  EXPECT_EQ(panel->Guide()->CurrentGuide(), GameGuide::GuideType::None) << "the guide ends with the last tile";

  // The win's screen, then Next: level 2 on the same screen.
  const std::string next = "UIRoot/PanelRoot/GameSucceedPanel/+PassedLevel/+New_NextBtn";
  ASSERT_TRUE(app.WaitForNode(next, 15));
  // Lets the result screen play for two seconds, so that the check for a leftover tip sees its
  // settled state and the Next button is ready for the tap.
  app.Run(2);
  EXPECT_FALSE(panel->Guide()->touchGuide->node()->activeInHierarchy()) << "no tip under the result";
  ASSERT_TRUE(app.Tap(next));
  // The level number alone would not be enough, as it can change before the new board stands. The
  // board must be built and the state must have left None before the second tutorial is played on
  // the same panel.
  ASSERT_TRUE(app.WaitFor(
      [&] { return panel->Level() == 2 && panel->Board()->IsBuilt() && panel->gameState != GameState::None; }, 30,
      "the level 2 board"));
  app.Run(2.0);
  // Level 2 differs from level 1 in one of the two buttons: Back is now shown, while Settings
  // stays hidden.
  EXPECT_TRUE(panel->node()->Find("+Content/+Top/+Back")->activeSelf());
  EXPECT_FALSE(panel->node()->Find("+Content/+Top/+Settings")->activeSelf());
  const int second = PlayTutorial(app, panel, "game_tutorial2.png");
  EXPECT_GT(second, 0);
  EXPECT_EQ(panel->Guide()->CurrentGuide(), GameGuide::GuideType::None);
}

TEST_F(GameScreen, BackLeavesOnceAndNothingIsRoutedAfterIt) {
  TestApp app(Shipped());
  GamePanel* panel = Open(app, 24);
  ASSERT_TRUE(panel);
  // The reference turns false when the panel is destroyed, and the last check relies on that. The
  // raw pointer gives no such sign, so it is not used after the final run of frames.
  Kivra::Ref<GamePanel> screen(panel);
  // The count is remembered so that the check can ask for an increase of one, whatever number of
  // returns the record already held.
  const int before = LevelCacheMgr::S().GetLevelCache()->backTime;
  panel->OnBackClick();
  // The second click comes without a frame in between, when the leave has begun but the screen
  // still exists. It must not be counted as another return.
  panel->OnBackClick();
  EXPECT_TRUE(panel->IsLeaving());
  EXPECT_EQ(LevelCacheMgr::S().GetLevelCache()->backTime, before + 1) << "one return counted";
  // A revive or a result arriving now opens nothing over home.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::GameFailed);
  // Still in the same frame as the clicks, so the panel is alive and can receive both the failure
  // event and this call. It has to ignore them because it is leaving, not because it is gone.
  panel->ShowGamePassed();
  EXPECT_NE(panel->gameState, GameState::Finished);
  app.Run(2);
  EXPECT_FALSE(screen) << "the screen closed";
}

TEST_F(GameScreen, AnOwnedSolveIsPaidFromTheCountAndGathersATripleOffTheBoard) {
  TestApp app(Shipped());
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  CPlayerPrefs::SetBool("solve_unlocked", true, true);
  // Two owned uses mean that the click below is paid from the count and leaves 1.
  SaveData::SetSolveCount(2);
  GamePanel* panel = Open(app, 24);
  ASSERT_TRUE(panel);
  GameBoard* board = panel->Board();
  // Taken before the click, as the solve may start to take tiles off the board within the call
  // itself.
  const size_t before = board->BoardTiles().size();
  panel->OnSolveClick();
  // Read straight after the click with no frame run, so the payment has to happen inside the call
  // and not at the end of the animation.
  EXPECT_EQ(SaveData::SolveCount(), 1) << "paid from the owned count";
  ASSERT_TRUE(app.WaitFor([&] { return !board->IsPlayingAnim(); }, 5, "the solve"));
  // The solve removes exactly one triple, hence three tiles. The count is compared only after the
  // animation, when the board is at rest again.
  EXPECT_EQ(board->BoardTiles().size(), before - 3);
  EXPECT_EQ(board->CheckInvariant(), "");
  EXPECT_EQ(panel->gameState, GameState::Gaming);
}

TEST_F(GameScreen, ALevelBoxShowsItsKeyBarAndItsBannerOnceThenPlays) {
  TestApp app(Shipped());
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestKeyRewardNo, 1);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestKeyRewardNo, 2);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, 1);
  GamePanel* panel = Open(app, 25);
  ASSERT_TRUE(panel);
  // Asserted and not merely expected, since the checks that follow describe a level with a box and
  // would mean nothing without one.
  ASSERT_TRUE(LevelRandomRewardMgr::S().IsRandomRewardLevel(25)) << "level 25 carries a box on its first attempt";
  EXPECT_TRUE(panel->node()->Find("+Content/+Top/+PuzzleLevel")->activeSelf());
  EXPECT_FALSE(panel->node()->Find("+Content/+Top/+NormalLevel")->activeSelf());
  EXPECT_EQ(panel->node()->Find("+LevelBg")->GetComponent<Kivra::UIImage>()->sprite.name, "Homebg2")
      << "the level background has its picture while it shows";
  EXPECT_EQ(panel->gameState, GameState::Guide) << "taps wait for the key banner";
  // This falls within the 2.8 s of the banner, so the picture and the words are read while it
  // shows. Of the 3.8 s until play starts, about 2.3 s are then left for the wait below.
  app.Run(1.5);
  EXPECT_TRUE(app.Screenshot("game_keybox.png"));
  auto* words = panel->node()->Find("+Guide/KeyBanner/Ribbon/Label")->GetComponent<Kivra::Text>();
  ASSERT_TRUE(words);
  EXPECT_EQ(words->text, "Match the key tiles to open the chest!") << "the banner says what the keys are for";
  // 2.8 s of banner, then the keys show and play starts 1 s later.
  ASSERT_TRUE(app.WaitFor([&] { return panel->gameState == GameState::Gaming; }, 5, "play after the banner"));
  EXPECT_FALSE(LevelRandomRewardMgr::S().NeedGuide()) << "the banner shows once";
  for (const auto& card : panel->Board()->BoardTiles())
    if (card->IsKeyTile()) EXPECT_FALSE(card->NeedKeyGuide()) << "every key tile shows its key";
}

TEST_F(GameScreen, AWinStreakFliesTheBasketsPropsOntoItsSpecialTiles) {
  TestApp app(Shipped());
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_VictoryBasket, 2);
  // A streak of two should place a Bomb tile and an AddCount tile, but no Rainbow. It is saved
  // before the level opens because the tiles are looked for as soon as the screen is ready.
  SaveData::SetVictoryBasketCount(2);
  GamePanel* panel = Open(app, 30);
  ASSERT_TRUE(panel);
  GameCard *bomb = nullptr, *addCount = nullptr;
  // Searches the whole board, since the places of the special tiles are not known beforehand. A
  // pointer that stays null means that the tile was not placed.
  for (const auto& card : panel->Board()->BoardTiles()) {
    if (card->GetGameCatdState(CardType::Bomb)) bomb = card.Get();
    if (card->GetGameCatdState(CardType::AddCount)) addCount = card.Get();
    EXPECT_FALSE(card->GetGameCatdState(CardType::Rainbow)) << "a streak of two places no rainbow";
  }
  // Both pointers are used further down for their positions, so the test has to stop here if
  // either tile is missing.
  ASSERT_TRUE(bomb && addCount);
  Kivra::Node* basket = panel->node()->Find("+Content/+GameBoard/Basket");
  EXPECT_TRUE(basket->activeSelf());
  Kivra::Node* group = basket->Find("Back/PropSum2");
  EXPECT_TRUE(group->activeSelf());
  app.Run(1.8);
  // Read after 1.8 s, when the flight is over. Prop1 has to end on the bomb tile and Prop2 on the
  // AddCount tile, within one unit.
  const Kivra::Vec3 p1 = group->Find("Prop1")->position(), p2 = group->Find("Prop2")->position();
  EXPECT_NEAR(p1.x, bomb->node()->position().x, 1);
  EXPECT_NEAR(p1.y, bomb->node()->position().y, 1);
  EXPECT_NEAR(p2.x, addCount->node()->position().x, 1);
  EXPECT_NEAR(group->Find("Prop1")->localScale().x, 0, 1e-3) << "the prop shrinks into its tile";
}

// Every skeleton the screen's code plays by name has its data and that
// animation, and each effect draws something on the way: a name that drifts
// apart from its data would leave the effect silently blank.
TEST_F(GameScreen, EveryEffectHasTheAnimationsItsCodePlaysAndDraws) {
  TestApp app(Shipped());
  GamePanel* panel = Open(app, 24);
  ASSERT_TRUE(panel);
  // The path starts from the panel's node. The animations are looked up and then played, while the
  // skins are only looked up.
  struct Effect {
    const char* path;
    std::vector<const char*> animations;
    std::vector<const char*> skins;
  };
  const Effect effects[] = {
      {"+Guide/TouchGuide/Hand/Anim", {"animation"}, {}},
      {"+Guide/Hand/Anim", {"animation"}, {}},
      {"+Guide/KeyBanner/Anim", {"animation"}, {}},
      {"+Guide/CakeBanner/Anim", {"animation"}, {}},
      {"+Content/+Encourage/Word", {"good", "great", "excellent", "amazing", "unbelievable"}, {}},
      {"+Content/+Top/+PuzzleLevel/Chest", {"CloseIdle", "OpenIdle", "Fail", "FailIdle"}, {}},
      {"+Content/+GameBoard/SolveFx/Effect", {"shuffle"}, {"WARM", "COLD", "WOOD"}},
  };
  // With the variable unset this is null: the effects are still played and checked, but no frame
  // pictures are written. When set, it is the folder those pictures go into.
  const char* frames = std::getenv("TERCET_EFFECT_FRAMES");
  // Makes one effect visible, plays one animation on it and hides again what it had to show. The
  // assertion inside returns from this lambda only, so the test itself carries on with the next
  // effect after a failure.
  auto playAndLook = [&](Kivra::Node* node, Kivra::SkeletonGraphic* skeleton, const char* name) {
    std::vector<Kivra::Node*> shown;
    // Climbs from the effect to just below the panel, because a node does not draw while a parent
    // is inactive. Only nodes found inactive are noted, so those that were already showing are
    // left on at the end.
    for (Kivra::Node* n = node; n && n != panel->node(); n = n->parent())
      if (!n->activeSelf()) {
        n->SetActive(true);
        shown.push_back(n);
      }
    // Full colour and full group alpha are forced, as an effect at rest may be faded out and would
    // then play without being seen.
    skeleton->color = Kivra::Color(1, 1, 1, 1);
    if (auto* group = node->GetComponent<Kivra::CanvasGroup>()) group->alpha = 1;
    ASSERT_TRUE(skeleton->state());
    skeleton->state()->SetAnimation(0, name, false);
    // Four stretches of 0.12 s cover the first 0.48 s of the animation, with a picture after each
    // if pictures are wanted.
    for (int k = 0; k < 4; ++k) {
      app.Run(0.12);
      if (frames)
        app.Screenshot(std::string(frames) + "/" + node->parent()->name() + "_" + name + std::to_string(k) + ".png");
    }
    // Checked after those frames, so it also shows that no script on the screen has put another
    // animation on the track in the meantime.
    EXPECT_EQ(skeleton->state()->GetCurrent(0)->name(), name);
    for (Kivra::Node* n : shown) n->SetActive(false);
  };
  for (const Effect& e : effects) {
    Kivra::Node* node = panel->node()->Find(e.path);
    ASSERT_TRUE(node) << e.path;
    auto* skeleton = node->GetComponent<Kivra::SkeletonGraphic>();
    ASSERT_TRUE(skeleton && skeleton->skeletonData) << e.path << " has its skeleton data";
    // The names are looked up before any is played, so one that is missing is reported together
    // with the path of its effect.
    for (const char* a : e.animations)
      EXPECT_TRUE(skeleton->skeletonData->FindAnimation(a)) << e.path << " plays " << a;
    for (const char* s : e.skins) EXPECT_TRUE(skeleton->skeletonData->FindSkin(s)) << e.path << " wears " << s;
    for (const char* a : e.animations) playAndLook(node, skeleton, a);
  }
  std::vector<PropItem*> props;
  panel->node()->GetComponentsInChildren(props, true);
  // Asserted because the first two entries are used by index below.
  ASSERT_EQ(props.size(), 3u);
  for (PropItem* prop : props) {
    ASSERT_TRUE(prop->NewSkeleton && prop->NewSkeleton->skeletonData) << prop->node()->name();
    // Each button is asked for all six names, not only for the pair it uses itself, so any of them
    // can take any of the three roles.
    for (const char* a : {"ic_solve", "ic_solve_ing", "ic_back", "ic_back_ing", "ic_shuffle", "ic_shuffle_ing"})
      EXPECT_TRUE(prop->NewSkeleton->skeletonData->FindAnimation(a)) << prop->node()->name() << " plays " << a;
  }
  // The hint and the use animation are played on different buttons, so that neither replaces the
  // other.
  props[0]->ShowHintAnim();
  app.Run(0.3);
  if (frames) app.Screenshot(std::string(frames) + "/prop_hint.png");
  props[1]->PlayUseAnim();
  app.Run(0.15);
  if (frames) app.Screenshot(std::string(frames) + "/prop_use.png");

  // The burst a tile plays when the solve swaps it out.
  GameCard* tile = panel->Board()->BoardTiles().front().Get();
  ASSERT_TRUE(tile->particle && tile->particleNew);
  tile->PlayReplaceAnim();
  app.Run(0.1);
  if (frames) app.Screenshot(std::string(frames) + "/tile_burst.png");
  // Either of the two particle systems may be the one that plays, so one that is busy is enough.
  // The check comes 0.1 s after the start, while the burst should still be alive.
  EXPECT_TRUE(tile->particle->IsBusy() || tile->particleNew->IsBusy());
}

TEST_F(GameScreen, Level16BringsTheOverlayGuideAndTheSettingsButtonOpensTheSettings) {
  TestApp app(Shipped());
  ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Popup14, 4);
  GamePanel* panel = Open(app, 16);
  ASSERT_TRUE(panel);
  // Panels load on a worker thread: wait on the real clock.
  auto found = [&app]<class P>() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!ZorvFramework::UIMgr::S()->FindPanel<P>() && std::chrono::steady_clock::now() < deadline) {
      app.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ZorvFramework::UIMgr::S()->FindPanel<P>() != nullptr;
  };
  // The lambda takes no arguments from which the panel type could be deduced, so operator() has to
  // be named in order to pass the type.
  EXPECT_TRUE(found.operator()<OverlayBigPanel>()) << "the set-up of level 16 asks for the overlay guide";
  // The guide is closed and given half a second to go before the settings are asked for, so that
  // the two panels are not open together.
  ZorvFramework::UIMgr::S()->ClosePanel<OverlayBigPanel>();
  app.Run(0.5);
  panel->OnSettingsClick();
  EXPECT_TRUE(found.operator()<SettingsPanel>());
}

TEST_F(GameScreen, TheCoinsOpenTheShopByNameOnAFreshStart) {
  // Nothing in this process names the shop's class: only its name reaches the manager.
  TestApp app(Shipped());
  GamePanel* panel = Open(app, 24);
  ASSERT_TRUE(panel);
  // The panel is found by the hash of its name. FindPanel with the class as its type would bring
  // that class into this process, and the test would no longer show that the name alone is enough.
  const int32_t shop = ZorvFramework::UIDataTable::StringHash("ShopPanel");
  panel->OnCoinsViewClick();
  // The template loads on a worker thread: wait on the real clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!ZorvFramework::UIMgr::S()->FindPanel(shop) && std::chrono::steady_clock::now() < deadline) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(ZorvFramework::UIMgr::S()->FindPanel(shop), nullptr) << "the shop, opened by its name";
}

// The header's buttons and the level's difficulty badge (its flame and bar)
// stay clear of one another in the plain look and in the wood look, whose
// buttons take their native size.
TEST_F(GameScreen, TheHeaderKeepsTheFlameClearOfTheButtonsInBothLooks) {
  // A new app is started for each look, so the second look is built from a fresh start and not on
  // top of the first.
  for (int wood : {1, 3}) {
    // Adds the group to any failure message inside this pass, as both passes run the same checks.
    SCOPED_TRACE("wood group " + std::to_string(wood));
    TestApp app(Shipped());
    ASSERT_TRUE(app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up"));
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, wood);
    ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
    // After the start-up's tables: level 24 as an expert level, badge and flame shown.
    UserData::S()->SetDifficultyLevel({{24, Constants::LevelDifficultyExHard}});
    GamePanel* panel = Open(app, 24);
    ASSERT_TRUE(panel);
    app.Run(1.0);
    EXPECT_TRUE(app.Screenshot("game_header_wood" + std::to_string(wood) + ".png"));
    const std::string top = "UIRoot/PanelRoot/GamePanel/+Content/+Top/";
    // A missing or hidden node is reported here, and a missing one then gives an empty rectangle.
    // The remaining pairs can still be compared instead of the test stopping on a null pointer.
    auto rect = [&](const std::string& path) {
      Kivra::Node* node = app.Find(top + path);
      EXPECT_TRUE(node && node->activeInHierarchy()) << path;
      return node ? Kivra::Automation::ScreenRect(node).value_or(Kivra::Rect{}) : Kivra::Rect{};
    };
    // Two rectangles are clear of each other if one ends before the other starts on at least one
    // axis. Touching edges count as clear: one that ends at x 100 is apart from one that starts at
    // 100.
    auto apart = [](const Kivra::Rect& a, const Kivra::Rect& b) {
      return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    // Two badge parts against three buttons make six pairs for each look.
    for (const char* shown : {"+NormalLevel/LevelObj/Badge", "+NormalLevel/LevelObj/Badge/Fire"})
      for (const char* button : {"+Back", "+Settings", "+Coins/Coin"})
        EXPECT_TRUE(apart(rect(shown), rect(button))) << shown << " over " << button;
  }
}
