// The app's frame loop headless: input reaching widgets through real hit
// testing, pause, focus, quit and the back key, host overlays over a paused
// game, speed, restarts, and the log watch every scenario relies on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "Engine/App/HostOverlay.h"
#include "Engine/App/Input.h"
#include "Engine/App/TinyScene.h"
#include "Engine/Engine.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/UISystem.h"
#include "support/TestApp.h"

namespace Kivra::Testing {
namespace {

// Counts what the game sees each frame.
class Probe final : public Component {
  KIVRA_COMPONENT(Probe, Component)
 public:
  // The backs and pointerUps are counted within Update, so input that comes while the game is
  // paused doesn't show in them.
  int updates = 0, backs = 0, pointerUps = 0, pauses = 0, resumes = 0, focusLost = 0, quits = 0;
  void Update() override {
    ++updates;
    if (Input::GetBackDown()) ++backs;
    if (Input::GetPointerUp()) ++pointerUps;
  }
  void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
  void OnApplicationFocus(bool focused) override { focusLost += focused ? 0 : 1; }
  void OnApplicationQuit() override { ++quits; }
};
KIVRA_REGISTER_COMPONENT(Probe)

// An advertisement-like card: a close button, a clock of its own, the back key.
class Card final : public HostOverlay {
  KIVRA_COMPONENT(Card, HostOverlay)
 public:
  // Ticks go on while the game is paused, which is how the tests tell the card's clock from the
  // game's.
  int ticks = 0, backs = 0;
  void Tick(float) override { ++ticks; }
  void OnBack() override { ++backs; }
};
KIVRA_REGISTER_COMPONENT(Card)

struct Game {
  TinyScene tiny;
  Probe* probe = nullptr;
  // The returned function captures this, so a Game must be declared before the TestApp that runs
  // it and outlive it.
  std::function<void(App&)> Start() {
    return [this](App&) {
      tiny.Build();
      probe = Node::Create("Probe")->AddComponent<Probe>();
    };
  }
};

// The local handle goes when this returns and the scene keeps the card. The tests read the pointer
// only while the card is open.
Card* OpenCard() {
  Own<Node> n = Node::Create("Card");
  auto* card = n->AddComponent<Card>();
  Node* close = TinyScene::Box("+Close", n.Get(), {300, 120}, {0, 600}, Color(0.93f, 0.29f, 0.37f, 1));
  close->AddComponent<Button>()->onClick.Add(close, [card] { card->Close(); });
  return card;
}

TEST(App, TapsGoThroughRealHitTesting) {
  Game s;
  TestApp app({.start = s.Start()});
  EXPECT_TRUE(app.Tap("Root/+Play"));
  EXPECT_EQ(s.tiny.clicks, 1);
  // A covered button is not reached, and the picture over it takes the tap.
  EXPECT_FALSE(app.Tap("Root/+Hidden"));
  EXPECT_EQ(s.tiny.hiddenClicks, 0);
  // Pressing on the button and letting go elsewhere is no click.
  auto rect = Automation::ScreenRect(s.tiny.play);
  // The rectangle is optional: a node that isn't on screen has none to press.
  ASSERT_TRUE(rect);
  app.Press({rect->x + 10, rect->y + 10});
  app.Release({10, 10});
  EXPECT_EQ(s.tiny.clicks, 1);
  // Typing reaches the field that was tapped.
  EXPECT_TRUE(app.Tap("Root/Name"));
  // The accented letter takes several bytes in UTF-8, so this also checks that text arrives whole.
  // Backspace then takes the c and leaves that letter intact.
  app.Type("Ngọc");
  EXPECT_EQ(s.tiny.field->text, "Ngọc");
  app.Edit(EditKey::Backspace);
  EXPECT_EQ(s.tiny.field->text, "Ngọ") << "the window's editing keys reach it too";
  EXPECT_NONFATAL_FAILURE(app.Tap("Root/Nowhere"), "no active node Root/Nowhere");
}

TEST(App, MinimisingPausesTheGameButNotTheDrawing) {
  Game s;
  TestApp app({.start = s.Start()});
  // As a window does: headless frames are otherwise drawn only for a picture.
  app.engine().SetDrawOnDemand(false);
  app.Step(3);
  const float time = app.engine().clock.time();
  const int updates = s.probe->updates;
  const uint64_t draws = UISystem::Get().stats.draws;

  // Injected events wait for the next frame, so nothing has changed until the Step below.
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::Pause));
  app.Step(30);
  EXPECT_TRUE(app.engine().paused());
  EXPECT_EQ(s.probe->pauses, 1);
  // The frame it arrived in had begun: its clock moved, its updates did not run.
  EXPECT_EQ(s.probe->updates, updates);
  EXPECT_FLOAT_EQ(app.engine().clock.time(), time + 1.0f / 60);
  // At least one draw for each of the 30 steps, though the game's own updates stood still.
  EXPECT_GE(UISystem::Get().stats.draws, draws + 30);

