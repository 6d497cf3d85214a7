#pragma once
// The advertisement code's log line and the names it reports under.
#include <string_view>

namespace SdkAdapter {

class AdsLog {
 public:
  // "[AdsMgr]:" and the text, on the normal channel.
  static void Log(std::string_view s);
  // On the error channel, with the same prefix.
  static void Error(std::string_view s);
};

namespace AdReportEvents {
constexpr const char* game_reward_ad_prepare = "game_reward_ad_prepare";
constexpr const char* game_reward_ad_show = "game_reward_ad_show";
constexpr const char* game_interstitial_ad_prepare = "game_interstitial_ad_prepare";
constexpr const char* game_interstitial_ad_show = "game_interstitial_ad_show";
constexpr const char* ad_impression_revenue = "ad_impression_revenue";
constexpr const char* ad_all_show_failed = "ad_all_show_failed";
constexpr const char* ad_reload_failed_max = "ad_reload_failed_max";
constexpr const char* ad_load_prepare = "ad_load_prepare";
constexpr const char* ad_load_success = "ad_load_success";
constexpr const char* ad_load_failed = "ad_load_failed";
constexpr const char* ad_show_failed = "ad_show_failed";
constexpr const char* InterstitialAd = "Interstitial";
constexpr const char* RewardedAd = "Reward";
constexpr const char* BannerAd = "Banner";
}  // namespace AdReportEvents

}  // namespace SdkAdapter
