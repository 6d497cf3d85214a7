/*
 * Puts two loaders behind one strategy and sends each request to them in a fixed order. The
 * constructor divides the configured units, decides from the variant and the level which loader
 * starts held back, and wires the loaders' events to the base class. Readiness and show requests
 * stop at the first loader that says yes, whereas preloads, checks and state texts go to both.
 * UpdateLevel later lifts the hold, and delayed work goes through the shared Timer.
 */
#include "SdkAdapter/Ads/VaskAdStrategy.h"

#include <algorithm>

#include "SdkAdapter/Ads/AdsLog.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

namespace SdkAdapter {

VaskAdStrategy::VaskAdStrategy(const AdPlatformConfig& config, bool removeAds, AdStrategyInfo strategy, int level)
    : BaseAdStrategy(config, strategy, removeAds),
      _strategyInfo(strategy),
      _level(level),
      _skipLevel(InitSkipLevelWithAdTestStrategy(strategy.testStrategy)) {
  // On another platform _adapters stays empty, so the loops below do nothing, readiness and shows
  // answer false, and GetAdState returns an empty text.
  if (config.platform() != AdPlatform::Admob) return;
  // The two holds differ: the waterfall is held only for Group1 up to level 30, the parallel
  // loader up to the variant's own level. Group2 at level 12 therefore starts the waterfall freely
  // and holds the parallel loader, as 12 <= 30.
  auto vask = Kivra::Make<VaskStrategyAdmobAdapter>(
      StrategyAdsUtils::GetAdConfigs(config, AdPlatform::Admob, AdStrategy::Vask), strategy, removeAds,
      strategy.testStrategy == AdTestStrategy::Group1 && level <= 30);
  auto parallel =
      Kivra::Make<StrategyAdmobAdapter>(StrategyAdsUtils::GetAdConfigs(config, AdPlatform::Admob, AdStrategy::Normal),
                                        strategy, removeAds, level <= _skipLevel);
  _vaskAdapter = vask.Get();
  _adapter = parallel.Get();
  // This order is the priority of every request below, so the waterfall has to stay first.
  _adapters = {vask, parallel};
  BaseAdStrategy* base = this;
  for (auto& a : _adapters) {
    a->OnStrategyAdLoaded.Add(base, &BaseAdStrategy::OnAdLoaded);
    a->OnStrategyAdLoadFailed.Add(base, &BaseAdStrategy::OnAdLoadFailed);
    a->OnStrategyAdShow.Add(base, &BaseAdStrategy::OnAdShow);
    a->OnStrategyAdReward.Add(base, &BaseAdStrategy::OnAdReward);
    a->OnStrategyAdClick.Add(base, &BaseAdStrategy::OnAdClick);
    a->OnStrategyAdRevenue.Add(base, &BaseAdStrategy::OnAdRevenue);
    a->OnStrategyAdShowFailed.Add(base, &BaseAdStrategy::OnAdShowFailed);
    a->OnStrategyAdClose.Add(this, [this](BaseAd* ad) { OnAdClose(ad); });
  }
}

// The result serves twice: as the last level at which the parallel loader starts held, and as the
// level UpdateLevel waits for.
int VaskAdStrategy::InitSkipLevelWithAdTestStrategy(AdTestStrategy s) {
  switch (s) {
    case AdTestStrategy::Group1:
    case AdTestStrategy::Group2:
    case AdTestStrategy::TestLevel30:
      return 30;
    case AdTestStrategy::TestLevel15:
      return 15;
    case AdTestStrategy::TestLevel20:
      return 20;
    case AdTestStrategy::TestLevel50:
      return 50;
    case AdTestStrategy::Normal:
      return 0;
  }
  return 0;
}

void VaskAdStrategy::UpdateLevel(int level) {
  AdsLog::Log("UpdateLevel, Level = " + std::to_string(level));
  _level = level;
  // Only the exact level triggers the release: with TestLevel15, calls with 14 or 16 return here
  // and 15 goes on.
  if (_strategyInfo.testStrategy == AdTestStrategy::Normal || level != _skipLevel) return;
  AdsLog::Log("UpdateLevel, 30秒后，开始加载原ID");
  if (_vaskAdapter) {
    // The waterfall is released at once and the parallel loader 30 seconds later, which gives the
    // waterfall a head start.
    _vaskAdapter->UpdateSkip(false);
  }
  ZorvFramework::Timer* timer = ZorvFramework::Timer::S();
  if (!timer || !_adapter) return;
  // The lambda holds a Ref, not this, and tests it again when the timer fires.
  Kivra::Ref<StrategyAdmobAdapter> parallel = _adapter;
  timer->Post2Really(
      [parallel](int) {
        AdsLog::Log("UpdateLevel, 开始加载原ID的插页广告");
        if (parallel) parallel->UpdateSkip(false);
      },
      30.0f);
}

void VaskAdStrategy::InitAds() {
  for (auto& a : _adapters) a->InitAds();
}

// Interstitials are requested now and rewarded units 10 seconds later, so the two types do not
// start loading together. The delayed half needs a Timer and is not requested without one.
void VaskAdStrategy::PreLoadAds() {
  for (auto& a : _adapters) a->PreLoadAds(AdType::Interstitial);
  ZorvFramework::Timer* timer = ZorvFramework::Timer::S();
  if (!timer) return;
  Kivra::Ref<VaskAdStrategy> self(this);
  timer->Post2Really(
      [self](int) {
        if (!self) return;
        for (auto& a : self->_adapters) a->PreLoadAds(AdType::Reward);
      },
      10.0f);
}

void VaskAdStrategy::RemoveAds() {
  for (auto& a : _adapters) a->RemoveAds();
}

void VaskAdStrategy::CheckAdState() {
  for (auto& a : _adapters) a->CheckAdState();
}

bool VaskAdStrategy::IsAdReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) {
  // any_of stops at the first true, so the parallel loader is not asked once the waterfall is
  // ready.
  return std::ranges::any_of(_adapters, [&](auto& a) { return a->IsReady(adType, adScene, adName, log); });
}

