/*
 * Builds the AdMob units from their configurations and decides when they load, either as a
 * waterfall or all in parallel. The waterfall adapter keeps one queue for interstitials and one
 * for rewarded units: a failed or timed-out load moves the queue on, a loaded unit ends the pass,
 * and a pass without success is repeated after a wait, up to a limit. The parallel adapter loads
 * its units together and leaves retries to them. InitAds has to run before PreLoadAds and
 * CheckAdState, since it fills the lists both work on. Timers then recheck readiness, and
 * UpdateSkip changes whether interstitials are held back.
 */
#include "SdkAdapter/Ads/StrategyAdapters.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "Host/Ads.h"
#include "SdkAdapter/Ads/AdsLog.h"
#include "SdkAdapter/Ads/StrategyAdUnits.h"
#include "SdkAdapter/Ads/VaskAdEvent.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

namespace SdkAdapter {

using ZorvFramework::Timer;

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Runs `fn` on the adapter after `delay` of scaled time, `repeat` times (-1: for good).
template <class A, class F>
int After(A* adapter, float delay, F fn, int repeat = 1) {
  // Returns -1 when there is no timer service, and the work is then never run. The reference is
  // tested at each tick, so a timer that outlives its adapter does nothing.
  Timer* timer = Timer::S();
  if (!timer) return -1;
  Kivra::Ref<A> self(adapter);
  return timer->Post2Scale(
      [self, fn](int) {
        if (self) fn(*self);
      },
      delay, repeat);
}
// `check` on the adapter every period of scaled time for good, once `delay`
// has passed and `start` (asked then) gives the period, the first a period
// later. One timer: the delay's is re-armed in place for the checks, where
// posting them from it would make another.
template <class A, class S, class F>
int ChecksAfter(A* adapter, float delay, S start, F check) {
  Timer* timer = Timer::S();
  if (!timer) return -1;
  Kivra::Ref<A> self(adapter);
  return timer->Post2Scale(
      [self, start, check](int tick) {
        if (!self) return;
        // The first tick asks start for the period, later ones run check. With a delay of 45 s and
        // a period of 30 s, start runs at 45 and the first check at 75. Without a period the timer
        // is not re-armed and no check follows.
        if (tick > 1) {
          check(*self);
        } else if (const std::optional<float> period = start(*self)) {
          Timer::S()->RearmCurrent(*period, -1);
        }
      },
      delay);
}
}  // namespace

// n counts the passes that have failed, from 1. Slow waits 10, 30, 30 s; any other strategy
// doubles: 2, 4, 8 s.
float AdPace::PassWait(AdLoadStrategy s, int n) {
  if (s == AdLoadStrategy::Slow) return n == 1 ? 10.0f : 30.0f;
  return std::pow(2.0f, float(n));
}

// ---- shared --------------------------------------------------------------------------------------

BaseAdmobStrategyAdapter::BaseAdmobStrategyAdapter(std::vector<AdConfig> configs, AdStrategyInfo adStrategy,
                                                   bool removeAds)
    : BaseStrategyAdapter(std::move(configs), adStrategy, removeAds) {
  // The service takes a second start and answers it again.
  Host::Ads().Initialize([](std::vector<Host::AdapterStatus> adapters) {
    for (const auto& a : adapters) AdsLog::Log("Adapter: " + a.name + (a.ready ? " is initialized." : " not ready."));
  });
}

// Units keep the order of the configurations within their scene, and showing tries them in that
// order. With ads removed, interstitial units are not built; a banner configuration gets no unit
// here in either case.
void BaseAdmobStrategyAdapter::InitAds() {
  for (const AdConfig& c : configs) {
    if (isRemovedAds && (c.adType() == AdType::Banner || c.adType() == AdType::Interstitial)) continue;
    if (c.adType() == AdType::Reward)
      rewards[c.sceneName].push_back(Kivra::Make<StrategyAdmobReward>(c, this, adStrategy.loadStrategy));
    else if (c.adType() == AdType::Interstitial)
      interstitials[c.sceneName].push_back(Kivra::Make<StrategyAdmobInterstitial>(c, this, adStrategy.loadStrategy));
  }
}

// Returns a copy that shares the units, so a caller can loop over it while the stored lists
// change. An empty name selects every unit, a missing list gives an empty result.
AdList BaseAdmobStrategyAdapter::FormatAdWithAdName(const AdList* ads, std::string_view adName) {
  if (!ads) return {};
  if (adName.empty()) return *ads;
  AdList named;
  for (const auto& ad : *ads)
    if (ad->adConfig().GetAdName() == adName) named.push_back(ad);
  return named;
}

