#pragma once
// The real app, headless, for scenario tests: frames of 1/60 s as fast as the
// machine goes, a set wall clock and seed, a window of a set size, and a data
// folder of its own that survives Restart(). Taps go by node path through the
// real input path and hit testing, so a covered button is not pressed. Any
// error line in the log that the test did not expect fails it.
//
//   TestApp app;
//   ASSERT_TRUE(app.WaitForNode("UIRoot/HomePanel/+Play"));
//   EXPECT_TRUE(app.Tap("UIRoot/HomePanel/+Play"));
//   app.Screenshot("home.png");
//   app.Restart();  // the same player data, a new engine
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/App/App.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Render/Image.h"
#include "support/LogWatch.h"

namespace Kivra {
class Engine;
class Node;
}  // namespace Kivra

namespace Kivra::Testing {

struct TestAppOptions {
  // The window's drawable pixels; the screen is 1080 wide, 1920 to 2520 high.
  int width = 1080;
  int height = 1920;
  uint64_t seed = 20250314;
  // Wall clock at the first frame (ms since 1970 UTC) and the zone's offset.
  // It advances with the frames, and across restarts.
  int64_t wallClockMs = 1741944600000;  // 2025-03-14 09:30 UTC
  int32_t utcOffsetMinutes = 0;
  // Stands in for $XDG_DATA_HOME, so the game's data goes to
  // <dataHome>/tercet. Empty: a fresh folder, removed at the end.
  std::string dataHome{};
  // Runs once before the first start with the game's data folder
  // (<dataHome>/tercet, made): a test writes the player's saved state there.
  std::function<void(const std::string& dataFolder)> prefill{};
  // Builds the first scene; empty: the game's registered start.
  std::function<void(App&)> start{};
  // Error lines containing any of these are expected.
  std::vector<std::string> expectedErrors{};
};

class TestApp {
 public:
  explicit TestApp(TestAppOptions options = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  App& app() { return *app_; }
  Engine& engine();
  LogWatch& log() { return log_; }
  void ExpectError(std::string substring) { log_.Expect(std::move(substring)); }
  const std::string& dataHome() const { return dataHome_; }

  // Frames of 1/60 s.
  void Step(int frames = 1);
  void Run(double seconds);
  // Steps until `done` holds, for at most `seconds` of game time; a failure
  // naming `what` when it never does.
  bool WaitFor(const std::function<bool()>& done, double seconds = 10, std::string_view what = "the condition");
  // The node at a path once it is active, or null after a failure.
  Node* WaitForNode(std::string_view path, double seconds = 10);
  Node* Find(std::string_view path) const;
  std::vector<Automation::NodeInfo> Tree() const;

  // Down then up at the centre of the node's screen rectangle, a frame each.
  // Answers whether the node (or something in it) was topmost there; a
  // missing, inactive or unplaced node fails the test.
  bool Tap(std::string_view path);
  void TapAt(Vec2 screen);
  void Press(Vec2 screen);
  void Move(Vec2 screen);
  void Release(Vec2 screen);
  // Characters typed into the selected field, and its editing keys.
  void Type(std::string utf8);
  void Edit(EditKey key);
  void Back();

  // The last frame's pixels (the first picture brings up an offscreen GL
  // context); none, with the reason, when that can't be had.
  std::optional<Image> Picture(std::string* error = nullptr);
  // Saves the last frame as a PNG; relative paths land in the working folder.
  bool Screenshot(const std::string& file);

  // Ends this app and starts a new one on the same data folder.
  void Restart();
  // Moves the wall clock on without running frames (days away from the game).
  void AdvanceWallClock(double seconds) { wallOffsetMs_ += int64_t(seconds * 1000); }
  int64_t wallClockMs() const;

 private:
  void Launch();

  TestAppOptions options_;
  LogWatch log_;
  std::string dataHome_;
  bool ownsDataHome_ = false;
  std::optional<std::string> previousXdg_;
  std::unique_ptr<App> app_;
  int64_t framesRun_ = 0;
  int64_t wallOffsetMs_ = 0;
};

}  // namespace Kivra::Testing
