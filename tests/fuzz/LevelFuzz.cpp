// Level files: each input is read both as an encrypted level file, with the
// game's key, and as the plain JSON inside one. Either reads a record or
// answers none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Log.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "GameScripts/Utilities/LevelUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key = [] {
    Kivra::Log::SetEcho(false);
    MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
    return MainGame::Constants::LevelFileKey();
  }();
  if (auto info = LevelUtilities::DecryptLevelData(std::vector<uint8_t>(data, data + size), key))
    LevelUtilities::ToJson(*info);
  if (auto info = LevelUtilities::FromJson(std::string_view(reinterpret_cast<const char*>(data), size)))
    LevelUtilities::ToJson(*info);
  return 0;
}
