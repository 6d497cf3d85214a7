#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

#include "Engine/Core/Random.h"

#include <mutex>
#include <stdexcept>

namespace {

constexpr int32_t kMBig = 2147483647;
constexpr int32_t kMSeed = 161803398;

// Two's-complement arithmetic that wraps, as the seeding requires for seeds
// larger than MSEED in magnitude.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// Unseeded generators draw their seed from the engine's one source of
// unseeded randomness, so a test that seeds it repeats every shuffle. The
// lock lets other threads make generators too.
int32_t NextUnseededSeed() {
  static std::mutex lock;
  std::lock_guard guard(lock);
  return static_cast<int32_t>(static_cast<uint32_t>(Kivra::Random::Current().Next()));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom() : SubtractiveRandom(NextUnseededSeed()) {}

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  const int32_t subtraction = seed == INT32_MIN ? kMBig : (seed < 0 ? -seed : seed);
  int32_t mj = Sub(kMSeed, subtraction);
  SeedArray[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    const int ii = (21 * i) % 55;
    SeedArray[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, kMBig);
    mj = SeedArray[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      SeedArray[i] = Sub(SeedArray[i], SeedArray[1 + (i + 30) % 55]);
      if (SeedArray[i] < 0) SeedArray[i] = Add(SeedArray[i], kMBig);
    }
  }
  inext = 0;
  inextp = 21;
}

int32_t SubtractiveRandom::InternalSample() {
  if (++inext >= 56) inext = 1;
  if (++inextp >= 56) inextp = 1;
  int32_t r = Sub(SeedArray[inext], SeedArray[inextp]);
  if (r == kMBig) {
    r = kMBig - 1;
  } else if (r < 0) {
    r = Add(r, kMBig);
  }
  SeedArray[inext] = r;
  return r;
}

int32_t SubtractiveRandom::Next() { return InternalSample(); }

double SubtractiveRandom::Sample() {
  // The rounded reciprocal, not a division: that is what gives the exact bits.
  return static_cast<double>(InternalSample()) * 4.656612875245797e-10;
}

int32_t SubtractiveRandom::Next(int32_t maxValue) {
  if (maxValue < 0) throw std::invalid_argument("SubtractiveRandom::Next: maxValue is negative");
  return static_cast<int32_t>(Sample() * static_cast<double>(maxValue));
}
