#pragma once
// A player's device with the app's packed assets: level files and tile
// atlases load by name through the resource manager, as in the game.
// Restart() starts a new engine on the same saved data and assets.
#include <filesystem>
#include <optional>
#include <string>

#include "Engine/Assets/Assets.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/LevelUtilities.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "support/PlayerDevice.h"

#ifndef TERCET_APP_DIR
#error "level tests need TERCET_APP_DIR and TERCET_BAKE_DIR"
#endif

namespace TestSupport {

class LevelDevice {
 public:
  // The build's packed assets, or another packed folder.
  explicit LevelDevice(std::string assets = TERCET_APP_DIR "/assets", uint64_t seed = 1)
      : device(seed), assets(std::move(assets)) {
    Open();
  }

  static bool HavePackedAssets() {
    return std::filesystem::exists(TERCET_APP_DIR "/assets/export_bundles/levels/asset_bindle_config.bin");
  }

  void Restart() {
    device.Restart();
    Open();
  }
  void Step(int frames = 1) { device.Step(frames); }

  MainGame::LevelMgr& levels() { return *MainGame::LevelMgr::S(); }
  // What the start-up screen does first.
  void StartUp() {
    levels().Init();
    levels().LoadLevelData();
  }
  // Plays on from a stored level, as a fresh start there would.
  void StartAt(int level) {
    MainGame::SaveData::SetGameLevel(level);
    StartUp();
  }

  // A packed level file read straight from the level bake.
  static std::optional<LevelInfo> File(const std::string& name) {
    auto bytes = LevelUtilities::ReadFileBytes(std::filesystem::path(TERCET_BAKE_DIR) / "levels" / name);
    if (!bytes) return std::nullopt;
    return LevelUtilities::DecryptLevelData(*bytes, MainGame::Constants::LevelFileKey());
  }
  // The seeds and cells of a record, whatever its level numbers.
  static std::string Content(LevelInfo info) {
    info.level = info.real = 0;
    return LevelUtilities::ToJson(info);
  }

  PlayerDevice device;
  std::string assets;

 private:
  void Open() {
    Kivra::Assets::Get().SetRoot(assets);
    ZorvFramework::ResMgr::S()->Init();
  }
};

}  // namespace TestSupport
