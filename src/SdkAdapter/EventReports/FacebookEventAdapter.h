#pragma once
// App events through the outside app-events service: started and activated
// at once, activated again whenever the app comes back to the front; events
// go by name only.
#include "SdkAdapter/EventReports/BaseEventReportAdapter.h"

namespace SdkAdapter {

class FacebookEventAdapter : public BaseEventReportAdapter {
 public:
  void Init(EventPlatform plat, std::string_view appId) override;
  void ReportEvent(std::string_view eventName) override;
  void ReportEvent(std::string_view, std::string_view, std::string_view) override {}
  void ReportEvent(std::string_view, std::string_view, int32_t) override {}
  void ReportEvent(std::string_view, std::string_view, double) override {}
  void ReportEvent(std::string_view, std::string_view, int64_t) override {}
  void ReportEvent(std::string_view, const EventArgs&) override {}

  void ActiveFbApp();

 private:
  void OnAppPause(bool paused);
};

}  // namespace SdkAdapter
