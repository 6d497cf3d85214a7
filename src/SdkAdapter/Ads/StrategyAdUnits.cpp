/*
 * Loads, shows and retires a single AdMob interstitial or rewarded advertisement and passes its
 * events to the owning adapter. LoadAd numbers the request and arms a time-out; OnLoadAnswer then
 * stores the advertisement and subscribes to its events, or reports the failure. Closing or a
 * failed show destroys the advertisement before the adapter hears of it, so the next show needs a
 * new load. With the Normal strategy the unit starts that load itself; otherwise the adapter has
 * to. The load number, the ready time and the two retry counts are the state these paths share.
 */
#include "SdkAdapter/Ads/StrategyAdUnits.h"

#include <fmt/format.h>

#include "Engine/Core/Clock.h"
#include "Engine/Engine.h"
#include "SdkAdapter/Ads/AdsLog.h"
#include "SdkAdapter/Ads/StrategyAdapters.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "SdkAdapter/Ads/VaskAdEvent.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

namespace SdkAdapter {

using ZorvFramework::Timer;

// ---- StrategyBaseAd ------------------------------------------------------------------------------

StrategyBaseAd::StrategyBaseAd(const AdConfig& config, BaseStrategyAdapter* adapter, AdLoadStrategy loadStrategy)
    : adapter(adapter), adLoadStrategy(loadStrategy) {
  m_Config = config;
  m_TryReloadMax = loadStrategy == AdLoadStrategy::Slow ? 2 : 3;
  AdsLog::Log(fmt::format("init ad :{0} {1} {2}", config.platformName, config.adTypeName, config.adUnit));
}

void StrategyBaseAd::OnAdLoadSuccess() {
  if (adapter) adapter->OnAdLoaded(this);
}

void StrategyBaseAd::OnAdLoadFailed() {
  // Only a Normal unit retries here; with another strategy the adapter decides what loads next.
  // TryAdReload just starts a wait, so the adapter is told before the new load begins.
  if (m_Config.strategy() == AdStrategy::Normal) TryAdReload();
  if (adapter) adapter->OnAdLoadFailed(this);
}

void StrategyBaseAd::OnAdLoadTimeOut() {
  if (adapter) adapter->OnAdLoadTimeOut(this);
  if (sendEvent) VaskAdEvent::LogEvent(VaskAdEvent::p_ad_load_timeout, *this, retryCount);
}

void StrategyBaseAd::TryAdReload() {
  // _retring stays set until ReloadAfter ends its wait, so a second failure in that time cannot
  // start another reload.
  if (_retring || m_TryReloadCount >= m_TryReloadMax) return;
  _retring = true;
  AdsLog::Log(
      fmt::format("try reload ad {0} {1} reload count {2}", m_Config.adTypeName, m_Config.adUnit, m_TryReloadCount));
  ++m_TryReloadCount;
  float wait = 0.5f;
  // The count is already raised here: a Slow unit waits 10 s before its first reload and 30 s
  // before its second, other units 0.5 s each time.
  if (adLoadStrategy == AdLoadStrategy::Slow) wait = m_TryReloadCount == 2 ? 30.0f : 10.0f;
  ReloadAfter(wait);
}

void StrategyBaseAd::TryReloadWhenLoadFailedMax() {
  AdsLog::Log(fmt::format("try reload count max {0} {1} :reload count={2} ", m_Config.adTypeName, m_Config.adUnit,
                          m_TryReloadCount));
  // Does nothing while delayed retries remain. Once they are used up a new round starts at once:
  // with a maximum of 3 and a count of 3, the count returns to 0 and LoadAd runs without a wait.
  if (m_TryReloadCount < m_TryReloadMax) return;
  m_TryReloadCount = 0;
  AdsLog::Log(fmt::format("{0} {1} load when show failed", m_Config.adTypeName, m_Config.adUnit));
  DestroyAd();
  LoadAd();
}

// ---- StrategyAdmobUnit ---------------------------------------------------------------------------

StrategyAdmobUnit::StrategyAdmobUnit(const AdConfig& config, BaseStrategyAdapter* adapter, AdLoadStrategy loadStrategy)
    : StrategyBaseAd(config, adapter, loadStrategy) {}

float StrategyAdmobUnit::Now() { return Kivra::Clock::Current().time(); }

std::string StrategyAdmobUnit::Describe() const {
  return fmt::format("{0} {1} {2}", m_Config.platformName, m_Config.adTypeName, m_Config.adUnit);
}

std::string StrategyAdmobUnit::CutMessage(const std::string& message) const {
  // Cut as the diagnostics have always cut them: 100 to 99, 150 to 140.
  const size_t longest = isReward() ? 150 : 100;
  const size_t keep = isReward() ? 140 : 99;
  return message.size() > longest ? message.substr(0, keep) : message;
}

void StrategyAdmobUnit::LoadAd() {
  sendEvent = Kivra::Engine::Get().random.Value() <= kSampleRate;
  if (m_Ad && isReward()) AdsLog::Log("[Reward] 重新加载广告,销毁");
  DestroyAd();
  m_ReadyTime = 0;
  // The callback captures this number and OnLoadAnswer compares it with _loadIndex. A newer load
  // or a time-out raises _loadIndex, which makes this answer stale.
  const int index = ++_loadIndex;
  _time = Now();
  _isLoadTimeOut = false;
  _isAdLoadFailed = false;
  _isLoading = true;
  AdsLog::Log("load ad :" + Describe());
  Host::Ads().Load(isReward() ? Host::AdFormat::Rewarded : Host::AdFormat::Interstitial, m_Config.adUnit,
                   Kivra::Callback<Host::AdLoad>::Bind(
                       this, [this, index](Host::AdLoad load) { OnLoadAnswer(index, std::move(load)); }));
  // The time-out of an earlier load must go, or it would fire during this one and abandon it too
  // early.
  if (_timeOutTimerId != -1) Timer::S()->Cancel(_timeOutTimerId);
  Kivra::Ref<StrategyAdmobUnit> self(this);
  _timeOutTimerId = Timer::S()->Post2Scale(
      [self](int) {
        if (self) self->OnTimeOut();
      },
      kLoadTimeout);
  if (sendEvent) VaskAdEvent::LogEvent(VaskAdEvent::p_ad_load_start, *this, RetryCount());
}

void StrategyAdmobUnit::OnLoadAnswer(int index, Host::AdLoad load) {
  // The host answers on the main thread, so the index test cannot race the
  // time-out.
  if (index != _loadIndex) {
    // The unit never took this advertisement over, so it is destroyed here; the state of the
    // current load stays untouched.
    if (load.ad) load.ad->Destroy();
    return;
  }
  _isLoading = false;
  if (_timeOutTimerId != -1 && Timer::S()) Timer::S()->Cancel(_timeOutTimerId);
  _timeOutTimerId = -1;
  const float loadTime = Now() - _time;
  if (!load.ad) {
    _isAdLoadFailed = true;
    AdsLog::Error(fmt::format("ad load failed {0} :{1}", load.error.message, Describe()));
    if (sendEvent) {
      EventArgs args;
      args["ad_load_time"] = Kivra::Value(loadTime);
      args["ad_error_code"] = Kivra::Value(load.error.code);
      args["ad_error_message"] = Kivra::Value(CutMessage(load.error.message));
      VaskAdEvent::LogEvent(VaskAdEvent::p_ad_load_failed, *this, RetryCount(), std::move(args));
    }
    // Comes after the event, because a Normal unit raises its reload count in here and
    // RetryCount() may return that count.
    OnAdLoadFailed();
    return;
  }
  AdsLog::Log((isReward() ? "ad load success:" : "ad load success :") + Describe());
  m_TryReloadCount = 0;
  m_ReadyTime = Now();
  m_Ad = load.ad;
  m_Ad->onPaid.Add(this, &StrategyAdmobUnit::OnPaid);
  m_Ad->onImpression.Add(this, &StrategyAdmobUnit::OnImpression);
  m_Ad->onClosed.Add(this, &StrategyAdmobUnit::OnClosed);
  m_Ad->onShowFailed.Add(this, &StrategyAdmobUnit::OnShowFailed);
  m_Ad->onClicked.Add(this, &StrategyAdmobUnit::OnClicked);
  if (sendEvent) {
    EventArgs args;
    args["ad_load_time"] = Kivra::Value(loadTime);
    VaskAdEvent::LogEvent(VaskAdEvent::p_ad_load_succeed, *this, RetryCount(), std::move(args));
  }
  OnAdLoadSuccess();
}

void StrategyAdmobUnit::OnTimeOut() {
  _timeOutTimerId = -1;
  _isLoadTimeOut = true;
  // Load 4 timing out makes the number 5, so answer 4 no longer matches; the next load is number
  // 6.
  ++_loadIndex;  // the late answer is dropped
  OnAdLoadTimeOut();
}

bool StrategyAdmobUnit::IsReady(bool log) {
  // Fresh means less than 3000 s since loading: ready at 100, the advertisement is refused from
  // 3100 on. m_ReadyTime is 0 from the start of a load until it succeeds.
  const bool ready = m_Ad && m_Ad->CanShow() && m_ReadyTime > 0 && Now() - m_ReadyTime < kFreshSeconds;
  if (log) {
    if (isReward())
      AdsLog::Log(fmt::format("ad : {0} ready : {1} ", Describe(), ready));
    else
      AdsLog::Log(fmt::format("ad : {0} ready : {1}, strategy = {2}", Describe(), ready, m_Config.adStrategyName));
  }
  // Asking has a side effect: a Normal unit that is not ready and has used up its retries destroys
  // what it holds and loads again. The parallel adapter's periodic checks rely on this.
  if (!ready && m_Config.strategy() == AdStrategy::Normal) TryReloadWhenLoadFailedMax();
  return ready;
}

bool StrategyAdmobUnit::ShowAd() {
  if (isReward()) {
    // A stale rewarded advertisement still shows.
    if (!m_Ad) return false;
    m_CanReward = false;
    m_Ad->Show(Kivra::Callback<Host::AdReward>(this, &StrategyAdmobUnit::OnEarned));
    AdsLog::Log("show ad :" + Describe());
    return true;
  }
  if (!IsReady(true)) return false;
  m_Ad->Show();
  return true;
}

void StrategyAdmobUnit::DestroyAd() {
  if (!m_Ad) return;
  // m_Ad is emptied before Destroy runs, so code reached from Destroy finds no advertisement here,
  // while the local owner keeps the object alive until the call returns.
  Kivra::Own<Host::Ad> ad = std::move(m_Ad);
  m_Ad.Reset();
  ad->Destroy();
}

int StrategyAdmobUnit::GetAdState() {
  if (m_Ad && m_Ad->CanShow() && Now() - m_ReadyTime < kFreshSeconds) return VaskAdEvent::AdStateReady;
  if (m_Ad && !m_Ad->CanShow()) return VaskAdEvent::AdStateCantShow;
  if (m_Ad) return VaskAdEvent::AdStateTimeOut;
  if (_isLoading) return VaskAdEvent::AdStateLoading;
  if (_isLoadTimeOut) return VaskAdEvent::AdStateLoadTimeOut;
  if (_isAdLoadFailed) return VaskAdEvent::AdStateLoadFailed;
  return VaskAdEvent::AdStateNotReady;
}

void StrategyAdmobUnit::OnImpression() {
  if (isReward())
    AdsLog::Log("ad open:" + Describe());
  else
    AdsLog::Log(fmt::format("ad show {0} {1}", m_Config.adTypeName, m_Config.adUnit));
  VaskAdEvent::LogEvent(VaskAdEvent::p_ad_show, *this, retryCount);
  if (adapter) adapter->OnAdShow(this);
}

void StrategyAdmobUnit::OnClicked() {
  if (adapter) adapter->OnAdClick(this);
}

void StrategyAdmobUnit::OnEarned(Host::AdReward reward) {
  AdsLog::Log(fmt::format("ad reward: {0} {1} :{2}", m_Config.adUnit, reward.type, reward.amount));
  m_CanReward = true;
  VaskAdEvent::LogEvent(VaskAdEvent::p_ad_rewarded, *this, retryCount);
  if (adapter) adapter->OnAdReward(this, true);
}

void StrategyAdmobUnit::OnClosed() {
  if (isReward())
    AdsLog::Log("ad close:" + Describe());
  else
    AdsLog::Log(fmt::format("ad close: {0} {1}", m_Config.adTypeName, m_Config.adUnit));
  VaskAdEvent::LogEvent(VaskAdEvent::p_ad_close, *this, retryCount);
  // The spent advertisement goes first, so that neither the adapter's handler nor the Normal
  // reload finds it still held.
  DestroyAd();
  if (adapter) adapter->OnAdClosed(this);
  if (m_Config.strategy() == AdStrategy::Normal) LoadAd();
}

void StrategyAdmobUnit::OnShowFailed(const Host::AdError& error) {
  AdsLog::Error(fmt::format("ad show failed {0} :{1} {2} {4}{3}", error.message, m_Config.platformName,
                            m_Config.adTypeName, m_Config.adUnit, isReward() ? ":" : ""));
  EventArgs args;
  args["platform"] = Kivra::Value("admob");
  args["type"] = Kivra::Value(isReward() ? "reward" : "interstitial");
  args["msg"] = Kivra::Value(error.message);
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_show_failed, args, EventPlatform::Firebase);
  // The requester hears of it, and the advertisement is not offered again.
  DestroyAd();
  if (adapter) adapter->OnAdShowFailed(this);
  // Handled like a failed load too: a Normal unit plans a reload, and the waterfall adapter moves
  // its queue on.
  OnAdLoadFailed();
}

void StrategyAdmobUnit::OnPaid(const Host::AdValue& value) {
  const std::string mediation = "admob_" + (m_Ad ? m_Ad->adapterName() : std::string("default"));
  // Single precision first, as the revenue has always been reported.
  const double revenue = double(float(value.micros) / 1000000.0f);
  AdRevenueReport report{.value = revenue,
                         .currency = value.currency,
                         .platform = AdPlatform::Admob,
                         .mediation = mediation,
                         .precision = std::string(Kivra::EnumName(value.precision)),
                         .format = isReward() ? AdReportEvents::RewardedAd : AdReportEvents::InterstitialAd,
                         .adUnit = m_Config.adUnit,
                         .adType = isReward() ? AdType::Reward : AdType::Interstitial};
  // Rewarded revenue goes straight to the manager; interstitial revenue goes through the adapter's
  // event and so needs the adapter to be alive.
  if (isReward())
    StrategyAdsMgr::S().OnAdRevenue(report);
  else if (adapter)
    adapter->OnStrategyAdRevenue.Invoke(report);
  AdsLog::Log(
      fmt::format("{0} {1} imp:{2},{3}", m_Config.platformName, m_Config.adTypeName, value.micros, value.currency));
}

}  // namespace SdkAdapter