const AdList* BaseAdmobStrategyAdapter::StoredAds(AdType adType, std::string_view adScene) const {
  auto* map = adType == AdType::Reward ? &rewards : adType == AdType::Interstitial ? &interstitials : nullptr;
  if (!map) return nullptr;
  auto it = map->find(std::string(adScene));
  return it == map->end() ? nullptr : &it->second;
}

AdList BaseAdmobStrategyAdapter::GetAds(AdType adType, std::string_view adScene, std::string_view adName) {
  return FormatAdWithAdName(StoredAds(adType, adScene), adName);
}

bool BaseAdmobStrategyAdapter::IsReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) {
  // Asked every few frames, so without a copy of the list; by index and
  // looked up again each time, as an ad's check may change the lists.
  for (size_t i = 0;; ++i) {
    const AdList* ads = StoredAds(adType, adScene);
    if (!ads || i >= ads->size()) return false;
    // This copy holds the unit while its check runs. For a Normal unit the check can start a load,
    // and the search stops at the first ready unit, leaving those after it unasked.
    const Kivra::Own<BaseAd> ad = (*ads)[i];
    if (!adName.empty() && ad->adConfig().GetAdName() != adName) continue;
    if (ad->IsReady(log)) return true;
  }
}

bool BaseAdmobStrategyAdapter::ShowAds(AdType adType, std::string_view adScene, std::string_view adName) {
  for (const auto& ad : GetAds(adType, adScene, adName))
    if (ad->ShowAd()) return true;
  return false;
}

void BaseAdmobStrategyAdapter::HideAds(AdType adType, std::string_view adScene) {
  for (const auto& ad : GetAds(adType, adScene, {})) ad->HideAd();
}

// Rewarded units stay. The advertisements are destroyed explicitly, since clearing the lists need
// not free units that are also held elsewhere, such as in the waterfall's queue.
void BaseAdmobStrategyAdapter::RemoveAds() {
  for (auto& [scene, ads] : interstitials)
    for (const auto& ad : ads) ad->DestroyAd();
  interstitials.clear();
}

// ---- waterfall -----------------------------------------------------------------------------------

VaskStrategyAdmobAdapter::VaskStrategyAdmobAdapter(std::vector<AdConfig> configs, AdStrategyInfo info, bool removeAds,
                                                   bool skip)
    : BaseAdmobStrategyAdapter(std::move(configs), info, removeAds),
      _maxRetryCount(AdPace::MaxRetry(info.loadStrategy)),
      _skip(skip) {}

void VaskStrategyAdmobAdapter::InitAds() {
  BaseAdmobStrategyAdapter::InitAds();
  // Joins the scenes into one queue that shares its units with the maps. Units are appended, so a
  // second call would add to the queue again.
  for (auto& [scene, ads] : interstitials) _inters.ads.insert(_inters.ads.end(), ads.begin(), ads.end());
  for (auto& [scene, ads] : rewards) _rewards.ads.insert(_rewards.ads.end(), ads.begin(), ads.end());
}

void VaskStrategyAdmobAdapter::RemoveAds() {
  BaseAdmobStrategyAdapter::RemoveAds();
  _inters.ads.clear();
}

// The scene is ignored: a ready unit configured for one scene answers for the others too.
const AdList* VaskStrategyAdmobAdapter::StoredAds(AdType adType, std::string_view) const {
  if (adType == AdType::Interstitial) return &_inters.ads;
  if (adType == AdType::Reward) return &_rewards.ads;
  return nullptr;
}

std::string VaskStrategyAdmobAdapter::GetAdState(AdType adType, std::string_view adScene) {
  AdList ads = GetAds(adType, adScene, {});
  return VaskAdEvent::FormatAdState(&ads);
}

void VaskStrategyAdmobAdapter::PreLoadAds(AdType adType) {
  if (adType == AdType::Interstitial || adType == AdType::All)
    LoadInterstitialAdQueue(false);
  else if (adType == AdType::Reward)
    LoadRewardAdQueue(false);
}

void VaskStrategyAdmobAdapter::LoadInterstitialAdQueue(bool retry) { LoadQueue(_inters, retry, false); }
void VaskStrategyAdmobAdapter::LoadRewardAdQueue(bool retry) { LoadQueue(_rewards, retry, true); }

