#pragma once
// Analytics through the outside analytics service. Until the service has
// passed its start-up check every report waits in memory, one queue per kind;
// then the queues are replayed a frame later, kind by kind, each in arrival
// order, and later reports go straight out.
#include <string>
#include <vector>

#include "SdkAdapter/EventReports/BaseEventReportAdapter.h"

namespace SdkAdapter {

class FirebaseEventAdapter : public BaseEventReportAdapter {
 public:
  // A run whose service never gets ready keeps at most this many reports.
  static constexpr size_t kMaxQueued = 5000;

  void Init(EventPlatform plat, std::string_view appId) override;
  void ReportEvent(std::string_view eventName) override;
  void ReportEvent(std::string_view eventName, std::string_view argName, std::string_view argValue) override;
  void ReportEvent(std::string_view eventName, std::string_view argName, int32_t argValue) override;
  void ReportEvent(std::string_view eventName, std::string_view argName, double argValue) override;
  void ReportEvent(std::string_view eventName, std::string_view argName, int64_t argValue) override;
  void ReportEvent(std::string_view eventName, const EventArgs& args) override;

  void DoCacheEvent();
  size_t queued() const;

 private:
  bool Queue();
  void Send(std::string_view eventName, std::string_view argName, const Kivra::Value& value);

  std::vector<std::string> m_LogEventCache;
  std::vector<CacheToReportEvent<std::string>> m_LogEventStringCache;
  std::vector<CacheToReportEvent<int32_t>> m_LogEventIntCache;
  std::vector<CacheToReportEvent<double>> m_LogEventDoubleCache;
  std::vector<CacheToReportEvent<int64_t>> m_LogEventLongCache;
  // Each its own copy of the caller's parameters.
  std::vector<CacheToReportEvent<Kivra::Value>> m_LogEventDicCache;
  // Kept from one parameter-map report to the next.
  EventArgs m_Params;
  std::string m_Line;
  bool m_InitRequested = false;
  bool m_WarnedFull = false;
};

}  // namespace SdkAdapter
