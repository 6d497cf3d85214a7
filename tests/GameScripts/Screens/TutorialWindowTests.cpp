// A new install plays the tap tutorials of levels 1 and 2 in a real window on
// a real X server: every tap is a click that xdotool sends, as a mouse would,
// at the tile the tutorial's hand points to. ctest runs this under Xvfb;
// without a display it is skipped.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/App/App.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/LogWatch.h"

// posix_spawnp takes the environment as an argument; handing it this one lets xdotool inherit
// DISPLAY and so reach the same X server as the window.
extern char** environ;

using namespace MainGame;

namespace {

// SetUp gives the window this title and PlayTutorial searches for it, so both must use the same
// text, and no other window on the display should match it.
constexpr const char* kTitle = "tercet-tutorial-test";

// Starts the program and returns at once, so the caller can go on running frames. The arguments
// are taken by value because argv points into their writable text. A pid that it returns must go
// to Reap; -1 means that nothing was started.
pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// With WNOHANG, waitpid gives 0 while the helper still runs. It is then killed and waited for, so
// a search that never finds its window cannot outlive its click or leave a zombie.
void Reap(pid_t helper) {
  int status = 0;
  if (waitpid(helper, &status, WNOHANG) == 0) {
    kill(helper, SIGKILL);
    waitpid(helper, &status, 0);
  }
}

struct TutorialWindow : ::testing::Test {
  Kivra::Testing::LogWatch log;
  std::string dataHome;
  std::unique_ptr<Kivra::App> app;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    char pattern[] = "/tmp/tercet-tutorial-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why pattern is a writable array and
    // not a pointer to a literal.
    dataHome = mkdtemp(pattern);
    // Set before the app is created, so that whatever looks up the user's data folder at start
    // gets the new, empty one.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    Host::SetAppFolder(TERCET_APP_DIR);
    Kivra::AppSettings settings;
    settings.window.title = kTitle;
    std::string error;
    app = Kivra::App::Create(settings, &error);
    ASSERT_TRUE(app) << error;
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    ApplicationMgr::BuildFirstScene();
  }
  void TearDown() override {
    // The app goes first, while its data folder still exists. After a skip in SetUp this still
    // runs, with app and dataHome empty.
    app.reset();
    if (!dataHome.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dataHome, ec);
    }
  }

  // Tests the condition before each frame, so one that already holds costs no frame. The limit is
  // real time, since xdotool works in real time too.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->Frame();
    }
    return true;
  }

  // A node's centre from screen pixels (bottom-left origin) to window points.
  std::vector<std::string> PointAt(Kivra::Node* node) {
    auto rect = Kivra::Automation::ScreenRect(node);
    EXPECT_TRUE(rect);
    if (!rect) return {"0", "0"};
    const Kivra::ScreenLayout& layout = app->window().screen();
    const float cx = rect->x + rect->width / 2, cy = rect->y + rect->height / 2;
    const int wx = int(std::lround(float(layout.viewport.x) + cx * layout.scale));
    // Window y counts down from the top, so the scaled value is taken from the drawable height:
    // with height 1000, viewport y 0, scale 0.5 and cy 600 it is 1000 - 300 = 700.
    const int wy = int(std::lround(float(layout.drawableHeight) - (float(layout.viewport.y) + cy * layout.scale)));
    return {std::to_string(wx), std::to_string(wy)};
  }

  // Only prepares the level's data, the two saved numbers before LevelMgr reads the level. It
  // returns null: the caller keeps its panel and sends PlayNext to have the board rebuilt.
  GamePanel* OpenLevel(int level) {
    SaveData::SetGameLevel(level);
    SaveData::SetGameRealLevel(level);
    LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
    LevelMgr::S()->LoadLevelData();
    return nullptr;
  }

  // Clicks, as a mouse would, the tile the hand points at until the tutorial ends.
  int PlayTutorial(GamePanel* panel) {
    int clicks = 0;
    for (int step = 0; step < 40; ++step) {
      GameGuide* guide = panel->Guide();
      const auto current = guide->CurrentGuide();
      if (current != GameGuide::GuideType::Level1 && current != GameGuide::GuideType::Level2) break;
      GameCard* next = nullptr;
      for (const auto& c : panel->Board()->GetTouchGuideCards(panel->Level()))
        if (c && !c->Matched()) {
          next = c.Get();
          break;
        }
      if (!next) break;
      // The hand moves to it 0.2 s after the tap before.
      Kivra::Node* hand = guide->touchGuide->hand->node();
      EXPECT_TRUE(FramesUntil(
          [&] { return hand->activeInHierarchy() && std::abs(hand->position().x - next->node()->position().x) < 1; },
          2))
          << "the hand over tutorial tile " << step;
      auto at = PointAt(next->content.Get() ? next->content.Get() : next->node());
      // The search result is %1, the first window found, and the coordinates are relative to it,
      // so the window's place on the display does not matter.
      const pid_t clicker = Spawn(
          {"xdotool", "search", "--sync", "--name", kTitle, "mousemove", "--window", "%1", at[0], at[1], "click", "1"});
      EXPECT_GT(clicker, 0);
      // The click reaches the game only through frames, so they must run while xdotool is at work.
      const bool reached = FramesUntil([&] { return next->Matched(); });
      Reap(clicker);
      EXPECT_TRUE(reached) << "click " << step << " at " << at[0] << "," << at[1] << " free " << next->CanTouch()
                           << " state " << int(panel->gameState) << " tile " << next->node()->position().x << ","
                           << next->node()->position().y << " layer " << next->Layer();
      // A tile that was not matched would be picked again on the next step, so one lost click ends
      // the loop.
      if (!reached) break;
      ++clicks;
    }
    // The step after the last tile ends the tutorial.
    FramesUntil([&] { return panel->Guide()->CurrentGuide() == GameGuide::GuideType::None; }, 2);
    return clicks;
  }
};

}  // namespace

TEST_F(TutorialWindow, ANewInstallPlaysTheTutorialsOfLevels1And2WithRealClicks) {
  // A new install's start-up opens level 1 itself, with no home under it.
  GamePanel* panel = nullptr;
  // The panel is looked up anew on each check, as it does not exist in the first frames. Entered
  // is awaited too, so that no click comes before the panel is in.
  ASSERT_TRUE(FramesUntil([&] {
    auto* ui = ZorvFramework::UIMgr::Existing();
    panel = ui ? ui->FindPanel<GamePanel>() : nullptr;
    return panel && panel->Board() && panel->Board()->IsBuilt() && panel->Entered();
  })) << "the level 1 board";
  EXPECT_EQ(panel->Level(), 1);
  EXPECT_FALSE(ZorvFramework::UIMgr::S()->FindPanel<HomePanel>());
  EXPECT_GT(PlayTutorial(panel), 0);
  EXPECT_EQ(panel->Guide()->CurrentGuide(), GameGuide::GuideType::None) << "level 1's tutorial ended";

  OpenLevel(2);
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::PlayNext);
  ASSERT_TRUE(FramesUntil([&] { return panel->Board()->IsBuilt() && panel->gameState == GameState::Gaming; }))
      << "the level 2 board";
  EXPECT_GT(PlayTutorial(panel), 0);
  EXPECT_EQ(panel->Guide()->CurrentGuide(), GameGuide::GuideType::None) << "level 2's tutorial ended";
}
