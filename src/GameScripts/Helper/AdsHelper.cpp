/*
 * Decides when advertisements may show, asks StrategyAdsMgr to show them, and turns its events
 * into analytics and answers for the requester. Init must run first, as it starts the manager and
 * hooks up the handlers. A request records its type and time, then OnAdShow, OnAdClose or
 * OnAdShowFailed finish the work from that shared state. OnRewardReplace is the key piece: while
 * it is set, the current interstitial stands in for a rewarded advertisement and its close pays
 * the reward. Experiment groups choose the configuration, the gaps and the placements.
 */
#include "GameScripts/Helper/AdsHelper.h"

#include <fmt/format.h>

#include <array>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdJustEvent.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/IncreaseHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "Host/AppEvents.h"
#include "Host/Preferences.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using SdkAdapter::AdType;
using SdkAdapter::BaseAd;
using SdkAdapter::StrategyAdsMgr;

namespace {
int Group(std::string_view test) { return ABTestMgr::S().GetABTestGroup(test); }
// Group 1 and anything below it count as outside the test; the variants start at 2.
bool InGroup(std::string_view test) { return Group(test) > 1; }
const char* NetState() { return GameUtilities::NetAvailable() ? "yes" : "no"; }
bool IsReward(const BaseAd* ad) { return ad && ad->adConfig().adType() == AdType::Reward; }
// Needs a non-null ad. The callers check before they get here, OnAdClick by way of IsReward.
std::string PlatformName(const BaseAd* ad) { return std::string(Kivra::EnumName(ad->adConfig().platform())); }
}  // namespace

// Has to happen before Init, which hands _removeAds to the manager.
void AdsHelper::OnSingletonInit() { _removeAds = SaveData::RemoveAds(); }

int32_t AdsHelper::RewardCount() const { return SaveData::RewardedAdNumber(); }

// ---- start-up ------------------------------------------------------------------------------------

void AdsHelper::Init() {
  // A second call returns at once, so the pause listener and the manager's handlers are added only
  // once.
  if (std::exchange(_inited, true)) return;
  // A kill between a won level's interstitial and its close would otherwise
  // open the passed screen at the next run's first advertisement.
  CPlayerPrefs::SetBool(NeedShowRemoveAdsKey, false, true);
  if (auto* behaviour = ZorvFramework::KivraBehaviour::S())
    behaviour->AddAppPauseListener({this, &AdsHelper::OnApplicationPause});
  InitStrategyAdsMgr();
}

// Two choices make up the set-up: the configuration file and the test strategy. The file depends
// on TEST_Vask_Widen and on whether the install is late, which takes both more than 4 install days
// and group 2 of TestVaskDay5. With 6 days, that group and no widening, the file is ad_configs_4;
// at 4 days it is ad_configs_2.
void AdsHelper::InitStrategyAdsMgr() {
  const bool late = TimeUtilities::InstallDays() > 4 && Group(ABTestMgr::TestVaskDay5) == 2;
  std::string file;
  if (InGroup(ABTestMgr::TEST_Vask_Widen))
    file = late ? "Config/ad_configs_5" : "Config/ad_configs_3";
  else
    file = late ? "Config/ad_configs_4" : "Config/ad_configs_2";

  SdkAdapter::AdTestStrategy test;
  switch (Group(ABTestMgr::TEST_VaskABC_V2)) {
    case 1:
      test = SdkAdapter::AdTestStrategy::TestLevel30;
      break;
    case 2:
      test = SdkAdapter::AdTestStrategy::Normal;
      break;
    case 3:
      test = SdkAdapter::AdTestStrategy::TestLevel50;
      break;
    case 4:
      test = SdkAdapter::AdTestStrategy::TestLevel15;
      break;
    case 5:
      test = SdkAdapter::AdTestStrategy::TestLevel20;
      break;
    default:
      // Reached only when TEST_VaskABC_V2 gives no group from 1 to 5; only then does the second
      // test count.
      test = Group(ABTestMgr::TEST_Vask_Inter_ABC_BRMX) == 1 ? SdkAdapter::AdTestStrategy::Normal
                                                             : SdkAdapter::AdTestStrategy::Group2;
  }
  const SdkAdapter::AdStrategyInfo info(SdkAdapter::AdStrategy::Vask, test, SdkAdapter::AdLoadStrategy::Slow);
  StrategyAdsMgr& mgr = StrategyAdsMgr::S();
  mgr.Init(file, _removeAds, LevelMgr::CurrentLevel(), info);
  mgr.onAdShow.Add(this, &AdsHelper::OnAdShow);
  mgr.onAdClose.Add(this, &AdsHelper::OnAdClose);
  mgr.onAdClick.Add(this, &AdsHelper::OnAdClick);
  mgr.onAdShowFailed.Add(this, &AdsHelper::OnAdShowFailed);
  mgr.onAdRevenue.Add(this, &AdsHelper::OnStrategyAdsMgrRevenueEvent);
  mgr.onAdLoaded.Add(this, &AdsHelper::OnAdLoadedRelay);
}

