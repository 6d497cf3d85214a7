/*
 * Runs advertising for the rest of the program through one strategy object, which stays null
 * unless the chosen strategy is Vask. Init must finish first: it loads the unit configuration,
 * builds the strategy, starts the preloads and checks, then restores the saved totals. A show
 * request goes down to the strategy, and what happens to the unit comes back as strategy events
 * that are passed on to this class's own listeners. Rewarded shows also keep one pending callback,
 * which the reward, close and show-failed events compete to answer. Paid impressions are reported
 * to analytics at once, while the totals change in a task handed to ThreadMgr.
 */
#include "SdkAdapter/Ads/StrategyAdsMgr.h"

#include <fmt/format.h>

#include <charconv>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Host/AppEvents.h"
#include "Host/Preferences.h"
#include "SdkAdapter/Ads/AdsLog.h"
#include "SdkAdapter/Ads/VaskAdEvent.h"
#include "SdkAdapter/EventReports/AdjustAdapter.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace SdkAdapter {

namespace {
// Strips blanks at both ends. For " 1.5\n" first is 1 and the last kept index is 3, so the length
// is 3 - 1 + 1 = 3 and "1.5" is left. Text with nothing but blanks returns early, because substr
// would throw on npos.
std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

Kivra::Task<> StrategyAdsMgr::Init(std::string configFile, bool removeAds, int level, AdStrategyInfo info) {
  // Init is suspended between frames, so m_Initing has to turn away a second call that arrives
  // before m_Inited is set. The failure exits below clear m_Initing and leave m_Inited false,
  // which lets a later call try again.
  if (m_Inited || m_Initing) co_return;
  m_Initing = true;
  // Removal is sticky: a RemoveAds made before Init still counts when Init is passed false.
  m_IsRemovedAds = m_IsRemovedAds || removeAds;
  m_CurrentLevel = level;
  m_AdStrategyInfo = info;
  AdsLog::Log("init config name:" + configFile);
  std::optional<AdPlatformConfig> config;
  if (auto text = Kivra::Resources::Load<Kivra::TextAsset>(configFile))
    config = ZorvFramework::JsonHelper::ToObject<AdPlatformConfig>(text->text());
  if (!config) {
    Kivra::Log::Error("ad config is null");
    m_Initing = false;
    co_return;
  }
  // OnLoaded may reject the document by throwing. The exception is logged and ends the start-up
  // here, before m_AdPlatformConfig is touched.
  try {
    config->OnLoaded();
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
    m_Initing = false;
    co_return;
  }
  m_AdPlatformConfig = std::move(*config);
  co_await Kivra::NextFrame();
  InitAdStrategy();
  co_await Kivra::NextFrame();
  // Without a strategy the start-up still completes: inited() becomes true, while readiness and
  // show requests keep answering false.
  if (_adStrategy) {
    _adStrategy->PreLoadAds();
    _adStrategy->CheckAdState();
  }
  LoadLTV();
  m_Inited = true;
  m_Initing = false;
  _interCount = Host::Preferences().GetInt(KEY_INTER_COUNT, 0);
  _rewardCount = Host::Preferences().GetInt(KEY_REWARD_COUNT, 0);
}

void StrategyAdsMgr::InitAdStrategy() {
  // For another strategy _adStrategy stays null, which is why its users in this class test it
  // first.
  if (m_AdStrategyInfo.adStrategy != AdStrategy::Vask) return;
  auto strategy = Kivra::Make<VaskAdStrategy>(m_AdPlatformConfig, m_IsRemovedAds, m_AdStrategyInfo, m_CurrentLevel);
  strategy->InitAds();
  strategy->OnStrategyAdLoaded.Add(this, [this](BaseAd* ad) { onAdLoaded.InvokeSafe("ad loaded", ad); });
  strategy->OnStrategyAdLoadFailed.Add(this, [this](BaseAd* ad) { onAdLoadFailed.InvokeSafe("ad failed", ad); });
  strategy->OnStrategyAdShow.Add(this, [this](BaseAd* ad) { onAdShow.InvokeSafe("ad shown", ad); });
  // Reward, close and show-failed go through named handlers instead of plain forwarding, since
  // each of them can settle the pending reward callback.
  strategy->OnStrategyAdReward.Add(this, &StrategyAdsMgr::OnStrategyReward);
  strategy->OnStrategyAdClick.Add(this, [this](BaseAd* ad) { onAdClick.InvokeSafe("ad clicked", ad); });
  strategy->OnStrategyAdClose.Add(this, &StrategyAdsMgr::OnStrategyClose);
  strategy->OnStrategyAdShowFailed.Add(this, &StrategyAdsMgr::OnStrategyShowFailed);
  strategy->OnStrategyAdRevenue.Add(this, &StrategyAdsMgr::OnAdRevenue);
  _adStrategy = strategy;
}

void StrategyAdsMgr::UpdateLevel(int level) {
  m_CurrentLevel = level;
  if (_adStrategy) _adStrategy->UpdateLevel(level);
}

void StrategyAdsMgr::RemoveAds() {
  m_IsRemovedAds = true;
  if (_adStrategy) _adStrategy->RemoveAds();
}

bool StrategyAdsMgr::IsAdReady(AdType adType, std::string_view adScene, std::string_view adName) {
  return _adStrategy && _adStrategy->IsAdReady(adType, adScene, adName, false);
}

AdList StrategyAdsMgr::GetAds(AdType adType, std::string_view adScene, std::string_view adName) {
  return _adStrategy ? _adStrategy->GetAds(adType, adScene, adName) : AdList{};
}

bool StrategyAdsMgr::ShowInter(std::string_view sceneName, std::string_view adName) {
  // The prepare event and its log come before the attempt, so the logged unit states are those the
  // show request is about to meet. Both go out even when there is no strategy.
  onAdPrepare.InvokeSafe("ad prepare", AdType::Interstitial);
  VaskAdEvent::LogAdShowPrepare(_adStrategy.Get(), AdType::Interstitial, sceneName);
  if (_adStrategy && _adStrategy->ShowInterstitial(sceneName, adName)) return true;
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_all_show_failed, "format", AdReportEvents::InterstitialAd,
                                  EventPlatform::Firebase);
  return false;
}

