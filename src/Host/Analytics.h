#pragma once
// The outside analytics service: events by name with typed parameters. It
// passes a start-up check before it may be used; until it answers, callers
// keep their events themselves.
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"
#include "Host/Service.h"

namespace Host {

// Parameters in the caller's order. Text, integers, doubles and bools keep
// their types; a null is a text parameter without a value.
using EventParams = Kivra::OrderedMap<std::string, Kivra::Value>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  // The start-up check; answers once, on a later frame, whether the service
  // can be used. A service that failed its check stays unusable for the run.
  virtual void Start(Kivra::Callback<bool> ready) = 0;
  virtual bool ready() const = 0;
  // Ignored, with a warning, before the service is ready.
  virtual void LogEvent(std::string_view name, const EventParams& params = {}) = 0;

  static std::shared_ptr<IAnalytics> MakePlatform();
};

inline IAnalytics& Analytics() { return Service<IAnalytics>::Get(); }

}  // namespace Host