void AdsHelper::OnAdLoadedRelay(BaseAd* ad) {
  // A null ad is passed on as type All, so listeners hear of the load without a particular kind.
  OnAdLoaded.InvokeSafe("ad loaded", ad ? int32_t(ad->adConfig().adType()) : int32_t(AdType::All));
}

void AdsHelper::UpdateLevel(int32_t level) { StrategyAdsMgr::S().UpdateLevel(level); }

// Three places have to agree: the member stops interstitials here at once, the saved flag restores
// it at the next start, and the manager is told for its own part. Rewarded requests don't test
// _removeAds in this class.
void AdsHelper::DoRemoveAds() {
  _removeAds = true;
  SaveData::SetRemoveAds(true);
  StrategyAdsMgr::S().RemoveAds();
}

// ---- readiness and the cap -----------------------------------------------------------------------

bool AdsHelper::IsInterstitialReady(std::string_view adName) {
  return StrategyAdsMgr::S().IsAdReady(AdType::Interstitial, InterstitialAd, adName);
}

bool AdsHelper::IsRewardReady(std::string_view adName) {
  return StrategyAdsMgr::S().IsAdReady(AdType::Reward, RewardAd, adName);
}

std::string AdsHelper::GetInterstitialAdName(std::string_view adName) {
  auto ads = StrategyAdsMgr::S().GetAds(AdType::Interstitial, InterstitialAd, adName);
  // An empty name means that no interstitial matched.
  return ads.empty() ? std::string() : ads.front()->adConfig().adUnit;
}

// The least gap between interstitials, in milliseconds. Groups 2 and 3 shorten it by level, group
// 4 by install days: level 150 in group 2 gives 90000, or 90 seconds, while the same level in
// group 3 gives 60000. Any other group keeps 120 seconds.
float AdsHelper::GetTEST_Time() {
  const int level = LevelMgr::CurrentLevel();
  switch (Group(ABTestMgr::TEST_Coreusers_Inter)) {
    case 2:
      return level >= 200 ? 60000.0f : level >= 100 ? 90000.0f : 120000.0f;
    case 3:
      return level >= 100 ? 60000.0f : level >= 50 ? 90000.0f : 120000.0f;
    case 4: {
      const int days = TimeUtilities::InstallDays();
      return days > 7 ? 60000.0f : days > 2 ? 90000.0f : 120000.0f;
    }
    default:
      return 120000.0f;
  }
}

// More than a query: it also updates GapTime and, for the country test, the level limit, which
// then stays changed for later calls.
bool AdsHelper::CheckInterstitialAdsCap() {
  const int country = Group(ABTestMgr::TEST_Inter_Advance_Country);
  if (country > 1) _showInterstitialAdLevelID = 4;
  // The limit itself is still refused: with 4, level 5 is the first that can pass.
  if (LevelMgr::CurrentLevel() <= _showInterstitialAdLevelID) return false;
  GapTime = GetTEST_Time();
  // Country groups 2 and 3 override whatever GetTEST_Time gave, so this has to come after it.
  if (country == 2) GapTime = 90000.0f;
  if (country == 3) GapTime = 60000.0f;
  // _lastTime is the moment of the last accepted interstitial. With a gap of 90000, a request
  // after 80 seconds is refused and one after 95 seconds goes on; an exact match passes too.
  if (GapTime > float(TimeUtilities::CurrentTimeMillis() - _lastTime)) return false;
  BackRewardActivity_Handle* backReward = BackRewardActivity_Handle::S();
  // A non-zero pass count in the back-reward activity holds interstitials back even when level and
  // gap allow them.
  return !(backReward && backReward->GetPassCount());
}

