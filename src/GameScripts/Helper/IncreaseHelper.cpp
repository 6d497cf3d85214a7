/*
 * Sends conversion events when advertisement revenue, advertisement counts and passed levels reach
 * set marks within the first days after install. One entry point judges counts and levels, the
 * other revenue, and both do nothing unless the stored new-user flag is set. They work together
 * through stored flags: some mark an event as sent, others record what was reached on the install
 * day so that later runs can still decide the day-7 events. Both end in the same follow-ups, since
 * either may be the one that finds the last condition met.
 */
#include "GameScripts/Helper/IncreaseHelper.h"

#include <fmt/format.h>

#include <array>

#include "GameScripts/Helper/AdJustEvent.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

namespace {
bool Flag(const char* key) { return CPlayerPrefs::GetBool(key, false, true); }

// Sets the flag, then sends the event, the first time only.
void Once(bool condition, const char* flag, const char* event) {
  if (!condition || Flag(flag)) return;
  // Stored before the send, so that a report which leads back here finds the flag set and does not
  // send the event twice.
  CPlayerPrefs::SetBool(flag, true, true);
  EventHelper::LogIncreaseEvent(event, AdJustEvent::Token(event));
}

// Debug mode counts revenue tenfold, so that the thresholds are reached sooner: 0.5 is judged as
// 5. Without a configuration the plain value is used.
double Revenue() {
  const double ltv = SdkAdapter::StrategyAdsMgr::S().ltv();
  const auto* config = ZorvFramework::AppConfig::S();
  return config && config->appMode == ZorvFramework::APP_MODE::DebugMode ? ltv * 10 : ltv;
}

// The day-7 follow-ups of players who were high-value on the install day.
void FollowUps() {
  Once(Flag("user_send_d0_top_30"), "user_send_d0_top_30_lv_40", AdJustEvent::AdLTV_OneDay_Top30Percent_D7_PASS_40);
  Once(Flag("user_send_d0_top_40"), "user_send_d0_top_40_lv_40", AdJustEvent::AdLTV_OneDay_Top40Percent_D7_PASS_40);
  Once(Flag("user_send_d0_top_50"), "user_send_d0_top_50_lv_40", AdJustEvent::AdLTV_OneDay_Top50Percent_D7_PASS_40);
}
}  // namespace

void IncreaseHelper::LogPassLevelAndAdEvent() {
  if (!Flag(NewIncreaseEventKey)) return;
  const auto& ads = SdkAdapter::StrategyAdsMgr::S();
  const int days = TimeUtilities::InstallDays();
  const int rewards = ads.RewardCount();
  const int inters = ads.InterCount();
  // The stored level counts as not yet passed: a stored level of 41 gives 40 passed, the least
  // that gets beyond the check for 40 below.
  const int passed = SaveData::GameLevel() - 1;
  ZorvFramework::Log::i(fmt::format(
      "[IncreaseHelper] Install Days = {0}, All Revenue =  {1}, Inter Ad Count = {2}, Reward Ad Count = {3}, "
      "Passed Level = {4}",
      days, Revenue(), inters, rewards, passed));
  // Kept as a flag because the install day cannot be tested afterwards; the pass-40 event below
  // reads it up to day 7.
  if (days <= 0 && LevelMgr::CurrentLevel() > 14) CPlayerPrefs::SetBool("user_day0_passed_15", true, true);
  Once(days <= 3 && rewards >= 5, "user_send_d3_reward_5", AdJustEvent::ThreeDay_Reward_5);
  Once(days <= 7 && rewards >= 10, "user_send_d7_reward_10", AdJustEvent::SevenDay_Reward_10);
  if (passed < 40 || days > 7) return;
  const int total = rewards + inters;
  // The marks are independent, so one call may send several: a total of 22 sends the events for 15
  // and 20, and a later call with 25 sends just the third.
  Once(total >= 15, "user_send_d7_40_ad_15", AdJustEvent::D7_Value_15_PASS_40);
  Once(total >= 20, "user_send_d7_40_ad_20", AdJustEvent::D7_Value_20_PASS_40);
  Once(total >= 25, "user_send_d7_40_ad_25", AdJustEvent::D7_Value_25_PASS_40);
  Once(Flag("user_day0_passed_15"), "user_send_d0_top_15_d7_40", AdJustEvent::D0_PASS15_D7_PASS_40);
  FollowUps();
}

void IncreaseHelper::LogNewAdLtvEvent() {
  if (!Flag(NewIncreaseEventKey)) return;
  const int days = TimeUtilities::InstallDays();
  // Days 0 to 3 count as the three-day window.
  if (days < 4) {
    struct Tier {
      int p;
      const char* flag;
      const char* event;
      const char* dayZeroFlag;
    };
    static constexpr std::array<Tier, 5> kTiers = {{
        {10, "user_send_d3_top_10", AdJustEvent::AdLTV_ThreeDay_Top10Percent, nullptr},
        {20, "user_send_d3_top_20", AdJustEvent::AdLTV_ThreeDay_Top20Percent, nullptr},
        {30, "user_send_d3_top_30", AdJustEvent::AdLTV_ThreeDay_Top30Percent, "user_send_d0_top_30"},
        {40, "user_send_d3_top_40", AdJustEvent::AdLTV_ThreeDay_Top40Percent, "user_send_d0_top_40"},
        {50, "user_send_d3_top_50", AdJustEvent::AdLTV_ThreeDay_Top50Percent, "user_send_d0_top_50"},
    }};
    const double value = Revenue();
    for (const Tier& t : kTiers) {
      if (Flag(t.flag)) continue;
      const double threshold = RemoteConfigMgr::S().GetUserRevenue(t.p);
      ZorvFramework::Log::i(fmt::format("[IncreaseHelper] Revenue {0} = {1}", t.p, threshold));
      // A missing threshold ends this call, follow-ups included.
      if (threshold <= 0) return;
      // Goes on to the next tier instead of stopping, as a lower threshold may still be met. With
      // thresholds 5, 3, 2, 1 and 0.5 for the tiers 10 to 50, a value of 2.5 sends the events of
      // 30, 40 and 50.
      if (value < threshold) continue;
      Once(true, t.flag, t.event);
      // Only a tier reached on the install day leaves the flag that `FollowUps` needs; reached on
      // day 2, it sends its three-day event and nothing later.
      if (t.dayZeroFlag && days <= 0) CPlayerPrefs::SetBool(t.dayZeroFlag, true, true);
    }
  }
  // Day 7 still counts. The follow-ups may already have gone out from the other entry point, in
  // which case their own flags stop them here.
  if (days > 7 || LevelMgr::CurrentLevel() < 40) return;
  FollowUps();
}

}  // namespace MainGame
