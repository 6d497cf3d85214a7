#pragma once
// Paces the loop to a target frame rate on its own: vsync may be off, broken
// or faster than the target.
#include <chrono>
#include <functional>

namespace Kivra {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(int targetFps = 60) { SetTarget(targetFps); }

  // 0 or less: no pacing.
  void SetTarget(int fps);
  int target() const { return fps_; }

  // Waits until the next frame is due; answers the real seconds since the
  // previous call.
  double Wait();

  // Tests drive time themselves.
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  std::function<void(Clock::duration)> sleep;

 private:
  int fps_ = 60;
  Clock::duration period_{};
  Clock::time_point last_{};
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace Kivra
