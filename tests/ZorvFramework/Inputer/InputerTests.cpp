#include <gtest/gtest.h>

#include <set>

#include "Engine/App/Input.h"
#include "Engine/Engine.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Tools/Inputer/GlobalVar.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyCodeTracker.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyboardInputter.h"

using namespace ZorvFramework;

namespace engineInput = Kivra::Input::detail;

namespace {
// One frame of input, handed to the engine as the app's input phase does.
struct Script {
  std::set<KeyCode> pressed;  // went down and up again within the frame
  bool backKey = false;       // a phone's back key
  bool pointerDown = false, pointerUp = false;
  Kivra::Vec2 pointer{0, 0};
  void Apply() const {
    engineInput::BeginFrame();
    for (KeyCode k : pressed) {
      engineInput::Key(k, true);
      engineInput::Key(k, false);
    }
    if (backKey) engineInput::Back();
    if (pointerDown) engineInput::Pointer(0, pointer);
    if (pointerUp) engineInput::Pointer(2, pointer);
  }
  void Clear() {
    pressed.clear();
    backKey = pointerDown = pointerUp = false;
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
    EnumEventSystem::S().Register(EngineEventID::BackKeyDown, OnEvent(back.Get(), &BackListener::On));
    tracker.SetDefaultProcessListener([this] { ++defaults; });
  }
  ~TrackerTest() override { GlobalVar::KeycodeTrackerLock = true; }
  void Frame() {
    in.Apply();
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
    Kivra::UISystem::Get().SetScreenSize({float(s.width), 1920});
    back->presses = 0;
    Swipe(s.from, s.to);
    EXPECT_EQ(back->presses, s.sends) << s.from << " to " << s.to;
  }
  back->presses = 0;
  in.pressed.insert(KeyCode::Escape);
  in.pointerDown = true;
  in.pointerUp = true;
  in.pointer = {0, 0};
  Frame();  // down and up at the same point: no swipe
  EXPECT_EQ(back->presses, 1);
  in.backKey = true;
  Frame();
  EXPECT_EQ(back->presses, 2) << "the back key reads as Escape";
}

TEST_F(TrackerTest, ALonePointerUpIsNoSwipe) {
  in.pointerUp = true;
  in.pointer = {400, 0};
  Frame();
  EXPECT_EQ(back->presses, 0) << "a pointer-up needs its pointer-down";
}

TEST_F(TrackerTest, UnhandledPressesAlternateAndHandledOnesChangeNothing) {
  auto press = [&] {
    in.pressed.insert(KeyCode::Escape);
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
  Kivra::Engine engine;
  // Keys go down or up at the start of a frame and stay held between.
  auto frame = [](std::initializer_list<KeyCode> down, std::initializer_list<KeyCode> up, KeyboardInputter& keys) {
    engineInput::BeginFrame();
    for (KeyCode k : down) engineInput::Key(k, true);
    for (KeyCode k : up) engineInput::Key(k, false);
    keys.LateUpdate();
  };
  KeyboardInputter keys;
  std::vector<std::string> trace;
  keys.RegisterKeyCodeMonitor(
      KeyCode::Space, [&] { trace.push_back("begin"); }, [&] { trace.push_back("end"); },
      [&] { trace.push_back("held"); });
  frame({KeyCode::Space}, {}, keys);
  frame({}, {}, keys);
  frame({}, {}, keys);
  frame({}, {KeyCode::Space}, keys);
  frame({}, {}, keys);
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
  frame({KeyCode::A, KeyCode::Space}, {}, keys);
  EXPECT_EQ(trace, std::vector<std::string>{"A"}) << "the release stops the visit safely";
  keys.RegisterKeyCodeMonitor(KeyCode::Space, [&] { trace.push_back("fresh"); }, nullptr, nullptr);
  keys.SetEnabled(false);
  frame({}, {}, keys);
  keys.SetEnabled(true);
  frame({}, {}, keys);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "fresh"}));
}