void VaskStrategyAdmobAdapter::LoadQueue(Queue& q, bool retry, bool reward) {
  AdsLog::Log(std::string(reward ? "Vask 开始加载激励广告队列， retry = " : "Vask 开始加载插屏广告队列， retry = ") +
              TrueFalse(retry));
  // A fresh pass forgets earlier failures; a repeated one keeps retryCount, so that the waits
  // follow the count and the limit is reached.
  if (!retry) {
    q.retryCount = 0;
    q.loadFinished = false;
  }
  q.index = 0;
  if (q.ads.empty()) return;
  q.ads[0]->UpdateRetryCount(q.retryCount);
  q.ads[0]->LoadAd();
}

void VaskStrategyAdmobAdapter::OnAdLoaded(BaseAd* ad) {
  BaseStrategyAdapter::OnAdLoaded(ad);
  QueueOf(ad).loadFinished = true;
}

// Also reached after a failed show, which the unit reports as a load failure.
void VaskStrategyAdmobAdapter::OnAdLoadFailed(BaseAd* ad) {
  BaseStrategyAdapter::OnAdLoadFailed(ad);
  LoadNextAd(ad->adConfig().adType(), ad->adConfig().sceneName);
}

void VaskStrategyAdmobAdapter::OnAdLoadTimeOut(BaseAd* ad) {
  LoadNextAd(ad->adConfig().adType(), ad->adConfig().sceneName);
}

void VaskStrategyAdmobAdapter::OnAdClosed(BaseAd* ad) {
  BaseStrategyAdapter::OnAdClosed(ad);
  if (ad->adConfig().adType() == AdType::Reward)
    LoadRewardAdQueue(false);
  else
    LoadInterstitialAdQueue(false);
}

void VaskStrategyAdmobAdapter::LoadNextAd(AdType adType, std::string_view) {
  const bool reward = adType == AdType::Reward;
  Queue& q = reward ? _rewards : _inters;
  // The held-back interstitial waterfall stays on its first unit.
  const bool skipped = !reward && _skip;
  if (!reward) AdsLog::Log(std::string("LoadNextInterstitialAd is skip = ") + TrueFalse(_skip));
  // A held-back interstitial queue skips the step to the next unit and goes straight to the wait,
  // then loads its first unit again.
  if (!skipped) {
    ++q.index;
    if (q.index < int(q.ads.size())) {
      q.ads[size_t(q.index)]->UpdateRetryCount(q.retryCount);
      q.ads[size_t(q.index)]->LoadAd();
      return;
    }
  }
  // Counts failed passes. With a maximum of 3, failures 1 to 3 each plan another pass; the fourth
  // leaves the count at 4 and stops, until Check or a close starts afresh.
  const int n = ++q.retryCount;
  if (n > _maxRetryCount) return;
  const float wait = AdPace::PassWait(adStrategy.loadStrategy, n);
  AdsLog::Log(fmt::format("Retry Load {0} Ad {1}秒后", reward ? "Reward" : "Interstitial", wait));
  After(this, wait, [reward](VaskStrategyAdmobAdapter& a) {
    if (reward)
      a.LoadRewardAdQueue(true);
    else
      a.LoadInterstitialAdQueue(true);
  });
}

void VaskStrategyAdmobAdapter::CheckAdState() {
  const float period = AdPace::CheckPeriod(adStrategy.loadStrategy);
  _inters.checkTimerId = After(this, period, [](VaskStrategyAdmobAdapter& a) { a.DoCheckInterAdState(); }, -1);
  _rewards.checkTimerId = ChecksAfter(
      this, 15.0f, [period](VaskStrategyAdmobAdapter&) { return std::optional<float>(period); },
      [](VaskStrategyAdmobAdapter& a) { a.DoCheckRewardAdState(); });
}

void VaskStrategyAdmobAdapter::DoCheckInterAdState() { Check(_inters, false); }
void VaskStrategyAdmobAdapter::DoCheckRewardAdState() { Check(_rewards, true); }