  // Focus is separate from pause.
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::Resume));
  // Sent together with the resume: the game must run on although it has no focus.
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::FocusLost));
  app.Step(2);
  EXPECT_FALSE(app.engine().paused());
  EXPECT_EQ(s.probe->resumes, 1);
  EXPECT_EQ(s.probe->focusLost, 1);
  EXPECT_GT(s.probe->updates, updates);
}

TEST(App, TheFirstFrameAfterAPauseIsAnOrdinaryOne) {
  // Frames of a quarter second stand for a slow machine or a long stall.
  AppSettings settings;
  // The app is made directly rather than through TestApp, as the test needs to set the window's
  // step and call single frames.
  settings.headless = true;
  settings.headlessWindow.step = 0.25;
  LogWatch log;
  auto app = App::Create(settings, nullptr);
  app->Frame();
  app->Frame();
  EXPECT_DOUBLE_EQ(app->lastDelta(), 0.25);
  app->window().Inject(PlatformEvent::Of(PlatformEventType::Pause));
  app->Frame();
  app->Frame();
  // Read once the pause has taken hold, so that the clock is known to stand still.
  const double before = app->engine().clock.timeExact();
  app->window().Inject(PlatformEvent::Of(PlatformEventType::Resume));
  // The first frame takes in the resume and adds no time; the second adds 1/60 s instead of the
  // window's 0.25. Together they move the clock by one ordinary frame.
  app->Frame();
  app->Frame();
  EXPECT_DOUBLE_EQ(app->lastDelta(), 1.0 / 60);
  EXPECT_NEAR(app->engine().clock.timeExact(), before + 1.0 / 60, 1e-6);
  app->Frame();
  EXPECT_DOUBLE_EQ(app->lastDelta(), 0.25);
}

TEST(App, ClosingQuitsAfterTheFrame) {
  Game s;
  TestApp app({.start = s.Start()});
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::Quit));
  // The quit is taken in during the first frame, which still runs to its end; the loop then
  // returns with exit code 0.
  EXPECT_EQ(app.app().Run(), 0);
  EXPECT_TRUE(app.engine().quitting());
  EXPECT_EQ(s.probe->quits, 1);
  EXPECT_EQ(app.app().frames(), 1);
}

TEST(App, TheMouseIsTouchZeroWhilePressed) {
  Game s;
  TestApp app({.start = s.Start()});
  app.Press({300, 400});
  // Press has already run a frame, as Move and Release do, so the state can be read straight after
  // each of them.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetPointerDown());
  app.Move({320, 380});
  EXPECT_FALSE(Input::GetPointerDown()) << "down lasts one frame";
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::pointerPosition(), Vec2(320, 380)) << "screen pixels, bottom-left origin";
  app.Release({330, 370});
  // In the frame of the release the touch is already gone, while the up is still reported.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(s.probe->pointerUps, 1);
  app.Step();
  EXPECT_FALSE(Input::GetPointerUp());
}

TEST(App, TheBackKeyLastsOneFrameAndGoesToTheTopOverlay) {
  Game s;
  TestApp app({.start = s.Start()});
  app.Back();
  app.Step(3);
  // Three further frames ran after the key, so a press that lasted longer would have been counted
  // again.
  EXPECT_EQ(s.probe->backs, 1);

  Card* card = OpenCard();
  app.Back();
  EXPECT_EQ(card->backs, 1);
  EXPECT_TRUE(app.Tap("Card/+Close"));
  app.Step(3);
  // The press the card took isn't kept for the game: three frames after closing, its count is
  // still the one from before.
  EXPECT_EQ(s.probe->backs, 1);
}