void VaskAdStrategy::HideBanner() {
  for (auto& a : _adapters) a->HideAds(AdType::Banner, "");
}

bool VaskAdStrategy::ShowInterstitial(std::string_view adScene, std::string_view adName) {
  // The early stop matters here: after one loader accepts the show, the other is not asked, so one
  // request cannot start two advertisements.
  return std::ranges::any_of(_adapters, [&](auto& a) { return a->ShowAds(AdType::Interstitial, adScene, adName); });
}

bool VaskAdStrategy::ShowReward(std::string_view adScene, std::string_view adName) {
  return std::ranges::any_of(_adapters, [&](auto& a) { return a->ShowAds(AdType::Reward, adScene, adName); });
}

// Asks each loader and ends each part with "|", so two loaders reporting A and B give "A|B|".
std::string VaskAdStrategy::GetAdState(AdType adType, std::string_view adScene) {
  std::string text;
  for (auto& a : _adapters) text += a->GetAdState(adType, adScene) + "|";
  return text;
}

AdList VaskAdStrategy::GetAds(AdType adType, std::string_view adScene, std::string_view adName) {
  AdList all;
  for (auto& a : _adapters) {
    AdList some = a->GetAds(adType, adScene, adName);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

std::vector<AdConfig> StrategyAdsUtils::GetAdConfigs(const AdPlatformConfig& config, AdPlatform platform,
                                                     AdStrategy strategy) {
  std::vector<AdConfig> out;
  if (config.platform() != platform) return out;
  for (const AdConfig& c : config.adConfigs)
    if (c.strategy() == strategy) out.push_back(c);
  // Equal priorities keep their order in the document: a(1), b(0), c(1) becomes b, a, c.
  std::ranges::stable_sort(out, {}, &AdConfig::priority);
  return out;
}

std::vector<AdConfig> StrategyAdsUtils::GetBannerAdConfigs(const AdPlatformConfig& config, AdPlatform platform,
                                                           AdStrategy strategy) {
  std::vector<AdConfig> out = GetAdConfigs(config, platform, strategy);
  // Erasing keeps the order, so the result is still sorted by priority.
  std::erase_if(out, [](const AdConfig& c) { return c.adType() != AdType::Banner; });
  return out;
}

}  // namespace SdkAdapter