void VaskStrategyAdmobAdapter::Check(Queue& q, bool reward) {
  const char* kind = reward ? "激励" : "插屏";
  AdsLog::Log(fmt::format("Vask 开始检查{}广告状态", kind));
  // Logged before the loop, since IsReady may reload a Normal unit and change the state being
  // reported.
  VaskAdEvent::LogAdCheck(reward ? AdType::Reward : AdType::Interstitial, q.ads);
  for (const auto& ad : AdList(q.ads)) {
    if (ad->IsReady(true)) {
      AdsLog::Log(fmt::format("Vask 检查{}广告状态, 有可用广告，跳过", kind));
      return;
    }
  }
  // A count up to the maximum without a success means that a load is running or a repeat is
  // waiting, and a new pass would cut across it. After a success whose advertisement is gone or
  // stale, or with the repeats used up, the queue is loaded afresh.
  if (!q.loadFinished && q.retryCount < _maxRetryCount + 1) {
    AdsLog::Log(fmt::format("Vask 检查{}广告状态, 加载重试中，跳过", kind));
    return;
  }
  AdsLog::Log(fmt::format("Vask 检查{}广告状态, 开始重新加载广告队列", kind));
  LoadQueue(q, false, reward);
}

void VaskStrategyAdmobAdapter::UpdateSkip(bool skip) {
  _skip = skip;
  // Both queues are checked at once, so one with nothing ready and no retry pending reloads
  // without waiting for its timer.
  DoCheckInterAdState();
  DoCheckRewardAdState();
}

// ---- parallel ------------------------------------------------------------------------------------

StrategyAdmobAdapter::StrategyAdmobAdapter(std::vector<AdConfig> configs, AdStrategyInfo info, bool removeAds,
                                           bool skip)
    : BaseAdmobStrategyAdapter(std::move(configs), info, removeAds), _skip(skip) {
  AdsLog::Log(std::string("init StrategyAdmobAdapter, skip = ") + TrueFalse(skip));
}

void StrategyAdmobAdapter::PreLoadAds(AdType adType) {
  if (adType == AdType::Interstitial || adType == AdType::All)
    PreLoadInterstitialAds();
  else if (adType == AdType::Reward)
    PreLoadRewardAds();
}

void StrategyAdmobAdapter::PreLoadInterstitialAds() {
  AdsLog::Log(std::string("PreLoadInterstitialAds, skip = ") + TrueFalse(_skip));
  if (_skip) return;
  for (auto& [scene, ads] : interstitials)
    for (const auto& ad : AdList(ads)) ad->LoadAd();
}

void StrategyAdmobAdapter::PreLoadRewardAds() {
  for (auto& [scene, ads] : rewards)
    for (const auto& ad : AdList(ads)) ad->LoadAd();
}

void StrategyAdmobAdapter::CheckAdState() {
  // While held back no interstitial timer is made; UpdateSkip adds it on release.
  if (!_skip) CheckInterAdState(30.0f);
  _checkRewardTimerId = ChecksAfter(
      this, 45.0f, [](StrategyAdmobAdapter& a) { return std::optional<float>(a.CheckPeriod()); },
      [](StrategyAdmobAdapter& a) { a.CheckAll(a.rewards); });
}

// The answers are ignored; IsReady is called for its side effect, by which a Normal unit out of
// retries loads again.
void StrategyAdmobAdapter::CheckAll(Kivra::OrderedMap<std::string, AdList>& units) {
  for (auto& [scene, ads] : units)
    for (const auto& ad : AdList(ads)) ad->IsReady(true);
}

float StrategyAdmobAdapter::CheckPeriod() const { return AdPace::CheckPeriod(adStrategy.loadStrategy); }

void StrategyAdmobAdapter::CheckInterAdState(float delay) {
  // _skip is read again when the delay ends; if it is set by then, nullopt ends the timer.
  _checkInterTimerId = ChecksAfter(
      this, delay,
      [](StrategyAdmobAdapter& a) { return a._skip ? std::nullopt : std::optional<float>(a.CheckPeriod()); },
      [](StrategyAdmobAdapter& a) { a.CheckAll(a.interstitials); });
}

std::string StrategyAdmobAdapter::GetAdState(AdType adType, std::string_view adScene) {
  AdList ads = GetAds(adType, adScene, {});
  return VaskAdEvent::FormatAdState(&ads);
}

void StrategyAdmobAdapter::UpdateSkip(bool skip) {
  AdsLog::Log(fmt::format("[UpdateSkip] skip = {}, old skip = {}", TrueFalse(skip), TrueFalse(_skip)));
  if (!skip && _skip) {
    // Must be cleared before PreLoadAds, which loads no interstitials while it is set. When the
    // flag is unchanged or being set, nothing is loaded or scheduled.
    _skip = false;
    PreLoadAds(AdType::Interstitial);
    CheckInterAdState(30.0f);
  }
  _skip = skip;
}

}  // namespace SdkAdapter
