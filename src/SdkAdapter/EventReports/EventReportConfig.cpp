/*
 * Resolves the two indirect forms of a table entry: a service given by name or number, and an app
 * id that points to a setting.
 */
#include "SdkAdapter/EventReports/EventReportConfig.h"

#include <charconv>

#include "GameScripts/Utilities/GameSettings.h"

namespace SdkAdapter {

std::optional<EventPlatform> EventReportConfig::platform() const {
  if (auto p = Kivra::EnumParse<EventPlatform>(platformName)) return p;
  int32_t n = 0;
  const char* end = platformName.data() + platformName.size();
  auto [ptr, ec] = std::from_chars(platformName.data(), end, n);
  // The whole text must be a number from 0 to 3: "3" gives Adjust, while "3x", "-1" and "7" give
  // none.
  if (ec == std::errc() && ptr == end && !platformName.empty() && n >= 0 && n <= 3) return EventPlatform(n);
  return std::nullopt;
}

std::string EventReportConfig::ResolvedAppId() const {
  if (appId.starts_with("@")) return MainGame::GameSettings::Get(std::string_view(appId).substr(1));
  return appId;
}

}  // namespace SdkAdapter
