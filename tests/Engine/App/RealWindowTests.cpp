// A real window on a real X server: a click that the X server delivers (sent
// by xdotool, as a mouse would) reaches a button's onClick through SDL, the
// platform's event pump, the app's routing and the UI's hit testing. ctest
// runs this under Xvfb; without a display it is skipped.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "Engine/App/App.h"
#include "Engine/App/TinyScene.h"
#include "Engine/Automation/SceneQuery.h"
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

TEST(RealWindow, AClickReachesTheButtonsOnClick) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  LogWatch log;
  AppSettings settings;
  settings.window.title = "tercet-click-test";
  std::string error;
  auto app = App::Create(settings, &error);
  ASSERT_TRUE(app) << error;
  TinyScene tiny;
  tiny.Build();
  for (int i = 0; i < 5; ++i) app->Frame();

  // The button's centre from screen pixels (bottom-left origin) to window
  // points (top-left origin); X11 has one pixel to the point.
  auto rect = Automation::ScreenRect(tiny.play);
  ASSERT_TRUE(rect);
  const ScreenLayout& layout = app->window().screen();
  const float cx = rect->x + rect->width / 2, cy = rect->y + rect->height / 2;
  const int wx = int(std::lround(float(layout.viewport.x) + cx * layout.scale));
  const int wy = int(std::lround(float(layout.drawableHeight) - (float(layout.viewport.y) + cy * layout.scale)));

  const pid_t clicker = Spawn({"xdotool", "search", "--sync", "--name", "tercet-click-test", "mousemove", "--window",
                               "%1", std::to_string(wx), std::to_string(wy), "click", "1"});
  ASSERT_GT(clicker, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (tiny.clicks == 0 && std::chrono::steady_clock::now() < deadline) app->Frame();
  int status = 0;
  if (waitpid(clicker, &status, WNOHANG) == 0) {
    kill(clicker, SIGKILL);
    waitpid(clicker, &status, 0);
  }
  EXPECT_EQ(tiny.clicks, 1) << "clicked at " << wx << "," << wy << " in a window of " << layout.drawableWidth << "x"
                            << layout.drawableHeight;
  EXPECT_EQ(tiny.hiddenClicks, 0);
}

}  // namespace
}  // namespace Kivra::Testing