// ---- showing -------------------------------------------------------------------------------------

bool AdsHelper::ShowInterstitial(std::string_view path, std::string_view adName, bool SkipCheck, Answer _action,
                                 bool SkipCheckNoEvent) {
  OnRewardReplace = std::move(_action);
  // SkipCheck bypasses level and gap, but not the removal of advertisements. A refusal drops the
  // answer, so that a later close can't pay for this request; the false return is all the caller
  // gets.
  if (_removeAds || (!SkipCheck && !CheckInterstitialAdsCap())) {
    OnRewardReplace = nullptr;
    return false;
  }
  _interstitialType = std::string(path);
  // With SkipCheck the prepare event is left out unless SkipCheckNoEvent is also true: the
  // hot-start request passes true and false and logs nothing here, the level 5 request passes true
  // twice and logs.
  if (!SkipCheck || SkipCheckNoEvent) {
    EventParamMap args;
    args["type"] = Kivra::Value(path);
    args["state"] = Kivra::Value(NetState());
    EventHelper::LogEvent("game_interstitial_ad_prepare", std::move(args));
  }
  // The stored key limits this event to once for as long as the preferences last.
  if (!Host::Preferences().HasKey("First_Inter_Prepare_Net_Stete")) {
    EventHelper::LogEvent("First_Inter_Prepare_Net", "type", Kivra::Value(GameUtilities::GetNetworkType()));
    Host::Preferences().SetString("First_Inter_Prepare_Net_Stete", "true");
    Host::Preferences().Save();
  }
  // OnApplicationPause measures from here to leave out returns that follow closely on an
  // advertisement.
  AdsShowTime = Kivra::DateTime::Now();
  ShowInterstitialAd = StrategyAdsMgr::S().ShowInter(InterstitialAd, adName);
  if (!ShowInterstitialAd) {
    // Nothing showed, so nothing will close: the stand-in's caller answers for itself.
    OnRewardReplace = nullptr;
    return false;
  }
  // Only an accepted show restarts the gap; a failed request leaves the next one free to try.
  _lastTime = TimeUtilities::CurrentTimeMillis();
  return true;
}

// Prefers a rewarded advertisement, but may show an interstitial in its place and hand it the same
// callback. The return value tells whether a show was accepted; the reward itself is reported
// through the callback. Each path returns right after moving the callback, so it is moved only
// once.
bool AdsHelper::ShowRewardADS_Check_Replace(int32_t rewardType, bool retry, Answer callback) {
  EventHelper::LogEvent("game_reward_ad_all_prepare");
  const bool variant =
      Group(ABTestMgr::TEST_Reward_Price_Show_V1) == 2 || Group(ABTestMgr::TEST_Commercialization_V1) == 2;
  if (variant) {
    // The order of the names decides here. The first name with anything ready wins, and a reward
    // is preferred only within that name: if the first name has just an interstitial and the
    // second a reward, the interstitial is shown.
    for (const std::string& name : _adNames) {
      const bool reward = IsRewardReady(name);
      if (!reward && !IsInterstitialReady(name)) continue;
      if (reward) return ShowReward(rewardType, {}, retry, std::move(callback));
      // ShowInterstitial doesn't touch _rewardType, so it has to be set here for the events that
      // name the reward.
      _rewardType = rewardType;
      EventParamMap args;
      args["adUnit"] = Kivra::Value(GetInterstitialAdName(name));
      args["from"] = Kivra::Value(GetRewardType());
      EventHelper::LogEvent("game_inter_replace_prepare", std::move(args));
      return ShowInterstitial("RewAlternative", {}, true, std::move(callback), false);
    }
  } else if (!IsRewardReady()) {
    for (const std::string& name : _adNames) {
      if (!IsInterstitialReady(name)) continue;
      _rewardType = rewardType;
      EventHelper::LogEvent("game_inter_replace_prepare", "adUnit", Kivra::Value(GetInterstitialAdName(name)));
      return ShowInterstitial("RewAlternative", {}, true, std::move(callback), false);
    }
  }
  // Also reached when nothing is ready under any name; ShowReward then lets the manager answer.
  return ShowReward(rewardType, {}, retry, std::move(callback));
}

