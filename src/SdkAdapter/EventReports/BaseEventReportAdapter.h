#pragma once
// The six report forms every analytics service adapter answers, and the
// record a report waits in until its service can take it.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"
#include "SdkAdapter/EventReports/EventPlatform.h"

namespace SdkAdapter {

// Parameters in the caller's order, each with its own type.
using EventArgs = Kivra::OrderedMap<std::string, Kivra::Value>;

class ILogEventFunc {
 public:
  virtual void ReportEvent(std::string_view eventName) = 0;
  virtual void ReportEvent(std::string_view eventName, std::string_view argName, std::string_view argValue) = 0;
  virtual void ReportEvent(std::string_view eventName, std::string_view argName, int32_t argValue) = 0;
  virtual void ReportEvent(std::string_view eventName, std::string_view argName, double argValue) = 0;
  virtual void ReportEvent(std::string_view eventName, std::string_view argName, int64_t argValue) = 0;
  virtual void ReportEvent(std::string_view eventName, const EventArgs& args) = 0;

 protected:
  ~ILogEventFunc() = default;
};

class BaseEventReportAdapter : public Kivra::Object, public ILogEventFunc {
 public:
  virtual void Init(EventPlatform plat, std::string_view appId) = 0;
  bool inited = false;
  EventPlatform platform = EventPlatform::All;

 protected:
  std::string PlatformName() const { return std::string(Kivra::EnumName(platform)); }
};

template <class T>
struct CacheToReportEvent {
  std::string eventName;
  Kivra::OrderedMap<std::string, T> args;
};

}  // namespace SdkAdapter
