#pragma once
// The outside attribution service: where the player came from, conversion
// events by token and advertisement revenue. Answers and changes come on the
// main thread on later frames.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/Delegate.h"
#include "Host/Service.h"

namespace Host {

struct AttributionInfo {
  std::string trackerToken, trackerName, network, campaign, adgroup, creative, clickLabel, costType;
  std::optional<double> costAmount;  // only when the service knows one
  std::string costCurrency, installReferrer;
};

struct AttributionConfig {
  std::string appToken;  // a secret: logged masked
  bool sandbox = false;  // test traffic, kept apart from the real figures
  bool sendInBackground = false;
  std::string defaultTracker;
  // Called whenever the attribution changes, and with a deferred deep link
  // (a link the player followed before installing).
  std::function<void(const AttributionInfo&)> attributionChanged;
  std::function<void(std::string_view url)> deferredDeeplink;
};

struct AdRevenue {
  std::string source;  // the mediation that showed the advertisement
  double amount = 0;
  std::string currency;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;

  virtual void Start(AttributionConfig config) = 0;
  virtual bool started() const = 0;
  // Ignored, with a warning, before Start.
  virtual void TrackEvent(std::string_view token) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  // The service's id for this device, once it has one (empty before).
  virtual void RequestDeviceId(Kivra::Callback<std::string> answer) = 0;
  virtual void RequestAttribution(Kivra::Callback<AttributionInfo> answer) = 0;

  static std::shared_ptr<IAttribution> MakePlatform();
};

inline IAttribution& Attribution() { return Service<IAttribution>::Get(); }

}  // namespace Host