bool AdsHelper::ShowReward(int32_t rewardType, std::string_view adName, bool retry, Answer callback) {
  _rewardType = rewardType;
  // Cleared for each request, since LogRewardCloseLater reads it to tell a granted reward from a
  // closed one.
  _isRewardedAd = false;
  // A retry belongs to a request already logged, so it isn't logged as a new one.
  if (!retry) {
    EventParamMap args;
    args["type"] = Kivra::Value(GetRewardType());
    args["state"] = Kivra::Value(NetState());
    EventHelper::LogEvent("game_reward_ad_prepare", std::move(args));
  }
  AdsShowTime = Kivra::DateTime::Now();
  // The grant is counted before the caller hears of it, and the caller hears
  // even when its panel has closed meanwhile.
  auto outcome = Kivra::Callback<BaseAd*, bool>::Bind(
      this, [this, callback = std::move(callback)](BaseAd* ad, bool granted) mutable {
        if (granted) OnRewardedAd(ad);
        callback(granted, AdsType::Reward);
      });
  return StrategyAdsMgr::S().ShowReward(RewardAd, adName, std::move(outcome), false);
}

void AdsHelper::OnRewardedAd(BaseAd* ad) {
  // Set even for a null ad, so that the close isn't logged as unrewarded; the event and the saved
  // count need a real ad.
  _isRewardedAd = true;
  if (!ad) return;
  EventParamMap args;
  args["adNetwork"] = Kivra::Value(PlatformName(ad));
  args["adUnit"] = Kivra::Value(ad->adConfig().adUnit);
  args["type"] = Kivra::Value(GetRewardType());
  EventHelper::LogEvent("game_reward_ad_show_success", std::move(args));
  SaveData::SetRewardedAdNumber(SaveData::RewardedAdNumber() + 1);
  if (GetRewardType() == "ExtraSlot") UserData::S()->Event_Cards_Handle("Ads_Extra_Slot_Rv_Show_Suc");
}

// Types count from 1, so the order of the array is part of the contract: 1 gives "undo", 11
// "slot", 13 "ExtraSlot". Type 12 and numbers out of range both give "None".
std::string AdsHelper::GetRewardType(int32_t type) {
  static constexpr std::array<const char*, 13> kNames = {
      "undo",        "solve",     "shuffle",   "return", "endgift", "free_revive", "WinReward",
      "DailyReward", "DailyRush", "KeyReward", "slot",   "None",    "ExtraSlot"};
  return type >= 1 && type <= 13 ? kNames[size_t(type - 1)] : "None";
}

std::string AdsHelper::GetInterstitialType() const {
  // The text "null" is a marker, not a type to report: OnAdShow tests for it and then leaves out
  // both the type and the ordinary show event.
  if (_interstitialType == "RewAlternative" || _interstitialType == "HotStartAd") return "null";
  return _interstitialType;
}

// ---- the manager's events ------------------------------------------------------------------------

