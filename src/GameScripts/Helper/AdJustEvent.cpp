/*
 * Builds the settings key from an event name and returns its value.
 */
#include "GameScripts/Helper/AdJustEvent.h"

#include "GameScripts/Utilities/GameSettings.h"

namespace MainGame {

std::string AdJustEvent::Token(std::string_view name) { return GameSettings::Get("adjustToken." + std::string(name)); }

}  // namespace MainGame
