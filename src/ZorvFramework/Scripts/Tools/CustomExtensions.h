#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

// Collection helpers of the framework. The seeded shuffle lays out a level's
// colours and the board's reshuffles, so its loop must stay exactly as it is.
namespace CustomExtensions {

namespace detail {
template <class List>
List& ShuffleWith(List& list, SubtractiveRandom& random) {
  auto n = static_cast<int32_t>(list.size());
  while (n > 1) {
    const int32_t k = random.Next(n);
    --n;
    using std::swap;
    swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
  }
  return list;
}
}  // namespace detail

// In place, from an unpredictable seed.
template <class List>
List& Shuffle(List& list) {
  SubtractiveRandom random;
  return detail::ShuffleWith(list, random);
}

// In place; a fresh generator each call, so one seed and one length always
// give one permutation.
template <class List>
List& Shuffle(List& list, int32_t seed) {
  SubtractiveRandom random(seed);
  return detail::ShuffleWith(list, random);
}

}  // namespace CustomExtensions