void AdsHelper::OnAdShow(BaseAd* ad) {
  if (!ad) return;
  EventParamMap args;
  args["adNetwork"] = Kivra::Value(PlatformName(ad));
  args["adUnit"] = Kivra::Value(ad->adConfig().adUnit);
  if (IsReward(ad)) {
    args["type"] = Kivra::Value(GetRewardType());
    EventHelper::LogEvent("game_reward_ad_show", std::move(args));
    if (GetRewardType() == "ExtraSlot") UserData::S()->Event_Cards_Handle("Ads_Extra_Slot_Rv_Show");
  } else {
    const std::string type = GetInterstitialType();
    if (type != "null") args["type"] = Kivra::Value(type);
    if (!OnRewardReplace) {
      if (type != "null") EventHelper::LogEvent("game_interstitial_ad_show", args);
      const std::string today = Kivra::DateTime::Now().ToString("yyyyMMdd");
      // The stored day differs from today only at the first such show of a calendar day, so the
      // daily event goes out once per day.
      if (CPlayerPrefs::GetString("KEY_APP_Ads_OPENTime", "null", true).value_or("null") != today) {
        EventParamMap common;
        EventHelper::AddCommonArgs(common);
        SdkAdapter::EventReportMgr::S().ReportEvent("User_Everyday_Inter_Show", common,
                                                    SdkAdapter::EventPlatform::Firebase);
        EventHelper::LogFacebookEvent("User_Everyday_Inter_Show");
        CPlayerPrefs::SetString("KEY_APP_Ads_OPENTime", today, true);
      }
    }
    if (_interstitialType == "HotStartAd")
      EventHelper::LogEvent("game_hot_return_show", "adUnit", Kivra::Value(ad->adConfig().adUnit));
  }
  // Both kinds count here, rewarded and interstitial.
  LogShowAdCount();
  ResertHotTime();
}

void AdsHelper::OpenWaitingRemoveAdsOffer() {
  if (!CPlayerPrefs::GetBool(NeedShowRemoveAdsKey, false, true)) return;
  // Cleared before the panel opens, so one waiting offer opens one panel even if another close
  // follows.
  CPlayerPrefs::SetBool(NeedShowRemoveAdsKey, false, true);
  if (auto* ui = ZorvFramework::UIMgr::S()) ui->OpenPanel<RemoveAdsPanel>(ZorvFramework::UIArgs{true});
}

void AdsHelper::OnAdClose(BaseAd* ad) {
  // Comes before the null test, so a waiting offer opens even when the close brings no ad.
  OpenWaitingRemoveAdsOffer();
  if (!ad) return;
  if (!IsReward(ad)) {
    if (OnRewardReplace) {
      EventParamMap args;
      args["adUnit"] = Kivra::Value(ad->adConfig().adUnit);
      args["from"] = Kivra::Value(GetRewardType());
      EventHelper::LogEvent("game_inter_replace_show", std::move(args));
      // Moved out and cleared before the call: the answer may start another interstitial that sets
      // OnRewardReplace anew, and clearing it afterwards would lose that new answer.
      Answer answer = std::move(OnRewardReplace);
      OnRewardReplace = nullptr;
      answer(true, AdsType::Interstitial);
    }
  } else {
    LogRewardCloseLater(ad);
  }
  ResertHotTime();
}

Kivra::Task<> AdsHelper::LogRewardCloseLater(Kivra::Ref<BaseAd> ad) {
  co_await Kivra::Seconds(0.1f);
  if (_isRewardedAd || !ad) co_return;
  EventParamMap args;
  args["adNetwork"] = Kivra::Value(PlatformName(ad.Get()));
  args["adUnit"] = Kivra::Value(ad->adConfig().adUnit);
  args["type"] = Kivra::Value(GetRewardType());
  EventHelper::LogEvent("game_reward_ad_show_close", std::move(args));
}

void AdsHelper::OnAdShowFailed(BaseAd* ad) {
  // Accepted, then failed: nothing will close, so the requester hears here
  // (a rewarded one through the manager's answer) and a waiting offer opens.
  if (ad && !IsReward(ad) && OnRewardReplace) {
    Answer answer = std::move(OnRewardReplace);
    OnRewardReplace = nullptr;
    answer(false, AdsType::Interstitial);
  }
  OpenWaitingRemoveAdsOffer();
}

void AdsHelper::OnAdClick(BaseAd* ad) {
  // Also ends the call for a null ad, which IsReward reports as no reward.
  if (!IsReward(ad)) return;
  EventParamMap args;
  args["adNetwork"] = Kivra::Value(PlatformName(ad));
  args["adUnit"] = Kivra::Value(ad->adConfig().adUnit);
  args["type"] = Kivra::Value(GetRewardType());
  EventHelper::LogEvent("game_reward_ad_click", std::move(args));
}