bool StrategyAdsMgr::ShowReward(std::string_view sceneName, std::string_view adName,
                                Kivra::Callback<BaseAd*, bool> callback, bool retry) {
  (void)retry;
  onAdPrepare.InvokeSafe("ad prepare", AdType::Reward);
  // Stored before the show is attempted, so that an event raised during the attempt already finds
  // the callback.
  onAdReward = std::move(callback);
  VaskAdEvent::LogAdShowPrepare(_adStrategy.Get(), AdType::Reward, sceneName);
  if (_adStrategy && _adStrategy->ShowReward(sceneName, adName)) return true;
  // No unit accepted the show, so the callback is dropped here and the caller learns of it from
  // the false result.
  onAdReward = nullptr;
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_all_show_failed, "format", AdReportEvents::RewardedAd,
                                  EventPlatform::Firebase);
  return false;
}

// Empties the member before calling the callback. A callback that requests another rewarded show
// can then store a new one without it being wiped on return, and a later close event cannot answer
// the same request twice.
void StrategyAdsMgr::AnswerReward(BaseAd* ad, bool earned) {
  Kivra::Callback<BaseAd*, bool> answer = std::move(onAdReward);
  onAdReward = nullptr;
  answer(ad, earned);
}

void StrategyAdsMgr::OnStrategyReward(BaseAd* ad, bool earned) { AnswerReward(ad, earned); }

void StrategyAdsMgr::OnStrategyClose(BaseAd* ad) {
  // The reward, when earned, came before the close and took the answer; a
  // rewarded advertisement closed without it answers false here, once.
  if (ad && ad->adConfig().adType() == AdType::Reward) AnswerReward(ad, false);
  onAdClose.InvokeSafe("ad closed", ad);
}

