#pragma once
// The game as shipped, started headless for a scenario: its packed assets,
// tables and settings beside the game, the registered first scene, a seed and
// a set clock. Restarts keep the data folder, as a phone keeps an app's data.
#include <string>

#include "Engine/Assets/Assets.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "Host/Paths.h"
#include "support/TestApp.h"

namespace Scenarios {

inline Kivra::Testing::TestAppOptions Shipped(uint64_t seed) {
  Host::SetAppFolder(TERCET_APP_DIR);
  Kivra::Testing::TestAppOptions options;
  options.seed = seed;
  options.start = [](Kivra::App&) {
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    MainGame::ApplicationMgr::BuildFirstScene();
  };
  return options;
}

}  // namespace Scenarios
