#pragma once
// The one clock: frame time (scaled and real, fixed for the frame), the frame
// count and the local wall clock. The Engine advances it; tests set it.
#include <atomic>
#include <cstdint>
#include <functional>

namespace Kivra {

class Clock {
 public:
  // The clock of the running engine (a default one when none runs).
  static Clock& Current();
  static void SetCurrent(Clock* clock);

  float time() const { return float(time_); }              // scaled seconds since start
  float deltaTime() const { return delta_; }               // scaled, this frame
  float unscaledTime() const { return float(realTime_); }  // real seconds since start
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double timeExact() const { return time_; }
  double unscaledTimeExact() const { return realTime_; }
  // Read from the services' threads too (the journal stamps its lines).
  int64_t frameCount() const { return frame_.load(std::memory_order_relaxed); }
  float timeScale = 1.0f;
  // The longest step a frame may take, so a pause or a stall doesn't jump.
  float maxDelta = 1.0f / 3.0f;
  // Scaled seconds between fixed-step updates.
  float fixedDeltaTime = 0.02f;

  // Milliseconds since 1970 UTC, local offset in minutes; replaceable in tests.
  int64_t WallNowMs() const;
  int32_t LocalOffsetMinutes(int64_t utcMs) const;
  std::function<int64_t()> wallSource;           // empty: the system clock
  std::function<int32_t(int64_t)> offsetSource;  // empty: the system's zone

  // Starts a frame that lasted `realSeconds`.
  void Advance(double realSeconds);
  void Reset();

 private:
  double time_ = 0, realTime_ = 0;
  float delta_ = 0, unscaledDelta_ = 0;
  std::atomic<int64_t> frame_ = 0;
};

}  // namespace Kivra