void AdsHelper::OnStrategyAdsMgrRevenueEvent(double value) {
  (void)value;
  // The tiers compare the manager's running total, so the single value passed in isn't used.
  LogADLTVEvents(StrategyAdsMgr::S().ltv());
  IncreaseHelper::LogPassLevelAndAdEvent();
  IncreaseHelper::LogNewAdLtvEvent();
}

// ---- counts and thresholds -----------------------------------------------------------------------

void AdsHelper::LogShowAdCount() {
  if (!TimeUtilities::IsFirstDay()) return;
  // n is the count before this advertisement. The third one finds n = 2 and sends Value_01_3, the
  // eighth finds 7 and sends Value_01_8; earlier and later ones only raise the count. The range
  // test and the six array entries have to change together.
  const int n = CPlayerPrefs::GetInt("show_ads_count", 0, true);
  CPlayerPrefs::SetInt("show_ads_count", n + 1, true);
  static constexpr std::array<const char*, 6> kEvents = {AdJustEvent::Value_01_3, AdJustEvent::Value_01_4,
                                                         AdJustEvent::Value_01_5, AdJustEvent::Value_01_6,
                                                         AdJustEvent::Value_01_7, AdJustEvent::Value_01_8};
  if (n >= 2 && n <= 7) {
    const char* evt = kEvents[size_t(n - 2)];
    EventHelper::LogIncreaseEvent(evt, AdJustEvent::Token(evt));
  }
}

void AdsHelper::LogADLTVEvents(double allLtv) {
  const auto* config = ZorvFramework::AppConfig::S();
  // Debug mode multiplies the revenue by ten, so the thresholds are reached sooner: 0.3 counts as
  // 3.
  const double value = config && config->appMode == ZorvFramework::APP_MODE::DebugMode ? allLtv * 10 : allLtv;
  ZorvFramework::Log::i(fmt::format("[LogUserRevenueEvent] Revenue = {0}", value));
  struct Tier {
    int p;
    const char* flag;
    const char* event;
  };
  static constexpr std::array<Tier, 5> kTiers = {{
      {10, "user_revenue_value_sended_10", AdJustEvent::AdLTV_OneDay_Top10Percent},
      {20, "user_revenue_value_sended_20", AdJustEvent::AdLTV_OneDay_Top20Percent},
      {30, "user_revenue_value_sended_30", AdJustEvent::AdLTV_OneDay_Top30Percent},
      {40, "user_revenue_value_sended_40", AdJustEvent::AdLTV_OneDay_Top40Percent},
      {50, "user_revenue_value_sended_50", AdJustEvent::AdLTV_OneDay_Top50Percent},
  }};
  // Each tier is judged by itself. With thresholds 5, 4, 3, 2 and 1 and a value of 2.5, tiers 40
  // and 50 are sent and the others wait for a later call.
  for (const Tier& t : kTiers) {
    if (CPlayerPrefs::GetBool(t.flag, false, true)) continue;
    const double threshold = RemoteConfigMgr::S().GetUserRevenue(t.p);
    ZorvFramework::Log::i(fmt::format("[LogUserRevenueEvent] Revenue {0} = {1}", t.p, threshold));
    // A threshold of zero or less ends the whole pass, not just this tier, so a missing figure
    // can't count as reached.
    if (threshold <= 0) return;
    if (value < threshold) continue;
    SdkAdapter::EventArgs args;
    args["revenue"] = Kivra::Value(value);
    args["country_code"] = Kivra::Value(LocationUtilities::GetCountyCode());
    SdkAdapter::EventReportMgr::S().ReportEvent(t.event, args, SdkAdapter::EventPlatform::Firebase);
    EventHelper::LogFacebookEvent(t.event);
    EventHelper::TrackAdjustEvent(AdJustEvent::Token(t.event));
    // Saved so that the tier isn't sent again, in this run or a later one.
    CPlayerPrefs::SetBool(t.flag, true, true);
  }
}

// ---- return to the app and the fixed placements --------------------------------------------------

void AdsHelper::ResertHotTime() { Return_dateTime_Event = Kivra::DateTime::Now(); }

