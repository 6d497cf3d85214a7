/*
 * Checks three small building blocks: a trigger that fires as a target passes points along an
 * axis, a base class with two release hooks, and a component that follows another node. The first
 * two are plain objects driven by direct calls, with their callbacks or hooks recorded in a
 * vector. The follower needs an engine, whose steps move it.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/DisposableObject.h"
#include "ZorvFramework/Scripts/Tools/FollowTarget.h"
#include "ZorvFramework/Scripts/Tools/PositionTrigger.h"

using namespace ZorvFramework;

TEST(PositionTrigger, OnePassagePerTriggerDistanceCovered) {
  Kivra::Vec3 target(0, 0, 0);
  std::vector<float> at;
  PositionTrigger trigger;
  trigger.Init(
      {10, 0, 0}, [&] { return target; },
      [&] {
        // The position is read inside the callback, so it is still the point just passed. The
        // returned distance is added afterwards, which is why 10 comes first.
        at.push_back(trigger.triggerPosition().x);
        return 5.0f;
      },
      PositionTrigger::DirMode::X);
  trigger.Update();
  EXPECT_TRUE(at.empty());
  target.x = 24;
  trigger.Update();
  // One update handles several points: 10, 15 and 20 are all behind the target at 24, and the
  // trigger then waits at 25.
  EXPECT_EQ(at, (std::vector<float>{10, 15, 20}));
  EXPECT_EQ(trigger.triggerPosition().x, 25);
  target.x = 25;
  trigger.Update();
  EXPECT_EQ(at.size(), 4u) << "exactly on the point counts as passed";

  int calls = 0;
  PositionTrigger stuck;
  // The target at 5 stays beyond the point at 1, so with a step of 0 the loop would never end by
  // itself.
  stuck.Init(
      {0, 1, 0}, [] { return Kivra::Vec3(0, 5, 0); }, [&] { return ++calls, 0.0f; }, PositionTrigger::DirMode::Y);
  stuck.Update();
  EXPECT_EQ(calls, 1) << "a zero step ends the frame's passages";
}

TEST(DisposableObject, HooksRunAtMostOnce) {
  struct Loader : DisposableObject {
    std::vector<std::string>* trace;
    explicit Loader(std::vector<std::string>* t) : trace(t) {}
    // Finalize is called in the derived destructor because the overrides are still reachable here.
    // By the time a base destructor runs, virtual calls no longer get to them.
    ~Loader() override { Finalize(); }
    void DisposeGC() override { trace->push_back("gc"); }
    void DisposeNGC() override { trace->push_back("ngc"); }
  };
  std::vector<std::string> trace;
  {
    Loader l(&trace);
    l.Dispose();
    l.Dispose();
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"gc", "ngc"}));
  trace.clear();
  {
    Loader dropped(&trace);
  }
  EXPECT_EQ(trace, std::vector<std::string>{"ngc"}) << "dropped undisposed: native resources only";
}

TEST(FollowTarget, FollowsWithAxisFactorsAndOffset) {
  Kivra::Engine engine;
  auto target = Kivra::Node::Create("target");
  auto follower = Kivra::Node::Create("follower");
  auto* f = follower->AddComponent<FollowTarget>();
  f->m_Axis = {1, 0, 1};
  f->m_Offset = {0, 2, 0};
  target->SetPosition({3, 7, -4});
  f->SetTarget(target.Get());
  // Each axis is multiplied by its factor and then shifted: x = 3 * 1 + 0, y = 7 * 0 + 2, z = -4 *
  // 1 + 0. The height of the target therefore has no effect.
  EXPECT_EQ(follower->position(), Kivra::Vec3(3, 2, -4)) << "placed at once";
  target->SetPosition({5, 9, 1});
  engine.Step(1.0 / 60);
  EXPECT_EQ(follower->position(), Kivra::Vec3(5, 2, 1));
  target->DestroyImmediate();
  engine.Step(1.0 / 60);
  EXPECT_EQ(follower->position(), Kivra::Vec3(5, 2, 1)) << "a dead target is no target";
}
