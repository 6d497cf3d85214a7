/*
 * Reads both cipher keys from GameSettings on request, so neither stands in the code.
 */
#include "GameScripts/Constants.h"

#include "GameScripts/Utilities/GameSettings.h"

namespace MainGame {

const std::string& Constants::CryptoKey() { return GameSettings::Get("prefsKey"); }
const std::string& Constants::LevelFileKey() { return GameSettings::Get("levelFileKey"); }

}  // namespace MainGame
