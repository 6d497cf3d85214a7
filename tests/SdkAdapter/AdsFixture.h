#pragma once
// The real app, headless, over a tiny screen, with the packed assets, the
// player's store and the settings: enough for the advertisement and purchase
// code to run against the desktop's scripted services without the game's
// screens. The key-value store starts on the first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Engine/App/TinyScene.h"
#include "Engine/Assets/Assets.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/TestApp.h"

namespace AdsTest {

// ctest runs in the build folder, where the packer leaves app/assets.
inline const char* kPackedAssets = "app/assets";
inline bool HavePackedAssets() { return std::filesystem::exists(std::string(kPackedAssets) + "/resources.json"); }

struct Game {
  Kivra::Testing::TinyScene tiny;

  // `script` runs once the services exist and before anything loads.
  std::function<void(Kivra::App&)> Start(std::function<void()> script = {}) {
    return [this, script](Kivra::App&) {
      Kivra::Assets::Get().SetRoot(kPackedAssets);
      MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
      ZorvFramework::ResMgr::S()->Init();
      ZorvFramework::I18NMgr::S().Init();
      Tarvo::MMKV::MMKV::Init();
      if (script) script();
      tiny.Build();
    };
  }
};

inline Host::Desktop::DesktopAds& Ads() { return Host::Desktop::DesktopAds::Running(); }

}  // namespace AdsTest
