#include "GameScripts/Utilities/GameSettings.h"

#include "ZorvFramework/Scripts/Framework/App/Settings.h"

namespace MainGame {

// One reader of the settings file, the framework's.
const std::string& GameSettings::Get(std::string_view name) { return ZorvFramework::Settings::Get(name); }

void GameSettings::UseFile(std::string path) { ZorvFramework::Settings::UseFile(std::move(path)); }

}  // namespace MainGame
