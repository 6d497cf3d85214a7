#include "Engine/Core/Random.h"

#include <random>

namespace Kivra::Random {

namespace {
// splitmix64 seeds xoshiro128**: small, fast and good enough for play.
struct State {
  uint32_t s[4];
  State() {
    std::random_device rd;
    Reseed((uint64_t(rd()) << 32) ^ rd());
  }
  void Reseed(uint64_t seed) {
    for (auto& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = uint32_t(z ^ (z >> 31));
    }
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};
State& G() {
  static State state;
  return state;
}
}  // namespace

uint32_t Next() { return G().Next(); }
float Value() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
float Range(float min, float max) { return min + (max - min) * Value(); }
int Range(int min, int max) {
  if (max <= min) return min;
  return min + int(uint64_t(Next()) * uint64_t(uint32_t(max - min)) >> 32);
}
void Seed(uint64_t seed) { G().Reseed(seed); }

}  // namespace Kivra::Random
