/*
 * Exercises singletons that are made on their first read, both plain objects and components that
 * live on a node. Plain ones belong to the current engine, so a second engine gets a new instance.
 * Component ones are placed on a node path, are made again after their node is destroyed, and are
 * no longer made once the engine is quitting. Each test therefore starts its own engine before it
 * reads a singleton. The last test covers the path helper by itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Tools/GameObjectHelper.h"

using namespace ZorvFramework;

namespace {
struct Plain : TSingleton<Plain> {
  int inits = 0;
  Plain* seenInside = nullptr;
  // Reads the singleton from inside its own init. The instance must already be reachable by then,
  // or this read would start a second one.
  void OnSingletonInit() override {
    ++inits;
    seenInside = &S();
  }
};

// Slow to make, so that threads meet while it is being made.
struct Slow : TSingleton<Slow> {
  static inline std::atomic<int> made = 0;
  Slow() {
    ++made;
    // The pause keeps the first thread inside the constructor while the others arrive, so a
    // missing lock would show as made above 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

class ToolA : public TMonoSingleton<ToolA> {
  KIVRA_COMPONENT(ToolA, TMonoSingleton<ToolA>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/ToolA";
  int inits = 0;
  ToolA* seenInside = nullptr;
  void OnSingletonInit() override {
    ++inits;
    seenInside = S();
  }
};
KIVRA_REGISTER_COMPONENT(ToolA)

class ToolB : public TMonoSingleton<ToolB> {
  KIVRA_COMPONENT(ToolB, TMonoSingleton<ToolB>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/ToolB";
};
KIVRA_REGISTER_COMPONENT(ToolB)

class Loose : public TMonoSingleton<Loose> {
  // Declares no kSingletonPath, so its node is named after the class, "Singleton of Loose".
  KIVRA_COMPONENT(Loose, TMonoSingleton<Loose>)
};
KIVRA_REGISTER_COMPONENT(Loose)
}  // namespace

TEST(Singleton, PlainIsMadeOnceAndSeenFromItsOwnInit) {
  Kivra::Engine engine;
  Plain& a = Plain::S();
  EXPECT_EQ(&a, &Plain::S());
  EXPECT_EQ(a.inits, 1);
  EXPECT_EQ(a.seenInside, &a);
  {
    Kivra::Engine second;  // a restarted app gets its own
    EXPECT_NE(&Plain::S(), &a);
  }
}

TEST(Singleton, ThreadsThatMeetAtTheFirstReadShareOneInstance) {
  Kivra::Engine engine;
  // Sized before the threads start, so each writes its own element and the vector does not
  // reallocate under them.
  std::vector<Slow*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Slow::S(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Slow::made, 1);
  for (Slow* s : seen) EXPECT_EQ(s, &Slow::S());
}

TEST(Singleton, ComponentsSharePathsAndAreRemadeAfterDestroy) {
  Kivra::Engine engine;
  ToolA* a = ToolA::S();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->seenInside, a) << "a read inside its own init gets that instance";
  ToolB* b = ToolB::S();
  EXPECT_EQ(a->node()->parent(), b->node()->parent()) << "one [Tools] node";
  EXPECT_EQ(a->node()->parent()->name(), "[Tools]");
  EXPECT_TRUE(a->node()->parent()->persistent());
  EXPECT_EQ(Loose::S()->node()->name(), "Singleton of Loose");

  a->node()->Destroy();
  // A frame is stepped after Destroy so that the removal is finished before S() is asked again.
  engine.Step(1.0 / 60);
  ToolA* again = ToolA::S();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inits, 1);

  engine.Quit();
  engine.Step(1.0 / 60);
  // Quitting stops new instances only, so ToolB, made earlier, is still returned until its node is
  // destroyed below.
  EXPECT_EQ(ToolB::S(), b) << "a live instance is still answered";
  b->node()->Destroy();
  engine.Step(1.0 / 60);
  EXPECT_EQ(ToolB::S(), nullptr) << "nothing is made while quitting";
}

TEST(GameObjectHelper, BuildsAndFindsPaths) {
  Kivra::Engine engine;
  EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "A/B", false, false), nullptr);
  Kivra::Node* b = GameObjectHelper::FindGameObject(nullptr, "A/B", true, true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PathFrom(), "A/B");
  EXPECT_TRUE(b->parent()->persistent());
  EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "A/B", false, false), b);
  // An empty path names no node, so the result is null even with both flags set.
  EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "", true, true), nullptr);
}
