#pragma once
// A tiny frame loop for the scheduler alone: a clock and a scheduler made
// current, stepped at 60 frames a second.
#include "Engine/Async/Task.h"

namespace Kivra::Testing {

struct SchedulerLoop {
  Clock clock;
  Scheduler scheduler;
  SchedulerLoop() {
    Clock::SetCurrent(&clock);
    Scheduler::SetCurrent(&scheduler);
  }
  ~SchedulerLoop() {
    scheduler.StopAll();
    Clock::SetCurrent(nullptr);
    Scheduler::SetCurrent(nullptr);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(1.0 / 60);
      scheduler.Update();
      scheduler.EndOfFrame();
    }
  }
};

}  // namespace Kivra::Testing