void AdsHelper::OnApplicationPause(bool paused) {
  if (paused) {
    ResertHotTime();
    return;
  }
  const int group = Group(ABTestMgr::TEST_HotRetrun2);
  if (group <= 1) return;
  const Kivra::DateTime now = Kivra::DateTime::Now();
  // MaxValue means that no advertisement has been requested yet. Otherwise a return within 60
  // seconds of the last request shows nothing, which keeps a return from an advertisement from
  // bringing up the next.
  if (AdsShowTime != Kivra::DateTime::MaxValue() && (now - AdsShowTime).TotalSeconds() < 60) return;
  // MinValue means that no starting time was recorded; the time away then comes out as zero.
  if (Return_dateTime_Event == Kivra::DateTime::MinValue()) Return_dateTime_Event = now;
  const double away = (now - Return_dateTime_Event).TotalSeconds();
  // The least time away in seconds: after 75 seconds group 3 shows an advertisement and group 2
  // doesn't. Groups above 4 have no minimum.
  const double minimum = group == 2 ? 150 : group == 3 ? 60 : group == 4 ? 15 : 0;
  if (away >= minimum) ShowHotStartAd();
}

void AdsHelper::ShowHotStartAd() {
  if (_removeAds || !InGroup(ABTestMgr::TEST_HotRetrun2) || LevelMgr::CurrentLevel() < 15) return;
  EventHelper::LogEvent("game_hot_return_prepare");
  for (const std::string& name : _adNames) {
    if (!IsInterstitialReady(name)) continue;
    ShowHotIns(name);
    return;
  }
}

// Takes the name by value, so that the text is still there after the wait. The loading screen goes
// away whether or not the show is accepted.
Kivra::Task<> AdsHelper::ShowHotIns(std::string name) {
  PanelHelper::ShowLoading();
  co_await Kivra::Seconds(1.0f);
  // Skips level and gap, but _removeAds is tested again inside, which covers a removal during the
  // wait.
  ShowInterstitial("HotStartAd", name, true, nullptr, false);
  PanelHelper::HideLoading();
}

void AdsHelper::CheckHomeInsterAd() {
  // Uses up the flag: the first visit after it was set shows nothing, and the next goes through
  // the checks.
  if (std::exchange(HomeFristClickLevelBtn, false)) return;
  if (!InGroup(ABTestMgr::TEST_HomeStart_Inter) || LevelMgr::CurrentLevel() <= 10 || _removeAds ||
      !CheckInterstitialAdsCap())
    return;
  EventHelper::LogEvent("game_inter_home_prepare");
  if (ShowInterstitial("home")) EventHelper::LogEvent("game_inter_home_show");
}

// Only at level 5 exactly. The cap is skipped, as its level limit could refuse this placement, yet
// the prepare event is still logged.
void AdsHelper::Level5_PlayInter() {
  if (LevelMgr::CurrentLevel() == 5 && InGroup(ABTestMgr::TEST_Level5_Inter))
    ShowInterstitial("level5", {}, true, nullptr, true);
}

// Outside both tests the action runs at once, within this call. Inside either one it runs later,
// even when no advertisement can show, so callers can't count on it being done on return.
void AdsHelper::Int_Bef_Revive(Kivra::Callback<> action) {
  if (!InGroup(ABTestMgr::TEST_Int_Bef_Revive) && !InGroup(ABTestMgr::TEST_Int_Bef_Revive_Two)) {
    action();
    return;
  }
  BeforeRevive(std::move(action), IsInterstitialReady() && CheckInterstitialAdsCap());
}

Kivra::Task<> AdsHelper::BeforeRevive(Kivra::Callback<> action, bool show) {
  if (show) {
    PanelHelper::ShowLoading();
    co_await Kivra::Seconds(1.0f);
    ShowInterstitial("lost");
    PanelHelper::HideLoading();
  }
  // The action follows a timed wait, not the close event, and runs whether or not the show was
  // accepted, so a failed advertisement can't block the revive.
  co_await Kivra::Seconds(0.1f);
  action();
}

}  // namespace MainGame
