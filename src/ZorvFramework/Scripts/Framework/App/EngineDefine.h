#pragma once
// Constants of the application frame.
#include <string>
#include <string_view>

namespace ZorvFramework {

struct EngineDefine {
  static constexpr std::string_view BUZZ_STATE = "BuzzState";
};

struct ProjectPathConfig {
  static constexpr std::string_view appConfigPath = "Resources/Config/AppConfig";
  static constexpr std::string_view uiRootPath = "Resources/UI/UIRoot";
  static constexpr std::string_view assetsBundleRootFolder = "export_bundles/";
  static constexpr std::string_view assetsBundleConfigFile = "asset_bindle_config.bin";
  static constexpr std::string_view blackListBundleFolder = "blacklist/";
  // The shipped bundle folder: the streaming-assets path + "export_bundles/".
  static std::string assetsBundleExportPath();
};

}  // namespace ZorvFramework
