/*
 * Looks up an event's token in the game settings, under "adjustToken." followed by the event name.
 */
#include "SdkAdapter/EventReports/AdJustEvent.h"

#include "GameScripts/Utilities/GameSettings.h"

namespace SdkAdapter {

std::string AdJustEvent::Token(std::string_view name) {
  return MainGame::GameSettings::Get("adjustToken." + std::string(name));
}

}  // namespace SdkAdapter
