#include "Engine/Platform/FramePacer.h"

#include <thread>

namespace Kivra {

void FramePacer::SetTarget(int fps) {
  fps_ = fps;
  period_ = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                    : Clock::duration::zero();
}

double FramePacer::Wait() {
  auto t = now();
  if (!started_) {
    started_ = true;
    last_ = t;
    due_ = t + period_;
    return fps_ > 0 ? 1.0 / fps_ : 0.0;
  }
  if (period_ > Clock::duration::zero() && t < due_) {
    // Sleep short of the deadline, then yield: sleeps overshoot by a
    // millisecond or more.
    constexpr auto kSpin = std::chrono::microseconds(1500);
    auto left = due_ - t;
    if (left > kSpin) {
      if (sleep)
        sleep(left - kSpin);
      else
        std::this_thread::sleep_for(left - kSpin);
    }
    while ((t = now()) < due_) {
      if (sleep)
        sleep(due_ - t);
      else
        std::this_thread::yield();
    }
  }
  // A late frame starts the schedule afresh rather than rushing to catch up.
  due_ = (t - due_ > period_) ? t + period_ : due_ + period_;
  const double delta = std::chrono::duration<double>(t - last_).count();
  last_ = t;
  return delta;
}

}  // namespace Kivra