TEST(App, KeysAreHeldFromDownToUpAndAnOverlayTakesTheirDowns) {
  Game s;
  TestApp app({.start = s.Start()});
  Window& window = app.app().window();
  window.Inject(PlatformEvent::Key(true, KeyCode::Space));
  app.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  app.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "down lasts one frame";
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  window.Inject(PlatformEvent::Key(false, KeyCode::Space));
  app.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  app.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  app.Back();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the back key reads as Escape";

  window.Inject(PlatformEvent::Key(true, KeyCode::A));
  app.Step();
  OpenCard();
  // Both events arrive in one frame under the card, yet they part ways: the new press stays with
  // the card, and the release of A goes to the game. Without that release A would stay held for
  // the game after the card closes.
  window.Inject(PlatformEvent::Key(true, KeyCode::Space));
  window.Inject(PlatformEvent::Key(false, KeyCode::A));
  app.Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "the card's";
  EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "a key the game saw go down still comes up";
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST(App, AnOverlayPausesTheGameTakesAllInputAndKeepsItsOwnClock) {
  Game s;
  TestApp app({.start = s.Start()});
  app.Step(2);
  Card* card = OpenCard();
  // No step has run since the card was opened, so the pause takes hold at once and not in the next
  // frame.
  EXPECT_TRUE(app.engine().paused());
  EXPECT_EQ(s.probe->pauses, 1);
  const float gameTime = app.engine().clock.time();
  const int updates = s.probe->updates;

  app.Run(1.0);
  EXPECT_EQ(s.probe->updates, updates);
  EXPECT_FLOAT_EQ(app.engine().clock.time(), gameTime);
  EXPECT_NEAR(card->time(), 1.0, 1e-6);
  // One second is 60 frames of 1/60 s, with one tick in each.
  EXPECT_EQ(card->ticks, 60);

  // The game under it is out of reach: the card's blocker is topmost.
  EXPECT_FALSE(app.Tap("Root/+Play"));
  EXPECT_EQ(s.tiny.clicks, 0);
  // Automation and tests see it.
  bool listed = false;
  for (auto& n : app.Tree()) listed = listed || n.path == "Card/+Close";
  EXPECT_TRUE(listed);

  // Minimised under the card, the game stays paused when the card closes.
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::Pause));
  // Two reasons to pause now hold, the card and the minimised window. Closing the card lifts one
  // of them, and the game runs again when the other is lifted below.
  EXPECT_TRUE(app.Tap("Card/+Close"));
  EXPECT_EQ(HostOverlay::Top(), nullptr);
  EXPECT_TRUE(app.engine().paused());
  EXPECT_FALSE(Input::GetPointerUp()) << "the touch that closed the card was the card's";
  app.app().window().Inject(PlatformEvent::Of(PlatformEventType::Resume));
  app.Step();
  EXPECT_FALSE(app.engine().paused());
  EXPECT_TRUE(app.Tap("Root/+Play"));
  EXPECT_EQ(s.tiny.clicks, 1);
}

TEST(App, AnOverlayDrawsAboveEverything) {
  Game s;
  TestApp app({.width = 270, .height = 480, .start = s.Start()});
  OpenCard();
  std::string error;
  auto picture = app.Picture(&error);
  // A machine that can't make a picture skips the test instead of failing it.
  if (!picture) GTEST_SKIP() << error;
  // The close button's rose, where the game's field lies beneath it.
  auto rect = Automation::ScreenRect(app.Find("Card/+Close"));
  ASSERT_TRUE(rect);
  // Screen rectangles are measured on a screen 1080 wide, while the picture is 270, so the scale
  // is 0.25.
  const float scale = float(picture->width) / 1080.0f;
  const int x = int((rect->x + rect->width / 2) * scale);
  // Screen y grows upwards and picture rows grow downwards, so the row is flipped. A height of
  // 1560 becomes 390, then 480 - 1 - 390 = row 89.
  const int y = picture->height - 1 - int((rect->y + rect->height / 2) * scale);
  const Color c = picture->ColorAt(x, y);
  EXPECT_NEAR(c.r, 0.93f, 0.02f);
  EXPECT_NEAR(c.g, 0.29f, 0.02f);
  EXPECT_NEAR(c.b, 0.37f, 0.02f);
}

TEST(App, HeadlessRunsFarFasterThanRealTimeAndDrawsNothingByItself) {
  Game s;
  TestApp app({.start = s.Start()});
  // One frame before the timing starts; it is the extra 1/60 s in the clock's expected value
  // below.
  app.Step();
  const uint64_t draws = UISystem::Get().stats.draws;
  const auto start = std::chrono::steady_clock::now();
  app.Run(10.0);
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Ten seconds are 600 frames, so this allows about 4 ms for each.
  EXPECT_LT(real, 2.5) << "ten seconds of game took " << real << " s";
  EXPECT_NEAR(app.engine().clock.time(), 10.0f + 1.0f / 60, 1e-3f);
  EXPECT_EQ(std::string(app.app().renderer().device().name()), "null");
  EXPECT_EQ(UISystem::Get().stats.draws, draws) << "no frame is drawn unless a picture is asked for";
  // A picture draws the last frame, once.
  ASSERT_TRUE(app.Picture());
  EXPECT_EQ(UISystem::Get().stats.draws, draws + 1);
  EXPECT_GT(app.app().renderer().stats().batches, 0);
  // No frame has passed since the last picture, so the same one is given again without drawing.
  ASSERT_TRUE(app.Picture());
  EXPECT_EQ(UISystem::Get().stats.draws, draws + 1);
}

