#pragma once
// Diagnostics of the advertisement stack: every event goes to analytics only,
// with the unit's common parameters, and is never once-only.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"
#include "SdkAdapter/Ads/AdConfig.h"
#include "SdkAdapter/EventReports/BaseEventReportAdapter.h"

namespace SdkAdapter {

class BaseAd;
class BaseAdStrategy;

class VaskAdEvent {
 public:
  static constexpr const char* p_ad_load_start = "p_ad_load_start";
  static constexpr const char* p_ad_load_succeed = "p_ad_load_succeed";
  static constexpr const char* p_ad_load_failed = "p_ad_load_failed";
  static constexpr const char* p_ad_load_timeout = "p_ad_load_timeout";
  static constexpr const char* p_ad_show_prepare = "p_ad_show_prepare";
  static constexpr const char* p_ad_show = "p_ad_show";
  static constexpr const char* p_ad_close = "p_ad_close";
  static constexpr const char* p_ad_rewarded = "p_ad_rewarded";
  static constexpr const char* p_ad_check = "p_ad_check";

  static constexpr int AdStateUnknown = 0;
  static constexpr int AdStateReady = 1;
  static constexpr int AdStateLoading = 2;
  static constexpr int AdStateLoadTimeOut = 3;
  static constexpr int AdStateLoadFailed = 4;
  static constexpr int AdStateCantShow = 5;
  static constexpr int AdStateTimeOut = 6;  // loaded, but stale
  static constexpr int AdStateNotReady = 7;

  static void LogEvent(std::string_view evt, const BaseAd& ad, int retry, EventArgs args = {});
  static void LogEvent(std::string_view evt, const AdConfig& config, int retry, EventArgs args = {});
  static void AddCommonParams(EventArgs& args, const AdConfig& config, int retry);
  static std::string GetNetworkType();
  // "P_{0}" for a waterfall unit, "O_{0}" for a parallel one.
  static std::string GetAdIndex(const AdConfig& config);
  // The index and the last three characters of the unit id.
  static std::string GetSortAdId(const AdConfig& config);
  static std::string FormatAdState(const std::vector<Kivra::Own<BaseAd>>* ads);
  static void LogAdShowPrepare(BaseAdStrategy* strategy, AdType adType, std::string_view sceneName);
  static void LogAdCheck(AdType type, const std::vector<Kivra::Own<BaseAd>>& ads);
};

}  // namespace SdkAdapter
