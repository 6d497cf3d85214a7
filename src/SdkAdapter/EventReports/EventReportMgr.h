#pragma once
// The analytics router: one adapter per enabled service of the configuration
// table, made once by Init; each report goes to one service or to all. Before
// Init, and for a service without an adapter, reports are dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Async/Task.h"
#include "SdkAdapter/EventReports/BaseEventReportAdapter.h"
#include "SdkAdapter/EventReports/EventReportConfig.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace SdkAdapter {

class EventReportMgr : public ZorvFramework::TSingleton<EventReportMgr> {
 public:
  static constexpr const char* m_LogTag = "[EventLog]:";

  // Reads the table (a built-in text resource) and makes the adapters; ends
  // a frame later. A second call does nothing, also after a failed first.
  Kivra::Task<> Init(std::string configFile);
  // The same from the table's text (null when there is none), without the frame.
  // False when the table could not be read.
  bool InitFromText(const std::optional<std::string>& json);

  void ReportEvent(std::string_view eventName, const EventArgs& args, EventPlatform plat = EventPlatform::Firebase,
                   bool single = false);
  void ReportEvent(std::string_view eventName, EventPlatform plat = EventPlatform::Firebase, bool single = false);
  void ReportEvent(std::string_view eventName, std::string_view argName, int32_t argValue,
                   EventPlatform plat = EventPlatform::Firebase, bool single = false);
  void ReportEvent(std::string_view eventName, std::string_view argName, std::string_view argValue,
                   EventPlatform plat = EventPlatform::Firebase, bool single = false);
  void ReportEvent(std::string_view eventName, std::string_view argName, double argValue,
                   EventPlatform plat = EventPlatform::Firebase, bool single = false);

  // Null for All and for a service without an adapter.
  BaseEventReportAdapter* GetEventReportAdapter(EventPlatform plat) const;
  // Whether the event was reported to `plat` before, in this run or an
  // earlier one; marks it reported.
  bool CheckIsReported(std::string_view eventName, EventPlatform plat);
  static void Log(std::string_view str);

  const std::vector<EventReportConfig>& configs() const { return m_Configs; }

 private:
  void InitAdapters();
  void CreateFirebaseEvenReportAdapter(const EventReportConfig& config);
  void CreateFacebookEventReportAdapter(const EventReportConfig& config);
  void CreateAdjustEventReportAdapter(const EventReportConfig& config);
  template <class A>
  void Create(const EventReportConfig& config, EventPlatform plat);
  template <class F>
  void Route(std::string_view eventName, EventPlatform plat, bool single, F&& send);

  bool m_Inited = false;
  std::vector<std::pair<EventPlatform, Kivra::Own<BaseEventReportAdapter>>> m_Adapters;
  std::vector<EventReportConfig> m_Configs;
};

}  // namespace SdkAdapter