TEST(App, RestartKeepsTheDataFolderTheClockAndTheSeed) {
  std::vector<int> draws[2];
  int64_t wallAtRestart = 0;
  {
    // The folder handed to prefill is the app's own within the data home, where the file is looked
    // for after the restart.
    TestApp app({.prefill = [](const std::string& folder) { std::ofstream(folder + "/kept.txt") << "coins=120"; },
                 .start = [](App&) {}});
    const std::string home = app.dataHome();
    EXPECT_STREQ(std::getenv("XDG_DATA_HOME"), home.c_str());
    const uint64_t generation = app.engine().generation();
    // The first five numbers of a new engine. The same five must come after the restart, which
    // they do only if the seed is set again.
    for (int i = 0; i < 5; ++i) draws[0].push_back(app.engine().random.Range(0, 1000));
    app.Run(2.0);
    app.AdvanceWallClock(86400);
    wallAtRestart = app.wallClockMs();

    app.Restart();
    EXPECT_NE(app.engine().generation(), generation);
    // The frame count starts over with the new engine, while the wall clock carries on from where
    // it stood.
    EXPECT_EQ(app.engine().clock.frameCount(), 0);
    EXPECT_EQ(app.engine().clock.WallNowMs(), wallAtRestart);
    for (int i = 0; i < 5; ++i) draws[1].push_back(app.engine().random.Range(0, 1000));
    std::ifstream in(home + "/tercet/kept.txt");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "coins=120");
  }
  EXPECT_EQ(draws[0], draws[1]);
  // Two seconds of frames move the wall clock by 2000 ms, and the day added by hand by 86400 s, or
  // 86400000 ms.
  EXPECT_EQ(wallAtRestart, TestAppOptions{}.wallClockMs + 2000 + 86400000);
}

TEST(App, AnErrorTheTestDidNotExpectFailsIt) {
  // The app is made inside the macro's block, so its end, where the log is checked, falls within
  // what the macro watches.
  EXPECT_NONFATAL_FAILURE(
      {
        TestApp app({.start = [](App&) {}});
        Log::Error("the board has no tiles");
      },
      "the board has no tiles");
  // An expected error is given as part of the line: "damaged bundle" covers the longer message
  // below.
  TestApp app({.start = [](App&) {}, .expectedErrors = {"damaged bundle"}});
  Log::Error("damaged bundle scenes.bundle");
  // An exception in a frame callback is an error line too.
  app.engine().AddPhaseHook(FramePhase::Update, [] { throw std::runtime_error("tile 7 is gone"); });
  // The exception doesn't leave Step; it turns up in the log. Check is called here so that the
  // failure is raised inside the macro and not at the app's end.
  EXPECT_NONFATAL_FAILURE(
      {
        app.Step();
        app.log().Check();
      },
      "tile 7 is gone");
}

TEST(App, NoDisplayIsOneClearLineAndAFailingExit) {
  // A data folder of its own, so a running game's lock doesn't answer first.
  char dataHome[] = "/tmp/tercet-nodisplay-XXXXXX";
  // mkdtemp writes the final name over the X's, so the path must be a writable array.
  ASSERT_NE(mkdtemp(dataHome), nullptr);
  // No display named, and one named that is not there (SDL would go on to
  // probe Wayland, which complains on its own line).
  for (const char* display : {static_cast<const char*>(nullptr), ":4095"}) {
    SCOPED_TRACE(display ? display : "no DISPLAY");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Output and errors go into the same pipe, so the single line is found whichever stream it
      // is written to.
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(out[0]);
      if (display)
        setenv("DISPLAY", display, 1);
      else
        unsetenv("DISPLAY");
      // These would let SDL reach a display by another way, and the app would then start instead
      // of failing.
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("XDG_RUNTIME_DIR");
      unsetenv("SDL_VIDEODRIVER");
      // A dummy audio driver keeps a machine without sound from adding lines of its own.
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_DATA_HOME", dataHome, 1);
      execl(TERCET_APP, TERCET_APP, static_cast<char*>(nullptr));
      // Reached just when execl fails. _exit leaves out the exit handlers and buffered output
      // copied from the test process, and 127 tells this case from the app's own failure.
      _exit(127);
    }
    // The parent's copy of the writing end must be closed, or the read below would never see the
    // end of the output.
    close(out[1]);
    std::string text;
    char buf[512];
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(WEXITSTATUS(status), 127) << "could not start " << TERCET_APP;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace
}  // namespace Kivra::Testing
