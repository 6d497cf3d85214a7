#pragma once
// The build configuration "Config/AppConfig": application mode, log channels,
// debug tool mode and the UI-automation switch. Read once per engine, at the
// first S(), which also applies the log channels.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

enum class APP_MODE { DebugMode = 0, ReleaseMode = 1 };
KIVRA_ENUM_NAMES(APP_MODE, DebugMode, ReleaseMode)
enum class DebugTool_MODE { Off = 0, Open = 1 };
KIVRA_ENUM_NAMES(DebugTool_MODE, Off, Open)

struct AppConfig {
 public:
  APP_MODE appMode = APP_MODE::ReleaseMode;
  bool loadInEditor = true;
  Log::LogFlag logFlag = Log::LogFlag::None;
  DebugTool_MODE debugToolMode = DebugTool_MODE::Off;
  bool debugHttps = false;
  bool supportUIAutomation = false;
  int uiAutomationPort = 5001;
  KIVRA_FIELDS(AppConfig, appMode, loadInEditor, logFlag, debugToolMode, debugHttps, supportUIAutomation,
               uiAutomationPort)

  // The loaded configuration, or null when there is none (logged).
  static AppConfig* S();
  static AppConfig* LoadInstance();
  // Applies the configuration to the logger.
  void InitAppConfig();

  // Read as the engine's built-in resource "Config/AppConfig" (without an
  // engine, the JSON file under the app's assets/Resources). The resource
  // manager takes this over later. Tests may replace the reader; an empty one
  // restores the default.
  using Reader = std::function<std::optional<std::string>(std::string_view path)>;
  static void SetResourceReader(Reader reader);

 private:
  // The engine owns the loaded one; this caches it for the engine that loaded it.
  static inline AppConfig* m_Instance = nullptr;
  static inline uint64_t s_generation = 0;
};

}  // namespace ZorvFramework
