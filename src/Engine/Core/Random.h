#pragma once
// The one source of unseeded randomness. The Engine owns one, seeded from the
// system; tests seed it for a repeatable run.
#include <cstdint>

namespace Kivra {

class Random {
 public:
  Random();
  static Random& Current();
  static void SetCurrent(Random* random);

  void Seed(uint64_t seed);
  // An integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  // A float in [0, 1).
  float Value();
  uint64_t Next();

 private:
  uint64_t s_[2];
};

}  // namespace Kivra
