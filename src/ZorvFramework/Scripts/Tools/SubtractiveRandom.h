#pragma once

#include <array>
#include <cstdint>

// The seedable generator behind the seeded shuffle. A stored level is only
// coloured the same on every device when this generator is reproduced to the
// bit, so every step below is fixed, wrap-around included.
class SubtractiveRandom {
 public:
  // Seeded from the engine's unseeded randomness: two in a row start apart.
  SubtractiveRandom();
  explicit SubtractiveRandom(int32_t seed);

  // A raw value in [0, 2147483646].
  int32_t Next();
  // An int in [0, maxValue); 0 when maxValue is 0. Throws on a negative bound.
  int32_t Next(int32_t maxValue);
  // A double in [0, 1).
  double Sample();

 private:
  int32_t InternalSample();

  std::array<int32_t, 56> SeedArray{};
  int32_t inext = 0;
  int32_t inextp = 0;
};
