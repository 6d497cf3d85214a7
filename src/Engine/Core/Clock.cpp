/*
 * Keeps frame time that moves only through Advance, and reads wall time and zone offset from
 * replaceable sources or the system.
 */
#include "Engine/Core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

namespace Kivra {

namespace {
std::atomic<Clock*> g_current = nullptr;
}

Clock& Clock::Current() {
  // Acquire pairs with SetCurrent's release, so a thread that sees the pointer sees the clock set
  // up before it.
  if (Clock* c = g_current.load(std::memory_order_acquire)) return *c;
  static Clock fallback;
  return fallback;
}

void Clock::SetCurrent(Clock* clock) { g_current.store(clock, std::memory_order_release); }

int64_t Clock::WallNowMs() const {
  if (wallSource) return wallSource();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t Clock::LocalOffsetMinutes(int64_t utcMs) const {
  if (offsetSource) return offsetSource(utcMs);
  std::time_t t = std::time_t(utcMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return int32_t(local.tm_gmtoff / 60);
}

void Clock::Advance(double realSeconds) {
  // A two-second stall counts as 1/3 s by default, and a negative step as 0. Real time takes the
  // clamped step too, so it can lag the wall clock.
  float step = float(std::clamp(realSeconds, 0.0, double(maxDelta)));
  unscaledDelta_ = step;
  delta_ = step * timeScale;
  realTime_ += step;
  time_ += delta_;
  frame_.fetch_add(1, std::memory_order_relaxed);
}

void Clock::Reset() {
  time_ = realTime_ = 0;
  delta_ = unscaledDelta_ = 0;
  frame_ = 0;
}

}  // namespace Kivra
