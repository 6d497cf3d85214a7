#include <gtest/gtest.h>

#include <set>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Tools/Inputer/GlobalVar.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyCodeTracker.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyboardInputter.h"

using namespace ZorvFramework;

namespace {
// One frame of scripted input.
struct Script final : IFrameInput {
  std::set<KeyCode> down, held;
  bool pointerDown = false, pointerUp = false;
  Kivra::Vec2 pointer{0, 0};
  int width = 1080;
  bool GetKeyDown(KeyCode k) const override { return down.count(k) > 0; }
  bool GetKey(KeyCode k) const override { return held.count(k) > 0; }
  bool GetMouseButtonDown(int b) const override { return b == 0 && pointerDown; }
  bool GetMouseButtonUp(int b) const override { return b == 0 && pointerUp; }
  Kivra::Vec2 mousePosition() const override { return pointer; }
  int screenWidth() const override { return width; }
  void Clear() {
    down.clear();
    pointerDown = pointerUp = false;
  }
};

struct BackListener : Kivra::Object {
  int presses = 0;
  bool handle = false;
  void On(int, const EventParams& args) {
    ++presses;
    if (handle) EventArg<KeyCodeEventInfo*>(args, 0)->Process();
  }
};

struct TrackerTest : ::testing::Test {
  Kivra::Engine engine;
  Script in;
  KeyCodeTracker tracker;
  Kivra::Own<BackListener> back = Kivra::Make<BackListener>();
  int defaults = 0;
  TrackerTest() {
    IFrameInput::SetCurrent(&in);
    EnumEventSystem::S().Register(EngineEventID::BackKeyDown, OnEvent(back.Get(), &BackListener::On));
    tracker.SetDefaultProcessListener([this] { ++defaults; });
  }
  ~TrackerTest() override {
    IFrameInput::SetCurrent(nullptr);
    GlobalVar::KeycodeTrackerLock = true;
  }
  void Frame() {
    tracker.LateUpdate();
    in.Clear();
  }
  void Swipe(float fromX, float toX) {
    in.pointerDown = true;
    in.pointer = {fromX, 500};
    Frame();
    in.pointerUp = true;
    in.pointer = {toX, 900};
    Frame();
  }
};
}  // namespace

TEST_F(TrackerTest, EdgeSwipesAndTheKeySendBackKeyDown) {
  struct {
    int width;
    float from, to;
    int sends;
  } swipes[] = {
      {1083, 135, 285, 1},     // the zone's last pixel, exactly 150 to the right
      {1083, 135.5f, 400, 0},  // just beyond width / 8
      {1080, 10, 159.9f, 0},   // 149.9 is too short
      {1080, 300, 1000, 0},    // right of the zone, however long
      {1080, 100, 20, 0},      // leftward
  };
  for (auto& s : swipes) {
    in.width = s.width;
    back->presses = 0;
    Swipe(s.from, s.to);
    EXPECT_EQ(back->presses, s.sends) << s.from << " to " << s.to;
  }
  back->presses = 0;
  in.down.insert(KeyCode::Escape);
  in.pointerDown = true;
  in.pointerUp = true;
  in.pointer = {0, 0};
  Frame();  // down and up at the same point: no swipe
  EXPECT_EQ(back->presses, 1);
}

TEST_F(TrackerTest, ALonePointerUpIsNoSwipe) {
  in.pointerUp = true;
  in.pointer = {400, 0};
  Frame();
  EXPECT_EQ(back->presses, 0) << "a pointer-up needs its pointer-down";
}

TEST_F(TrackerTest, UnhandledPressesAlternateAndHandledOnesChangeNothing) {
  auto press = [&] {
    in.down.insert(KeyCode::Escape);
    Frame();
  };
  press();
  EXPECT_EQ(defaults, 1);
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);  // ten seconds later
  press();
  EXPECT_EQ(defaults, 1) << "the second of a pair only discards the record";
  back->handle = true;
  press();
  EXPECT_EQ(defaults, 1);
  EXPECT_FALSE(tracker.hasPressRecord());
  back->handle = false;
  press();
  EXPECT_EQ(defaults, 2);
  EXPECT_EQ(back->presses, 4);

  GlobalVar::KeycodeTrackerLock = false;
  press();
  in.pointerDown = true;
  Frame();
  EXPECT_EQ(back->presses, 4) << "lost, not queued";
  GlobalVar::KeycodeTrackerLock = true;
  in.pointerUp = true;
  in.pointer = {500, 0};
  Frame();
  EXPECT_EQ(back->presses, 4) << "the pointer-down fell on a disabled frame";
}

TEST(KeyboardInputter, BeginHeldEndAndReleaseFromACallback) {
  Script in;
  IFrameInput::SetCurrent(&in);
  KeyboardInputter keys;
  std::vector<std::string> trace;
  keys.RegisterKeyCodeMonitor(
      KeyCode::Space, [&] { trace.push_back("begin"); }, [&] { trace.push_back("end"); },
      [&] { trace.push_back("held"); });
  in.held = {KeyCode::Space};
  for (int i = 0; i < 3; ++i) keys.LateUpdate();
  in.held.clear();
  keys.LateUpdate();
  keys.LateUpdate();
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "held", "held", "end"}));

  trace.clear();
  keys.RegisterKeyCodeMonitor(
      KeyCode::A,
      [&] {
        trace.push_back("A");
        keys.RegisterKeyCodeMonitor(KeyCode::A, [&] { trace.push_back("late"); }, nullptr, nullptr);
        keys.Release();
      },
      nullptr, nullptr);
  in.held = {KeyCode::A, KeyCode::Space};
  keys.LateUpdate();
  EXPECT_EQ(trace, std::vector<std::string>{"A"}) << "the release stops the visit safely";
  keys.RegisterKeyCodeMonitor(KeyCode::Space, [&] { trace.push_back("fresh"); }, nullptr, nullptr);
  keys.SetEnabled(false);
  keys.LateUpdate();
  keys.SetEnabled(true);
  keys.LateUpdate();
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "fresh"}));
  IFrameInput::SetCurrent(nullptr);
}
