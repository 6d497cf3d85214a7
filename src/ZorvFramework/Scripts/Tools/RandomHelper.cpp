#include "ZorvFramework/Scripts/Tools/RandomHelper.h"

#include <cmath>

#include "Engine/Core/DateTime.h"
#include "Engine/Engine.h"

namespace ZorvFramework {

namespace {
int32_t g_seed = 0;
uint64_t g_generation = ~0ull;

int32_t Step(int32_t s) { return int32_t(uint32_t(s) * 214013u + 2531011u); }

// A draw as if the state were `newSeed`; the shared state is left as it was.
template <class T>
T Seeded(T min, T max, int32_t newSeed) {
  const int32_t saved = RandomHelper::seed();
  RandomHelper::seed() = newSeed;
  const T r = RandomHelper::Range(min, max);
  RandomHelper::seed() = saved;
  return r;
}
}  // namespace

int32_t& RandomHelper::seed() {
  // A restarted app starts again from its clock, as a new process would.
  Kivra::Engine* e = Kivra::Engine::TryGet();
  uint64_t gen = e ? e->generation() : 0;
  if (gen != g_generation) {
    g_generation = gen;
    g_seed = int32_t(uint32_t(uint64_t(Kivra::DateTime::Now().ticks())));
  }
  return g_seed;
}

int32_t RandomHelper::CalSeed(int32_t inputSeed) { return Step(inputSeed); }

int32_t RandomHelper::Range(int32_t min, int32_t max) {
  int32_t& s = seed();
  s = Step(s);
  const int32_t w = int32_t(uint32_t(max) - uint32_t(min));
  if (w <= 0) return min;
  const int32_t v = s ^ (s >> 15);  // the sign bits agree, so never negative
  return min + v % w;
}

int64_t RandomHelper::Range(int64_t min, int64_t max) {
  int32_t& s = seed();
  s = Step(s);
  const int64_t w = int64_t(uint64_t(max) - uint64_t(min));
  if (w <= 0) return min;
  const int64_t v = int64_t(s ^ (s >> 15));
  return min + v % w;
}

float RandomHelper::Range(float min, float max) {
  int32_t& s = seed();
  s = Step(s);
  if (!(max > min)) return min;  // NaN too
  const float h = float(uint32_t(s) >> 16);
  return (max - min) * (precisionFactor * h) + min;
}

int32_t RandomHelper::Range(int32_t min, int32_t max, int32_t newSeed) { return Seeded(min, max, newSeed); }

float RandomHelper::Range(float min, float max, int32_t newSeed) { return Seeded(min, max, newSeed); }

}  // namespace ZorvFramework
