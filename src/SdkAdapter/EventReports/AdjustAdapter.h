#pragma once
// Attribution through the outside attribution service: started with the app
// token (masked in every log line), it reports the device's id and each
// attribution to analytics, follows a deferred deep link, tracks events by
// token and forwards advertisement revenue.
#include <string>
#include <string_view>

#include "Engine/Scene/Node.h"
#include "Host/Attribution.h"
#include "SdkAdapter/EventReports/BaseEventReportAdapter.h"

namespace SdkAdapter {

class AdjustAdapter : public BaseEventReportAdapter {
 public:
  // The engine preference holding the service's id for this device.
  static constexpr const char* kAdjustIdKey = "AdjustID";

  void Init(EventPlatform plat, std::string_view appId) override;
  void ReportEvent(std::string_view eventName) override;
  void ReportEvent(std::string_view, std::string_view, std::string_view) override {}
  void ReportEvent(std::string_view, std::string_view, int32_t) override {}
  void ReportEvent(std::string_view, std::string_view, double) override {}
  void ReportEvent(std::string_view, std::string_view, int64_t) override {}
  void ReportEvent(std::string_view, const EventArgs&) override {}

  void TrackAdRevenue(const Host::AdRevenue& revenue);
  void SetAdjustID();
  // The stored id, or " " before the service first answered one.
  static std::string GetAdjustID();
  void UpdateData(std::string_view eventName, std::string_view data);
  void UpdateData(std::string_view eventName, float data);
  // Reports every field of an attribution, each under its name and `suffix`.
  void ReportAttribution(const Host::AttributionInfo& info, std::string_view suffix);
  void OnDeferredDeeplinkCallback(std::string_view url);

 private:
  void Update(std::string_view eventName, Kivra::Value data);
  Kivra::Own<Kivra::Node> m_AdjustGameObj;
};

}  // namespace SdkAdapter
