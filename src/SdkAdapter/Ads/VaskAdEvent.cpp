/*
 * Builds the parameters of the advertisement diagnostics and sends them to Firebase. Events about
 * one unit pass through AddCommonParams, while the prepare and check events describe a whole group
 * of units in one ad_state text. That text is put together from GetAdIndex, GetSortAdId and each
 * unit's state.
 */
#include "SdkAdapter/Ads/VaskAdEvent.h"

#include <fmt/format.h>

#include "Host/Reachability.h"
#include "SdkAdapter/Ads/BaseAd.h"
#include "SdkAdapter/Ads/VaskAdStrategy.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"

namespace SdkAdapter {

void VaskAdEvent::LogEvent(std::string_view evt, const BaseAd& ad, int retry, EventArgs args) {
  LogEvent(evt, ad.adConfig(), retry, std::move(args));
}

void VaskAdEvent::LogEvent(std::string_view evt, const AdConfig& config, int retry, EventArgs args) {
  // Added after the caller's own arguments, so a common parameter replaces a caller's entry of the
  // same name.
  AddCommonParams(args, config, retry);
  EventReportMgr::S().ReportEvent(evt, args, EventPlatform::Firebase);
}

void VaskAdEvent::AddCommonParams(EventArgs& args, const AdConfig& config, int retry) {
  args["net_state"] = Kivra::Value(GetNetworkType());
  args["ad_type"] = Kivra::Value(Kivra::EnumName(config.adType()));
  args["ad_id"] = Kivra::Value(config.adUnit);
  args["ad_index"] = Kivra::Value(GetAdIndex(config));
  args["ad_platform"] = Kivra::Value(Kivra::EnumName(config.platform()));
  args["retry"] = Kivra::Value(retry);
}

std::string VaskAdEvent::GetNetworkType() {
  switch (Host::NetworkReachability().Current()) {
    case Host::Reachability::None:
      return "NotReachable";
    case Host::Reachability::Mobile:
      return "Mobile";
    case Host::Reachability::WiFi:
      return "Wifi";
  }
  // Reached only by a value outside the three cases above.
  return "Unknown";
}

std::string VaskAdEvent::GetAdIndex(const AdConfig& config) {
  return fmt::format("{}_{}", config.strategy() == AdStrategy::Vask ? "P" : "O", config.priority);
}

// Shortens the unit id to keep state texts compact: a waterfall unit of priority 0 with id "12345"
// becomes "P_0_345". Ids of up to three characters are used whole, since size() - 3 would wrap
// around for shorter ones and make substr throw.
std::string VaskAdEvent::GetSortAdId(const AdConfig& config) {
  const std::string& id = config.adUnit;
  return GetAdIndex(config) + "_" + (id.size() <= 3 ? id : id.substr(id.size() - 3));
}

// Null and empty lists both give "NoAds". Otherwise each unit adds one entry with a trailing
// comma, such as "P_0_345_1," for a unit in state 1.
std::string VaskAdEvent::FormatAdState(const std::vector<Kivra::Own<BaseAd>>* ads) {
  if (!ads || ads->empty()) return "NoAds";
  std::string text;
  for (const auto& ad : *ads) text += fmt::format("{}_{},", GetSortAdId(ad->adConfig()), ad->GetAdState());
  return text;
}

// Accepts a null strategy and says so in ad_state, so a show request made without one is still
// reported.
void VaskAdEvent::LogAdShowPrepare(BaseAdStrategy* strategy, AdType adType, std::string_view sceneName) {
  EventArgs args;
  args["ad_type"] = Kivra::Value(Kivra::EnumName(adType));
  args["net_state"] = Kivra::Value(GetNetworkType());
  args["ad_platform"] = Kivra::Value("Admob");
  args["ad_state"] = Kivra::Value(strategy ? strategy->GetAdState(adType, sceneName) : std::string("strategy is null"));
  EventReportMgr::S().ReportEvent(p_ad_show_prepare, args, EventPlatform::Firebase);
}

void VaskAdEvent::LogAdCheck(AdType type, const std::vector<Kivra::Own<BaseAd>>& ads) {
  EventArgs args;
  args["ad_type"] = Kivra::Value(Kivra::EnumName(type));
  args["net_state"] = Kivra::Value(GetNetworkType());
  args["ad_platform"] = Kivra::Value("Admob");
  args["ad_state"] = Kivra::Value(FormatAdState(&ads));
  EventReportMgr::S().ReportEvent(p_ad_check, args, EventPlatform::Firebase);
}

}  // namespace SdkAdapter
