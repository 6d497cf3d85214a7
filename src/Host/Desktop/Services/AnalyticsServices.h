#pragma once
// The desktop's analytics, attribution and app-events services. Each records
// what it receives in the journal and answers on a later frame, where the real
// service would call back. A test scripts them: how many frames an answer
// takes, what it says, or that it never comes.
#include <memory>
#include <optional>
#include <string>

#include "Host/Analytics.h"
#include "Host/AppEvents.h"
#include "Host/Attribution.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/LaterFrames.h"

namespace Host::Desktop {

class DesktopAnalytics final : public IAnalytics {
 public:
  struct Script {
    int answerAfterFrames = 1;
    bool available = true;  // the start-up check passes
    bool answers = true;    // false: it never answers
  };
  explicit DesktopAnalytics(std::shared_ptr<Journal> journal);
  // The running engine's (what Host::Analytics answers).
  static DesktopAnalytics& Running();

  void Start(Kivra::Callback<bool> ready) override;
  bool ready() const override { return ready_; }
  void LogEvent(std::string_view name, const EventParams& params = {}) override;

  Script script;

 private:
  std::shared_ptr<Journal> journal_;
  LaterFrames later_;
  bool ready_ = false;
  bool warned_ = false;
};

class DesktopAttribution final : public IAttribution {
 public:
  struct Script {
    int answerAfterFrames = 1;
    bool answers = true;
    // Empty: one made for this data folder on the first run and kept.
    std::string deviceId;
    AttributionInfo attribution{.trackerToken = "organic",
                                .trackerName = "Organic",
                                .network = "Organic",
                                .campaign = "",
                                .adgroup = "",
                                .creative = "",
                                .clickLabel = "",
                                .costType = "",
                                .costAmount = std::nullopt,
                                .costCurrency = "",
                                .installReferrer = ""};
    // Given to the deferred-link handler a little after Start.
    std::optional<std::string> deferredDeeplink;
  };
  // `folder` keeps the device id across runs, as the service's own storage.
  DesktopAttribution(std::shared_ptr<Journal> journal, std::string folder);
  static DesktopAttribution& Running();

  void Start(AttributionConfig config) override;
  bool started() const override { return started_; }
  void TrackEvent(std::string_view token) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void RequestDeviceId(Kivra::Callback<std::string> answer) override;
  void RequestAttribution(Kivra::Callback<AttributionInfo> answer) override;

  // Sends a changed attribution to the handler on a later frame.
  void ChangeAttribution(AttributionInfo info);

  Script script;

 private:
  bool Check(const char* call);
  std::string DeviceId();
  std::shared_ptr<Journal> journal_;
  std::string folder_;
  LaterFrames later_;
  AttributionConfig config_;
  bool started_ = false;
  bool warned_ = false;
  std::string deviceId_;
};

class DesktopAppEvents final : public IAppEvents {
 public:
  struct Script {
    int answerAfterFrames = 1;
    bool answers = true;
  };
  explicit DesktopAppEvents(std::shared_ptr<Journal> journal);
  static DesktopAppEvents& Running();

  void Start(Kivra::Callback<> started) override;
  bool started() const override { return started_; }
  void Activate() override;
  void LogEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                const EventParams& params = {}) override;

  Script script;

 private:
  std::shared_ptr<Journal> journal_;
  LaterFrames later_;
  bool started_ = false;
  bool warned_ = false;
};

}  // namespace Host::Desktop
