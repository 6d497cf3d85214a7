/*
 * Steps tweens through simulated time and compares the animated value, the callbacks' log or the
 * active count with what simple arithmetic predicts. Tests build their tweens first, then advance
 * the engine with Frames or Run, where 60 frames make one second. Many animate a Prop through the
 * Linear helper, so a value halfway in time is also halfway in distance. Getters, setters and
 * callbacks refer to the test's locals, so no tween may run on after those locals are gone.
 */
#include "Engine/Async/Task.h"
#include "Engine/Tween/TweenFixture.h"

using namespace Kivra;

namespace {
// Sets a linear ease in place of the default one, which keeps expected values easy to work out.
// The tween reads and writes p by address, so p must stay in place for as long as the tween runs.
Tween Linear(Prop& p, float to, float seconds) {
  return Tween::To<float>(p.Get(), p.Set(), to, seconds).SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenTest, ReadsItsStartWhenItFirstRunsAndEndsExactly) {
  Prop p;
  int completes = 0, starts = 0;
  Tween t = Linear(p, 10, 1).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  p.value = 4;  // after creation, before its first frame: this is where it starts
  Frames(30);
  // 4 + (10 - 4) * 0.5 = 7; a start read at creation would have given 5.
  EXPECT_NEAR(p.value, 7, 1e-3);
  EXPECT_EQ(starts, 1);
  Frames(30);
  EXPECT_FLOAT_EQ(p.value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  // Further frames must neither complete it again nor move the value.
  Frames(5);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(p.value, 10);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCurvesEaseToo) {
  Prop a, b;
  Tween::To<float>(a.Get(), a.Set(), 1, 1);
  Tween::To<float>(b.Get(), b.Set(), 1, 1).SetEase(Curve::Line(0, 0, 1, 1));
  Run(0.5);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, while the straight curve gives 0.5.
  EXPECT_NEAR(a.value, 0.75f, 1e-3);
  EXPECT_NEAR(b.value, 0.5f, 1e-3);
}

// A tween made in the middle of a frame runs from the next one, like a wait:
// the two made together end in the same frame.
TEST_F(TweenTest, KeepsTimeWithWaits) {
  Frames(3);
  Prop p;
  bool tweenDone = false, waitDone = false;
  Linear(p, 1, 0.5f).OnComplete([&] { tweenDone = true; });
  auto wait = [](bool* done) -> Task<> {
    co_await Seconds(0.5f);
    *done = true;
  };
  wait(&waitDone);
  // A tween that ends a frame before the wait fails inside the loop, and one that ends a frame
  // after it fails below.
  while (!waitDone) {
    EXPECT_FALSE(tweenDone);
    Frames();
  }
  EXPECT_TRUE(tweenDone);
}

TEST_F(TweenTest, Loops) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float expected;
  };
  // Each pass takes a second and covers 10. Yoyo at 1.25 is a quarter of the way back, 10 - 2.5 =
  // 7.5, and ends at 0 after an even number of passes but at 10 after an odd one. Incremental at
  // 2.5 has two passes behind it and half of a third, 20 + 5 = 25.
  const Case cases[] = {
      {LoopType::Restart, 2, 1.5, 5},      {LoopType::Restart, 2, 3, 10},     {LoopType::Yoyo, 2, 1.5, 5},
      {LoopType::Yoyo, 2, 1.25, 7.5f},     {LoopType::Yoyo, 2, 3, 0},         {LoopType::Yoyo, 3, 3, 10},
      {LoopType::Incremental, 3, 2.5, 25}, {LoopType::Incremental, 3, 4, 30}, {LoopType::Restart, -1, 10.25, 2.5f},
  };
  for (auto& c : cases) {
    Prop p;
    int steps = 0;
    Linear(p, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Run(c.at);
    // One frame moves the value by about 0.17, so this tolerance catches a tween that is a single
    // frame off.
    EXPECT_NEAR(p.value, c.expected, 0.05) << EnumName(c.type) << " x" << c.loops << " at " << c.at;
    // Only a finite tween that has run its full time has a known number of steps.
    if (c.loops > 0 && c.at >= c.loops) EXPECT_EQ(steps, c.loops);
    // The endless case is still running here, and p goes away with this iteration.
    Tween::KillAll();
  }
}

TEST_F(TweenTest, DelayRelativeFromAndSpeed) {
  Prop delayed, rel, from, fromValue, speed;
  Linear(delayed, 10, 1).SetDelay(0.5f);
  Linear(rel, 10, 1).SetRelative();
  rel.value = 5;
  fromValue.value = 3;
  from.value = 3;
  // Swaps the ends: the value jumps to 10 and runs back to the 3 it had.
  Linear(from, 10, 1).From();
  EXPECT_FLOAT_EQ(from.value, 10) << "a From jumps at once";
  // The 20 takes the place of the 10 given to Linear, and the property's own 3 is again where it
  // ends.
  Linear(fromValue, 10, 1).From(20.0f);
  EXPECT_FLOAT_EQ(fromValue.value, 20);
  // The duration argument becomes a speed, so the tween takes two seconds and stands at 5 after
  // the first.
  Linear(speed, 10, 5).SetSpeedBased();  // 10 units at 5 a second

  Run(0.25);
  EXPECT_FLOAT_EQ(delayed.value, 0) << "still waiting";
  delayed.value = 2;  // read when the delay is over
  Run(0.75);
  // Half a second after the delay it is halfway from 2 to 10.
  EXPECT_NEAR(delayed.value, 6, 0.05);
  EXPECT_NEAR(rel.value, 15, 1e-4) << "5 plus 10";
  EXPECT_NEAR(from.value, 3, 1e-4) << "back to where it was";
  EXPECT_NEAR(fromValue.value, 3, 1e-4);
  EXPECT_NEAR(speed.value, 5, 0.05);
  Run(1);
  EXPECT_NEAR(speed.value, 10, 1e-4);
}

TEST_F(TweenTest, NodeShortcuts) {
  auto n = Node::Create("n");
  auto parent = Node::Create("parent");
  auto child = Node::Create("child", parent.Get());
  // With the parent at (100, 10, 0), a world target of (110, 20, 0) is (10, 10, 0) locally;
  // likewise world x 150 becomes local 50 and world y 40 becomes local 30.
  parent->SetLocalPosition({100, 10, 0});
  Tween::Move(child.Get(), {110, 20, 0}, 0.5f);
  // One coordinate each, world or local, the others kept.
  auto a = Node::Create("a", parent.Get()), b = Node::Create("b", parent.Get());
  a->SetLocalPosition({1, 2, 3});
  b->SetLocalPosition({1, 2, 3});
  Tween::MoveX(a.Get(), 150, 0.5f);
  // Runs together with the world move on x; each must leave the other's coordinate alone.
  Tween::LocalMoveY(a.Get(), 7, 0.5f);
  Tween::LocalMoveX(b.Get(), 5, 0.5f);
  Tween::MoveY(b.Get(), 40, 0.5f);
  Tween::LocalMoveY(n.Get(), 30, 0.5f);
  Tween::LocalRotate(n.Get(), -360, 0.5f).SetEase(Ease::Linear);
  Tween::Scale(n.Get(), 2, 0.5f);
  Run(0.25);
  EXPECT_NEAR(glm::degrees(glm::angle(n->localRotation())), 180, 0.5) << "half of a full turn";
  Run(0.25);
  EXPECT_NEAR(child->localPosition().x, 10, 1e-3) << "a world move";
  EXPECT_NEAR(child->position().y, 20, 1e-3);
  EXPECT_NEAR(n->localPosition().y, 30, 1e-3);
  EXPECT_NEAR(glm::distance(a->localPosition(), Vec3(50, 7, 3)), 0, 1e-3);
  EXPECT_NEAR(glm::distance(b->localPosition(), Vec3(5, 30, 3)), 0, 1e-3);
  EXPECT_NEAR(n->localScale().z, 2, 1e-4);
  // A quaternion and its negative are the same rotation, so w may end at 1 or -1.
  EXPECT_NEAR(std::abs(n->localRotation().w), 1, 1e-4) << "a full turn comes back round";
}

TEST_F(TweenTest, ShakesAndComesBack) {
  auto n = Node::Create("n");
  n->SetLocalPosition({5, 5, 0});
  Tween::ShakePosition(n.Get(), 0.5f, Vec3(10, 10, 0));
  float furthest = 0;
  // Stops one frame short of the shake's 30, so the distances are all taken while it is running.
  for (int i = 0; i < 29; ++i) {
    Frames();
    const float d = glm::length(n->localPosition() - Vec3(5, 5, 0));
    // With 10 on both axes the furthest corner is 10 * sqrt(2), about 14.14.
    EXPECT_LE(d, 10 * 1.415f);
    furthest = std::max(furthest, d);
  }
  EXPECT_GT(furthest, 2);
  Frames(2);
  EXPECT_NEAR(glm::length(n->localPosition() - Vec3(5, 5, 0)), 0, 1e-4);
}

TEST_F(TweenTest, TwoOnOnePropertyTheLaterWritesLast) {
  Prop p;
  Tween first = Linear(p, 10, 1);
  Tween second = Linear(p, -10, 1);
  Run(0.5);
  // The second starts from about 0.17, the first's opening step, and is then halfway to -10.
  EXPECT_NEAR(p.value, -5, 0.1) << "the second read its start after the first had written";
  second.Kill();
  Frames();
  EXPECT_GT(p.value, 0) << "the first goes on writing";
}

TEST_F(TweenTest, KillCompleteAndTheirCallbacks) {
  Prop a, b, c;
  std::string log;
  Tween ka = Linear(a, 10, 1).OnComplete([&] { log += "A.complete "; }).OnKill([&] { log += "A.kill "; });
  Tween kb = Linear(b, 10, 1).OnComplete([&] { log += "B.complete "; }).OnKill([&] { log += "B.kill "; });
  Tween kc = Linear(c, 10, 1).OnComplete([&] { log += "C.complete "; });
  Run(0.5);
  ka.Kill();
  // Kill(true) goes to the end value and calls OnComplete before OnKill; a plain Kill calls OnKill
  // alone.
  kb.Kill(true);
  kc.Complete();
  EXPECT_NEAR(a.value, 5, 0.1) << "a kill leaves it where it is";
  EXPECT_FLOAT_EQ(b.value, 10);
  EXPECT_FLOAT_EQ(c.value, 10);
  EXPECT_EQ(log, "A.kill B.complete B.kill C.complete ");
  // Handles of ended tweens can still be used, but these calls do nothing more.
  ka.Kill();
  kc.Complete();
  EXPECT_EQ(log, "A.kill B.complete B.kill C.complete ") << "only once";
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndToken) {
  auto tile = Node::Create("tile");
  auto other = Node::Create("other");
  CancelSource game;
  Tween::LocalMoveX(tile.Get(), 10, 1);
  Tween::Scale(tile.Get(), 2, 1);
  Tween::LocalMoveX(other.Get(), 10, 1);
  Prop p;
  Linear(p, 1, 1).SetToken(game.Token());
  Frames();
  EXPECT_TRUE(Tween::IsTweening(tile.Get()));
  // The move and the scale; the return value is the number of tweens killed.
  EXPECT_EQ(Tween::KillTarget(tile.Get()), 2);
  EXPECT_FALSE(Tween::IsTweening(tile.Get()));
  EXPECT_TRUE(Tween::IsTweening(other.Get()));
  game.Cancel();
  // Read after the cancel, so a single later write would show.
  const int writes = p.writes;
  Frames(2);
  EXPECT_EQ(p.writes, writes) << "a cancelled game's tweens stop";
  EXPECT_EQ(Tween::ActiveCount(), 1u);
}

TEST_F(TweenTest, UnscaledTimeAndPause) {
  Prop scaled, real;
  Linear(scaled, 1, 1);
  Linear(real, 1, 1).SetUnscaledTime();
  // A zero time scale holds back the scaled tween only, while the pause further down stops both.
  engine.clock.timeScale = 0;
  Frames(30);
  EXPECT_FLOAT_EQ(scaled.value, 0);
  EXPECT_NEAR(real.value, 0.5f, 0.02);
  engine.clock.timeScale = 1;
  engine.SetPaused(true);
  const float held = real.value;
  Frames(10);
  EXPECT_FLOAT_EQ(real.value, held) << "nothing runs while paused";
  EXPECT_FLOAT_EQ(scaled.value, 0);
  engine.SetPaused(false);
  Frames(1);
  EXPECT_GT(scaled.value, 0);
}

TEST_F(TweenTest, AwaitResumesOnCompletionAndOnKill) {
  Prop a, b;
  std::string log;
  auto waiter = [](Tween t, std::string* out, const char* name) -> Task<> {
    co_await t;
    *out += name;
  };
  Tween ta = Linear(a, 1, 0.2f);
  // Ten seconds long, so within this test only the kill can wake its awaiter.
  Tween tb = Linear(b, 1, 10);
  waiter(ta, &log, "a");
  auto viaCompletion = [](Tween t, std::string* out) -> Task<> {
    co_await t.Completion();
    *out += "b";
  };
  viaCompletion(tb, &log);
  Run(0.25);
  EXPECT_EQ(log, "a");
  tb.Kill();
  Frames(1);
  EXPECT_EQ(log, "ab") << "awaiting a killed tween resumes";
  waiter(Tween(), &log, "-empty");
  // Checked with no frame in between: the coroutine runs to its end within the call.
  EXPECT_EQ(log, "ab-empty") << "an empty handle is already done";
}

TEST_F(TweenTest, IntsVectorsAndColours) {
  int shown = 0;
  Color c{0, 0, 0, 1};
  Vec2 v{0, 0};
  Tween::To<int>([&] { return shown; }, [&](int x) { shown = x; }, 20, 1).SetEase(Ease::Linear);
  Tween::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
  Tween::To<Vec2>([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{4, -4}, 1).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_EQ(shown, 10);
  EXPECT_NEAR(c.g, 0.25f, 0.01);
  EXPECT_NEAR(c.a, 0.5f, 0.01);
  EXPECT_NEAR(v.y, -2, 0.05);
  // A value the tween never passes, so the check for 3 proves that the callback ran.
  float last = -1;
  int updates = 0;
  Tween::Float(3, 3, 0.5f, [&](float x) {
    last = x;
    ++updates;
  });
  Run(0.5);
  EXPECT_FLOAT_EQ(last, 3);
  EXPECT_GE(updates, 30) << "a tween from a value to itself still updates every frame";
}

TEST_F(TweenTest, MisuseIsAnErrorNotACrash) {
  Prop p;
  Linear(p, 1, 1).From(Vec3(1));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("From"), std::string::npos);
  EXPECT_FALSE(Tween::Move(nullptr, Vec3(1), 1).IsActive());
  Tween::To<float>(nullptr, p.Set(), 1, 1);
  // One error each for a From of the wrong type, a null node and a null getter.
  EXPECT_EQ(errors.size(), 3u);
}
