#pragma once
// The framework's own cheap random numbers (clip picks, decorative motion,
// random list picks): a linear congruential generator seeded from the clock.
// Seeded forms draw as if the state were the given seed and leave the shared
// state alone. Main thread only.
#include <cstdint>

namespace ZorvFramework {

class RandomHelper {
 public:
  // [min, max); min when max <= min. The state advances on every call.
  static int32_t Range(int32_t min, int32_t max);
  static int64_t Range(int64_t min, int64_t max);
  // [min, max], both ends reachable; min when max <= min or either is NaN.
  static float Range(float min, float max);
  static int32_t Range(int32_t min, int32_t max, int32_t newSeed);
  static float Range(float min, float max, int32_t newSeed);
  static int32_t CalSeed(int32_t inputSeed);

  // The nearest float to 1/65535.
  static constexpr float precisionFactor = 1.0f / 65535.0f;
  // The current state, seeded from the clock's ticks for each engine.
  static int32_t& seed();
};

}  // namespace ZorvFramework
