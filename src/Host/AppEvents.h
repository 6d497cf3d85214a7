#pragma once
// The outside app-events service: it is started once, activated each time the
// app comes to the front, and receives events by name with an optional value
// to sum and parameters.
#include <memory>
#include <optional>
#include <string_view>

#include "Engine/Core/Delegate.h"
#include "Host/Analytics.h"
#include "Host/Service.h"

namespace Host {

class IAppEvents {
 public:
  virtual ~IAppEvents() = default;

  // Answers on a later frame once the service is started.
  virtual void Start(Kivra::Callback<> started) = 0;
  virtual bool started() const = 0;
  virtual void Activate() = 0;
  // Ignored, with a warning, before the service is started.
  virtual void LogEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                        const EventParams& params = {}) = 0;

  static std::shared_ptr<IAppEvents> MakePlatform();
};

inline IAppEvents& AppEvents() { return Service<IAppEvents>::Get(); }

}  // namespace Host
