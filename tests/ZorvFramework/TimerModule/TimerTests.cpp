/*
 * Drives the timer by stepping an engine by hand, with a wall clock that the test controls, so
 * that delays come out as frame counts. The tests cover call order, repeats, cancelling and
 * re-arming from inside a callback, scaled against real time, the date-change event and targets
 * given as a date. Several tests step one frame before posting, and callbacks run inside later
 * steps.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

using namespace ZorvFramework;

namespace {
struct TimerTest : ::testing::Test {
  Kivra::Engine engine;
  int64_t wallMs = 1735689600000;  // a fixed wall clock
  TimerTest() {
    // Reads the field on each call, so a test moves the date just by changing wallMs.
    engine.clock.wallSource = [this] { return wallMs; };
    engine.clock.offsetSource = [](int64_t) { return 0; };
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

struct DayListener : Kivra::Object {
  int days = 0;
  void On(int, const EventParams&) { ++days; }
};
}  // namespace

TEST_F(TimerTest, OrderRepeatsAndCancelFromInside) {
  Timer& t = *Timer::S();
  Frames(1);
  std::vector<std::string> trace;
  t.Post2Scale([&](int) { trace.push_back("1s"); }, 1);
  t.Post2Scale([&](int) { trace.push_back("0.5s"); }, 0.5f);
  int zero = 0;
  t.Post2Scale([&](int) { ++zero; }, 0);
  EXPECT_EQ(zero, 0) << "not in the frame that posted it";
  Frames(1);
  EXPECT_EQ(zero, 1);
  // 70 frames are about 1.17 s, enough for both delays; the shorter one fires first although it
  // was posted second.
  Frames(70);
  EXPECT_EQ(trace, (std::vector<std::string>{"0.5s", "1s"}));

  std::vector<int> counts;
  int id = t.Post2Scale([&](int n) { counts.push_back(n); }, 0.1f, 3);
  Frames(30);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(t.Cancel(id)) << "gone after its last call";

  int calls = 0;
  int self = 0;
  self = t.Post2Scale(
      [&](int) {
        ++calls;
        // The item repeats for good (-1), so one call in five frames shows that cancelling from
        // inside takes effect at once.
        t.Cancel(self);
      },
      0, -1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, AnItemReArmedFromItsOwnCallbackRepeatsWithItsNewDelay) {
  Timer& t = *Timer::S();
  Frames(1);
  EXPECT_FALSE(t.RearmCurrent(1)) << "outside a callback";
  std::vector<std::pair<int, int>> calls;  // tick, frame
  int frame = 0;
  const int id = t.Post2Scale(
      [&](int tick) {
        calls.push_back({tick, frame});
        // The one-shot item gets 0.5 s and two more calls during tick 1, which makes three calls
        // with ticks 1, 2 and 3.
        if (tick == 1) EXPECT_TRUE(t.RearmCurrent(0.5f, 2));
      },
      1);
  for (frame = 1; frame <= 240; ++frame) Frames(1);
  // At 1 s, then twice more half a second apart, as one item.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[2].first, 3) << "the tick count goes on";
  // Half a second is 30 frames at 60 a second; one frame of slack absorbs rounding of the summed
  // steps.
  EXPECT_NEAR(calls[1].second - calls[0].second, 30, 1);
  EXPECT_NEAR(calls[2].second - calls[1].second, 30, 1);
  EXPECT_FALSE(t.Cancel(id)) << "gone after its last call";

  int forGood = 0;
  const int endless = t.Post2Scale(
      [&](int tick) {
        ++forGood;
        if (tick == 1) t.RearmCurrent(0.1f, -1);
      },
      0);
  Frames(61);
  EXPECT_GE(forGood, 10);
  EXPECT_TRUE(t.Cancel(endless));
}

TEST_F(TimerTest, ScaledWaitsForTimeScaleRealDoesNotAndDayChangeIsSent) {
  Timer& t = *Timer::S();
  auto listener = Kivra::Make<DayListener>();
  EnumEventSystem::S().Register(EngineEventID::OnDateUpdate, OnEvent(listener.Get(), &DayListener::On));
  engine.clock.timeScale = 0;
  bool scaled = false, real = false;
  t.Post2Scale([&](int) { scaled = true; }, 0.1f);
  t.Post2Really([&](int) { real = true; }, 0.1f);
  Frames(20);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine.clock.timeScale = 1;
  wallMs += 24 * 3600 * 1000;  // midnight passes
  // 183 steps of a third of a second make 61 s of running time. The listener must hear of the new
  // date once, not again while that date stands.
  Frames(61 * 3, 1.0 / 3);
  EXPECT_EQ(listener->days, 1);
}

TEST_F(TimerTest, ACallbackThatCancelsItselfKeepsItsClosureUntilItReturns) {
  Timer& t = *Timer::S();
  Frames(1);
  std::vector<std::string> seen;
  int id = 0;
  std::string label(64, 'x');  // on the heap, so a freed closure shows under ASan
  id = t.Post2Scale(
      [&t, &id, &seen, label](int) {
        // Cancels before reading label, which lives inside the closure: destroying the closure
        // here would leave the next line reading freed memory.
        t.Cancel(id);
        seen.push_back(label);
      },
      0, -1);
  Frames(3);
  EXPECT_EQ(seen, std::vector<std::string>{label});
}

TEST_F(TimerTest, ADateAndTimeTargetRoundsToWholeSecondsAndAPastOneFiresNextFrame) {
  Timer& t = *Timer::S();
  Frames(1);
  std::vector<std::string> warnings;
  Kivra::Log::SetEcho(false);
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel l, std::string_view m) {
    if (l == Kivra::LogLevel::Warning) warnings.emplace_back(m);
  });
  int soon = 0, past = 0, later = 0;
  const Kivra::DateTime now = Kivra::DateTime::Now();
  // 0.4 s drops to 0 whole seconds, so this fires in the next frame like the past target, but
  // without its warning.
  t.Post2Really([&](int) { ++soon; }, now.AddSeconds(0.4));
  t.Post2Really([&](int) { ++past; }, now.AddSeconds(-5));
  t.Post2Really([&](int) { ++later; }, now.AddSeconds(3.7));
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  EXPECT_EQ(warnings, std::vector<std::string>{"Timer Set Pass Time..."});
  Frames(1);
  EXPECT_EQ(soon + past, 2);
  // With the frame before, 2.92 s have passed, short of 3. Ten more steps reach 3.12 s, still
  // short of 3.7, so a call by then proves the fraction was dropped.
  Frames(145, 1.0 / 50);  // 2.9 s
  EXPECT_EQ(later, 0);
  Frames(10, 1.0 / 50);
  EXPECT_EQ(later, 1) << "3.7 s counts as 3";
}
