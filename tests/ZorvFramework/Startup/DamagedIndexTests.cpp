// The whole game on its shipped content with a downloaded asset index that was
// cut short: the start-up logs the file and goes on to the first screen, its
// names resolved through the shipped index.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Engine/App/App.h"
#include "Engine/Assets/Assets.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;

TEST(DamagedIndex, ATruncatedDownloadedIndexIsLoggedAndTheGameStarts) {
  const fs::path shipped = fs::path(TERCET_APP_DIR) / "assets/export_bundles/levels/asset_bindle_config.bin";
  std::ifstream in(shipped, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 64u) << shipped;

  TestAppOptions options = Kivra::Testing::Shipped();
  options.prefill = [&whole](const std::string& data) {
    const fs::path cut = fs::path(data) / "Res/export_bundles/levels/asset_bindle_config.bin";
    fs::create_directories(cut.parent_path());
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  };
  options.expectedErrors = {"binary graph: truncated", "Failed Deserialize AssetDataTable:"};
  TestApp app(options);
  // A new player's first screen is level 1, read from the shipped levels bundle.
  EXPECT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  EXPECT_TRUE(app.log().Saw("Failed Deserialize AssetDataTable:")) << "the cut file is named in the log";
}
