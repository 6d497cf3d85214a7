// A real window on a real X server: a click and keys that the X server
// delivers (sent by xdotool, as a mouse and a keyboard would) reach a
// button's onClick and a text field through SDL, the platform's event pump,
// the app's routing and the UI's hit testing. ctest runs this under Xvfb;
// without a display it is skipped.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "Engine/App/App.h"
#include "Engine/App/Input.h"
#include "Engine/App/TinyScene.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Engine.h"
#include "Engine/UI/UISystem.h"
#include "support/LogWatch.h"

extern char** environ;

namespace Kivra::Testing {
namespace {

pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Runs frames until `done` or 20 s, then stops the helper if it still runs.
void FramesUntil(App& app, pid_t helper, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) app.Frame();
  int status = 0;
  if (waitpid(helper, &status, WNOHANG) == 0) {
    kill(helper, SIGKILL);
    waitpid(helper, &status, 0);
  }
}

struct RealWindow : ::testing::Test {
  LogWatch log;
  std::unique_ptr<App> app;
  TinyScene tiny;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    AppSettings settings;
    settings.window.title = "tercet-window-test";
    std::string error;
    app = App::Create(settings, &error);
    ASSERT_TRUE(app) << error;
    tiny.Build();
    for (int i = 0; i < 5; ++i) app->Frame();
  }

  // A node's centre from screen pixels (bottom-left origin) to window points
  // (top-left origin); X11 has one pixel to the point.
  std::vector<std::string> PointAt(Node* node) {
    auto rect = Automation::ScreenRect(node);
    EXPECT_TRUE(rect);
    if (!rect) return {"0", "0"};
    const ScreenLayout& layout = app->window().screen();
    const float cx = rect->x + rect->width / 2, cy = rect->y + rect->height / 2;
    const int wx = int(std::lround(float(layout.viewport.x) + cx * layout.scale));
    const int wy = int(std::lround(float(layout.drawableHeight) - (float(layout.viewport.y) + cy * layout.scale)));
    return {std::to_string(wx), std::to_string(wy)};
  }
};

TEST_F(RealWindow, AClickReachesTheButtonsOnClick) {
  auto at = PointAt(tiny.play);
  const pid_t clicker = Spawn({"xdotool", "search", "--sync", "--name", "tercet-window-test", "mousemove", "--window",
                               "%1", at[0], at[1], "click", "1"});
  ASSERT_GT(clicker, 0);
  FramesUntil(*app, clicker, [&] { return tiny.clicks > 0; });
  EXPECT_EQ(tiny.clicks, 1) << "clicked at " << at[0] << "," << at[1];
  EXPECT_EQ(tiny.hiddenClicks, 0);
}

TEST_F(RealWindow, KeysTypedReachTheFieldWithTheirEditingKeys) {
  auto at = PointAt(tiny.field->node());
  // xdotool's "key" takes every word after it; the characters become text
  // through the window's own typing, the two BackSpaces editing keys.
  std::vector<std::string> args{"xdotool",     "search", "--sync", "--name",    "tercet-window-test",
                                "windowfocus", "--sync", "%1",     "mousemove", "--window",
                                "%1",          at[0],    at[1],    "click",     "1",
                                "sleep",       "0.3",    "key",    "--delay",   "30"};
  for (const char* k : {"t", "i", "l", "e", "BackSpace", "BackSpace", "e"}) args.emplace_back(k);
  const pid_t typist = Spawn(args);
  ASSERT_GT(typist, 0);
  // The same keys, by code, as game code reads them.
  bool tDown = false, backspaceUp = false;
  FramesUntil(*app, typist, [&] {
    tDown = tDown || Input::GetKeyDown(KeyCode::T);
    backspaceUp = backspaceUp || Input::GetKeyUp(KeyCode::Backspace);
    return tiny.field->text == "tie" && tDown && backspaceUp && !Input::GetKey(KeyCode::E);
  });
  EXPECT_EQ(tiny.field->text, "tie");
  EXPECT_TRUE(tDown);
  EXPECT_TRUE(backspaceUp);
}

// Minimised, nothing is seen: the game pauses, draws nothing, and sleeps
// between frames until the system has something to say.
TEST_F(RealWindow, AMinimisedGameSleepsTillItIsRestored) {
  using Clock = std::chrono::steady_clock;
  auto send = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  send(SDL_WINDOWEVENT_MINIMIZED);
  const uint64_t draws = UISystem::Get().stats.draws;
  auto t0 = Clock::now();
  app->Frame();
  EXPECT_GT(Clock::now() - t0, std::chrono::milliseconds(500)) << "slept after the frame that saw it";
  app->Frame();
  EXPECT_TRUE(app->engine().paused());
  EXPECT_EQ(UISystem::Get().stats.draws, draws) << "nothing drawn while minimised";

  // Restored from elsewhere mid-sleep: the sleep ends, and that frame draws.
  std::thread restorer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send(SDL_WINDOWEVENT_RESTORED);
  });
  t0 = Clock::now();
  app->Frame();
  const auto slept = Clock::now() - t0;
  restorer.join();
  EXPECT_LT(slept, std::chrono::milliseconds(800));
  app->Frame();
  EXPECT_FALSE(app->engine().paused());
  EXPECT_GT(UISystem::Get().stats.draws, draws);
}

// On a display without OpenGL ES 3 (an old version, drivers that don't load)
// the game says so in one line and fails.
TEST(RealDisplay, NoOpenGlEs3IsOneClearLine) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
  for (const char* env : {"MESA_GLES_VERSION_OVERRIDE=2.0", "LIBGL_DRIVERS_PATH=/nonexistent"}) {
    SCOPED_TRACE(env);
    const std::string command = std::string("env ") + env + " " + TERCET_APP + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    const int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_NE(text.find("tercet: no OpenGL ES 3"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace
}  // namespace Kivra::Testing
