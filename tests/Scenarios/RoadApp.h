#pragma once
// The game as shipped, started headless for a scenario: its packed assets,
// tables and settings beside the game, the registered first scene, a seed and
// a set clock. Restarts keep the data folder, as a phone keeps an app's data.
#include <cstdlib>
#include <string>

#include "Host/Paths.h"
#include "support/ShippedGame.h"

namespace Scenarios {

// `locale` stands for the phone's: its country picks some experiments.
inline Kivra::Testing::TestAppOptions Shipped(uint64_t seed, const char* locale = "C.UTF-8") {
  Host::SetAppFolder(TERCET_APP_DIR);
  setenv("LC_ALL", locale, 1);
  return Kivra::Testing::Shipped({.seed = seed});
}

}  // namespace Scenarios
