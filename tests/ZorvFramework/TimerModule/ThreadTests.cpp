/*
 * Checks that actions posted from other threads wait for the engine's next step and run there, in
 * posting order for each thread. It also checks that a throwing action ends its batch, and that a
 * worker repeats a task until the task reports it is finished. The posting threads are joined
 * before the step, so the shared list is touched by one thread at a time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"

using namespace ZorvFramework;

TEST(ThreadMgr, ActionsFromThreadsRunNextFrameInOrderAndAThrowEndsTheBatch) {
  Kivra::Engine engine;
  ThreadMgr& mgr = *ThreadMgr::S();
  std::vector<int> ran;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) mgr.RunOnKivraThread([&ran, t, i] { ran.push_back(t * 10 + i); });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty());
  engine.Step(1.0 / 60);
  ASSERT_EQ(ran.size(), 15u);
  for (int t = 0; t < 3; ++t) {
    int last = -1;
    for (int v : ran)
      if (v / 10 == t) {
        EXPECT_GT(v, last);
        last = v;
      }
  }

  ran.clear();
  auto dead = Kivra::Make<Kivra::Object>();
  mgr.RunOnKivraThread(ThreadAction::Bound(dead.Get(), [&] { ran.push_back(99); }));
  dead->DestroyImmediate();
  mgr.RunOnKivraThread([&] { ran.push_back(1); });
  mgr.RunOnKivraThread([&] {
    // Posted while a batch is running, so it joins the next frame's batch and survives the throw
    // that drops 3.
    mgr.RunOnKivraThread([&] { ran.push_back(4); });
    throw std::runtime_error("action failed");
  });
  mgr.RunOnKivraThread([&] { ran.push_back(3); });
  Kivra::Log::SetEcho(false);
  engine.Step(1.0 / 60);
  Kivra::Log::SetEcho(true);
  EXPECT_EQ(ran, (std::vector<int>{1})) << "the dead target's action is skipped, the rest after a throw dropped";
  engine.Step(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

TEST(ThreadHandler, WorkerRunsTasksUntilTheyFinish) {
  struct Count : AbstractTask {
    std::atomic<int> runs{0};
    bool Execute() override { return ++runs >= 3; }
  };
  auto task = std::make_shared<Count>();
  {
    ThreadHandler worker("worker");
    worker.PostTask(task);
    // Waits at most 200 rounds of 2 ms, so a stuck worker fails the final check instead of looping
    // forever.
    for (int i = 0; i < 200 && task->runs < 3; ++i) {
      worker.PostAction([] {});
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.Stop();
  }
  EXPECT_EQ(task->runs, 3);
}
