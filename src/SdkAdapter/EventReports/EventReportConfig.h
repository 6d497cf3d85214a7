#pragma once
// One entry of "Config/event_config": a service to report to. An `appId`
// starting with "@" names the setting that holds it, so account ids and
// tokens stay in the one settings file.
#include <optional>
#include <string>

#include "Engine/Core/Fields.h"
#include "SdkAdapter/EventReports/EventPlatform.h"

namespace SdkAdapter {

struct EventReportConfig {
  bool enable = false;
  std::string platformName;
  std::string appId;

  // The member named exactly, or the member of a decimal value; none otherwise.
  std::optional<EventPlatform> platform() const;
  // `appId` with a setting's name replaced by the setting.
  std::string ResolvedAppId() const;

  KIVRA_FIELDS(EventReportConfig, enable, platformName, appId)
};

}  // namespace SdkAdapter