void StrategyAdsMgr::OnStrategyShowFailed(BaseAd* ad) {
  // A rewarded show that was accepted and then failed gets no reward, so the waiting caller is
  // told false before the general event goes out.
  if (ad && ad->adConfig().adType() == AdType::Reward) AnswerReward(ad, false);
  onAdShowFailed.InvokeSafe("ad show failed", ad);
}

// Sends one impression to three receivers, then hands the bookkeeping to ThreadMgr. The Adjust
// report is left out when no adapter of that type is registered.
void StrategyAdsMgr::OnAdRevenue(const AdRevenueReport& r) {
  const char* source = r.platform == AdPlatform::Max ? "applovin_max_sdk" : "admob_sdk";
  if (auto* adjust = dynamic_cast<AdjustAdapter*>(EventReportMgr::S().GetEventReportAdapter(EventPlatform::Adjust)))
    adjust->TrackAdRevenue(Host::AdRevenue{.source = source, .amount = r.value, .currency = r.currency});
  EventArgs args;
  args["value"] = Kivra::Value(r.value);
  args["currency"] = Kivra::Value(r.currency);
  args["adNetwork"] = Kivra::Value(r.mediation);
  args["precisionType"] = Kivra::Value(r.precision);
  args["format"] = Kivra::Value(r.format);
  args["adUnit"] = Kivra::Value(r.adUnit);
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_impression_revenue, args, EventPlatform::Firebase);
  Host::EventParams fb;
  fb["fb_currency"] = Kivra::Value(r.currency);
  // The amount is narrowed to float and widened again, so it carries float precision: 0.1 is sent
  // as about 0.1000000015. The other two reports keep the full double.
  if (Host::AppEvents().started()) Host::AppEvents().LogEvent("AdImpression", double(float(r.value)), fb);
  // The lambda copies the report, because r is only a reference and may be gone when the task
  // runs.
  if (ZorvFramework::ThreadMgr* thread = ZorvFramework::ThreadMgr::S())
    thread->RunOnKivraThread(ZorvFramework::ThreadAction::Bound(this, [this, r] { OnRevenueOnMainThread(r); }));
}

// Memory is updated before onAdRevenue fires, so its listeners read the new ltv() and counts.
// Types other than reward and interstitial add to the value but to neither counter.
void StrategyAdsMgr::OnRevenueOnMainThread(AdRevenueReport r) {
  m_LifeTimeValue += r.value;
  if (r.adType == AdType::Reward) ++_rewardCount;
  if (r.adType == AdType::Interstitial) ++_interCount;
  // Kept as text because "{}" writes the shortest form that reads back as the same double, which
  // LoadLTV relies on.
  Host::Preferences().SetString(m_LifeTimeValueKey, fmt::format("{}", m_LifeTimeValue));
  onAdRevenue.InvokeSafe("ad revenue", r.value);
  Host::Preferences().SetInt(KEY_INTER_COUNT, _interCount);
  Host::Preferences().SetInt(KEY_REWARD_COUNT, _rewardCount);
}

// Accepts the stored text only if all of it is a number: "1.25" gives 1.25, while "1.25x" and
// empty text give 0. Trimming comes first because from_chars does not skip leading blanks, and it
// ignores the locale, so the decimal sign is a point everywhere.
void StrategyAdsMgr::LoadLTV() {
  const std::string text = Trim(Host::Preferences().GetString(m_LifeTimeValueKey, "0"));
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  m_LifeTimeValue = ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

void StrategyAdsMgr::PreLoadAllAd() {
  if (_adStrategy) _adStrategy->PreLoadAds();
}

void StrategyAdsMgr::StartCheckAdState() {
  if (_adStrategy) _adStrategy->CheckAdState();
}

}  // namespace SdkAdapter
