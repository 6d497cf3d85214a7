/*
 * Drives coroutines step by step through a scheduler loop and checks when they start, resume, fail
 * and stop. Tasks hand results, cancellation and exceptions to whoever awaits them; routines
 * belong to a host and end with it. A loop is created first in each test, because the coroutines
 * run up to their first wait as soon as they are called and then depend on it to resume.
 */
#include <gtest/gtest.h>

#include "Engine/Async/Task.h"
#include "Engine/Core/Log.h"
#include "support/SchedulerLoop.h"

using namespace Kivra;

namespace {
struct Host : Object, RoutineHost {
  bool active = true;
  int steps = 0;
  bool RoutinesMayRun() const override { return active; }
  void Deactivate() {
    active = false;
    StopRoutines();
  }
  Routine Count() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  Routine Fails() {
    co_await NextFrame();
    throw std::runtime_error("tile 7 is gone");
  }
  Routine AwaitsAFailure(bool* resumed) {
    co_await Fails();
    *resumed = true;
  }
  // The body never reads the token, yet a cancel is expected to end the wait inside it.
  Task<int> Answer(CancelToken ct) {
    co_await Seconds(0.1f);
    co_return 42;
  }
};

Task<> Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}
}  // namespace

TEST(Task, RunsAtOnceUpToFirstWaitAndReturnsValues) {
  Testing::SchedulerLoop loop;
  auto host = Make<Host>();
  int got = 0;
  // The host and the output go in as arguments because a coroutine copies its parameters into its
  // own frame, while captures would stay behind in the lambda object.
  auto outer = [](Host* h, int* out) -> Task<> { *out = co_await h->Answer(CancelToken::None()); };
  Task<> t = outer(host.Get(), &got);
  EXPECT_FALSE(t.IsDone());
  loop.Step(3);
  EXPECT_EQ(got, 0);
  // Three steps fall short of the 0.1 second wait in Answer; eight in all get past it.
  loop.Step(5);
  EXPECT_EQ(got, 42);
  EXPECT_TRUE(t.IsDone());
}

TEST(Task, CancellationAndExceptionsReachTheAwaiter) {
  Testing::SchedulerLoop loop;
  auto host = Make<Host>();
  CancelSource cs;
  bool canceled = false, caught = false;
  // The awaiter has no token of its own, so it outlives the cancelled task.
  auto waiter = [](Host* h, CancelSource* source, bool* c) -> Task<> {
    try {
      co_await h->Answer(source->Token());
    } catch (const TaskCanceled&) {
      *c = true;
    }
  };
  auto catcher = [](bool* c) -> Task<> {
    try {
      co_await Throws();
    } catch (const std::runtime_error&) {
      *c = true;
    }
  };
  waiter(host.Get(), &cs, &canceled);
  catcher(&caught);
  cs.Cancel();
  loop.Step(3);
  EXPECT_TRUE(canceled);
  EXPECT_TRUE(caught);
  EXPECT_EQ(loop.scheduler.WaitingCount(), 0u);
}

TEST(Routine, StopsWhenItsHostIsDeactivatedOrDestroyed) {
  Testing::SchedulerLoop loop;
  auto host = Make<Host>();
  host->Count();
  EXPECT_EQ(host->steps, 1);
  loop.Step(2);
  // One count came at the call itself and one from each of the two steps, so 3.
  EXPECT_EQ(host->steps, 3);
  host->Deactivate();
  loop.Step(2);
  EXPECT_EQ(host->steps, 3);
  EXPECT_EQ(loop.scheduler.WaitingCount(), 0u) << "freed at its next wait";

  Ref<Host> weak;
  {
    auto other = Make<Host>();
    weak = other;
    other->Count();
    other->Destroy();
  }
  loop.Step();
  EXPECT_FALSE(weak);
}

TEST(Routine, OneAwaitingARoutineThatThrewNeverResumes) {
  Testing::SchedulerLoop loop;
  std::vector<std::string> errors;
  // The error is expected, so it is kept off the terminal; the hook still receives it.
  Log::SetEcho(false);
  const int hook = Log::AddHook([&](LogLevel l, std::string_view m) {
    if (l != LogLevel::Info) errors.emplace_back(m);
  });
  auto host = Make<Host>();
  bool resumed = false;
  host->AwaitsAFailure(&resumed);
  host->Count();
  loop.Step(4);
  // The hook and the echo are put back before the ASSERT below, which returns on failure and would
  // leave a hook referring to dead locals.
  Log::RemoveHook(hook);
  Log::SetEcho(true);
  EXPECT_FALSE(resumed);
  ASSERT_EQ(errors.size(), 1u) << "one line, from where it was thrown";
  EXPECT_NE(errors[0].find("tile 7 is gone"), std::string::npos) << errors[0];
  // Count adds one at the call and one in each of the 4 steps, failure or not.
  EXPECT_EQ(host->steps, 5) << "the host's other routines go on";
  EXPECT_EQ(loop.scheduler.WaitingCount(), 1u) << "only the counter still waits";
}

TEST(Task, DeadRefEndsATaskQuietlyWhenItsObjectIsDead) {
  Testing::SchedulerLoop loop;
  int errors = 0;
  int hook = Log::AddHook([&](LogLevel l, std::string_view) { errors += l != LogLevel::Info; });
  struct Panel : Object {
    Ref<Object> widget;
    Task<> Close() {
      co_await Seconds(0.2f);
      // Using the dead widget throws, and that stays quiet here because the panel that owns the
      // task is dead as well.
      widget->InstanceId();
    }
  };
  auto panel = Make<Panel>();
  auto widget = Make<Host>();
  panel->widget = widget;
  panel->Close();
  panel->Destroy();
  widget->Destroy();
  panel.Reset();  // the task keeps the panel's memory
  // The steps must carry time past the 0.2 second wait, or the dead reference is never touched and
  // the test shows nothing.
  loop.Step(20);
  EXPECT_EQ(errors, 0);
  Log::RemoveHook(hook);
}
