#pragma once
// The one source of unseeded randomness (shakes, particles, the game's draws).
// Tests seed it to make a run repeatable.
#include <cstdint>

namespace Kivra::Random {

uint32_t Next();
// In [0, 1).
float Value();
// In [min, max]; the bounds may come in either order.
float Range(float min, float max);
// In [min, max); min when the range is empty.
int Range(int min, int max);
void Seed(uint64_t seed);

}  // namespace Kivra::Random
