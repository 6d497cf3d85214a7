// The real executable in a real window: a new install starts on level 1, a
// mouse (xdotool) wins it by clicking where the tutorial's hand points, the
// window is closed as a window manager closes it, and the game ends with exit
// code 0. The game runs from a copy of the app folder whose build settings
// switch on the automation server, through which the test reads the screen
// (it clicks only with the mouse). ctest runs this under Xvfb; without a
// display it is skipped.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Value.h"
#include "Engine/Platform/Screen.h"
#include "Scenarios/AutomationClient.h"
// Last: its macros would reach the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(s);
    return 5001;
  }
  close(s);
  return ntohs(a.sin_port);
}

// The shipped app folder, its files shared by hard links (copied where links
// can't be made), with its build settings rewritten to switch on the
// automation server.
void MirrorApp(const fs::path& from, const fs::path& to, int port) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
  if (ec) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }
  // A new file, not a write through the link into the shipped one.
  fs::remove(to / "assets/Resources/Config/AppConfig.json");
  std::ifstream in(from / "assets/Resources/Config/AppConfig.json");
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = Kivra::Json::Parse(text.str());
  ASSERT_TRUE(parsed.has_value()) << "the shipped build settings";
  Kivra::Value config = parsed.value_or(Kivra::Value::Object());
  config["supportUIAutomation"] = true;
  config["uiAutomationPort"] = port;
  std::ofstream(to / "assets/Resources/Config/AppConfig.json") << Kivra::Json::Write(config, true);
}

// The game's screen, read through its automation server.
class Automation : public Scenarios::AutomationClient {
 public:
  std::optional<Kivra::Value> Ask(const std::string& request) {
    std::optional<std::string> line = AskLine(request);
    if (!line) return std::nullopt;
    return Kivra::Json::Parse(*line);
  }
};

struct Box {
  std::string path;
  float cx = 0, cy = 0;
};

std::optional<Box> BoxOf(const Kivra::Value& node) {
  const Kivra::Value* rect = node.Find("rect");
  if (!rect || !rect->IsArray() || rect->Size() != 4) return std::nullopt;
  Box b;
  b.path = node.Find("path")->AsString();
  b.cx = float((*rect)[0].AsDouble() + (*rect)[2].AsDouble() / 2);
  b.cy = float((*rect)[1].AsDouble() + (*rect)[3].AsDouble() / 2);
  return b;
}

bool Has(const Kivra::Value& node, std::string_view component) {
  for (const auto& c : node.Find("components")->Items())
    if (c.AsString() == component) return true;
  return false;
}

// Asks the window to close, as a window manager's close button does.
bool CloseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

struct GameWindow : ::testing::Test {
  fs::path scratch;
  pid_t game = -1;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    char pattern[] = "/tmp/tercet-window-XXXXXX";
    scratch = mkdtemp(pattern);
  }
  void TearDown() override {
    if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    if (!scratch.empty()) {
      std::error_code ec;
      fs::remove_all(scratch, ec);
    }
  }
};

}  // namespace

TEST_F(GameWindow, ANewInstallWinsLevel1WithClicksAndClosesWithExitCode0) {
  const int port = FreePort();
  MirrorApp(TERCET_APP_DIR, scratch / "app", port);
  ASSERT_FALSE(HasFatalFailure());
  fs::create_directories(scratch / "data");

  // The game as a player starts it: no arguments, a data folder of its own.
  const std::string exe = (scratch / "app/tercet").string();
  const std::string log = (scratch / "game.log").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
  ASSERT_EQ(posix_spawn(&game, exe.c_str(), &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);

  Automation screen;
  ASSERT_TRUE(screen.Connect(port, 30)) << "the game's automation server";
  const std::string id = Shell("xdotool search --sync --name '^Tercet$' 2>/dev/null | head -1");
  ASSERT_FALSE(id.empty()) << "the game's window";
  const unsigned long window = std::stoul(id);
  const std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(window));
  auto field = [&](const char* name) {
    const auto at = geometry.find(name);
    return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + std::strlen(name));
  };
  const int width = field("WIDTH="), height = field("HEIGHT=");
  ASSERT_GT(width, 0) << geometry;
  const Kivra::ScreenLayout layout = Kivra::ScreenLayout::Fit(width, height);

  // Clicks the tile nearest the hand until the win's screen shows.
  bool won = false;
  int clicks = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  while (!won && Clock::now() < deadline) {
    auto tree = screen.Ask(R"({"op":"tree"})");
    ASSERT_TRUE(tree) << "the automation server stopped answering";
    std::optional<Box> hand;
    std::vector<Box> tiles;
    for (const auto& node : tree->Find("nodes")->Items()) {
      const std::string& path = node.Find("path")->AsString();
      if (path.find("GameSucceedPanel") != std::string::npos) won = true;
      if (path.size() > 16 && path.ends_with("/TouchGuide/Hand")) hand = BoxOf(node);
      if (Has(node, "GameCard") && path.find("/+GameBoard/Content/") != std::string::npos)
        if (auto b = BoxOf(node)) tiles.push_back(*b);
    }
    if (won || !hand || tiles.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    const Box* next = &tiles.front();
    for (const Box& t : tiles)
      if (std::hypot(t.cx - hand->cx, t.cy - hand->cy) < std::hypot(next->cx - hand->cx, next->cy - hand->cy))
        next = &t;
    const int wx = int(std::lround(float(layout.viewport.x) + next->cx * layout.scale));
    const int wy =
        int(std::lround(float(layout.drawableHeight) - (float(layout.viewport.y) + next->cy * layout.scale)));
    Shell("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(wx) + " " + std::to_string(wy) +
          " click 1");
    ++clicks;
    ASSERT_LT(clicks, 40) << "level 1 has fewer tiles";
    // The hand moves on 0.2 s after a tap.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  EXPECT_TRUE(won) << "the win's screen after " << clicks << " clicks";
  EXPECT_GT(clicks, 0);

  ASSERT_TRUE(CloseWindow(window));
  int status = -1;
  for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
    if (waitpid(game, &status, WNOHANG) == game) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "the game did not end on the window's close (status " << status << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  game = -1;
  std::ifstream printed(log);
  for (std::string line; std::getline(printed, line);) EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
}
