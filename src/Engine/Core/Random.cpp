/*
 * Produces 64-bit pseudo-random numbers from two words of state and maps them onto integer and
 * float ranges. Seed fills the state and Next advances it for the other draws.
 */
#include "Engine/Core/Random.h"

#include <random>

namespace Kivra {

namespace {
Random* g_current = nullptr;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

Random::Random() {
  std::random_device rd;
  Seed((uint64_t(rd()) << 32) ^ rd());
}

Random& Random::Current() {
  if (g_current) return *g_current;
  static Random fallback;
  return fallback;
}

void Random::SetCurrent(Random* random) { g_current = random; }

void Random::Seed(uint64_t seed) {
  // SplitMix advances the seed by reference, so the second call yields a different word.
  s_[0] = SplitMix(seed);
  s_[1] = SplitMix(seed);
}

uint64_t Random::Next() {
  // xorshift128+
  uint64_t a = s_[0];
  const uint64_t b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s_[1] + b;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(Next() % span));
}

// Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216,
// still below 1.
float Random::Value() { return float(Next() >> 40) / float(1ull << 24); }

float Random::Range(float min, float max) { return min + (max - min) * float(Next() >> 40) / float((1ull << 24) - 1); }

}  // namespace Kivra
