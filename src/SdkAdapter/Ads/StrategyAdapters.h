#pragma once
// An adapter owns the units of one loader and decides when each loads: the
// waterfall (Vask units, "P0" "P1" "P2") loads one unit after another in
// priority order until one fills; the parallel loader (Normal units, "N5")
// loads them all at once, each retrying by itself. Both can be held back
// until a level, and both check periodically that something is ready.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/OrderedMap.h"
#include "SdkAdapter/Ads/AdConfig.h"
#include "SdkAdapter/Ads/BaseAd.h"

namespace SdkAdapter {

using AdList = std::vector<Kivra::Own<BaseAd>>;

// One paid impression.
struct AdRevenueReport {
  double value = 0;
  std::string currency;
  AdPlatform platform = AdPlatform::Admob;
  std::string mediation;
  std::string precision;
  std::string format;  // "Interstitial" or "Reward"
  std::string adUnit;
  AdType adType = AdType::Interstitial;
};

class BaseStrategyAdapter : public Kivra::Object {
 public:
  BaseStrategyAdapter(std::vector<AdConfig> configs, AdStrategyInfo adStrategy, bool removeAds)
      : configs(std::move(configs)), isRemovedAds(removeAds), adStrategy(adStrategy) {}

  virtual void InitAds() = 0;
  virtual void RemoveAds() = 0;
  virtual void CheckAdState() = 0;
  virtual void PreLoadAds(AdType adType) = 0;
  virtual void LoadAds(AdType adType, std::string_view adScene) = 0;
  virtual bool IsReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) = 0;
  virtual bool ShowAds(AdType adType, std::string_view adScene, std::string_view adName) = 0;
  virtual void HideAds(AdType adType, std::string_view adScene) = 0;
  virtual std::string GetAdState(AdType adType, std::string_view adScene) = 0;
  virtual AdList GetAds(AdType adType, std::string_view adScene, std::string_view adName) = 0;

  virtual void OnAdLoaded(BaseAd* ad) { OnStrategyAdLoaded.Invoke(ad); }
  virtual void OnAdLoadFailed(BaseAd* ad) { OnStrategyAdLoadFailed.Invoke(ad); }
  virtual void OnAdShow(BaseAd* ad) { OnStrategyAdShow.Invoke(ad); }
  virtual void OnAdReward(BaseAd* ad, bool reward) { OnStrategyAdReward.Invoke(ad, reward); }
  virtual void OnAdClick(BaseAd* ad) { OnStrategyAdClick.Invoke(ad); }
  virtual void OnAdClosed(BaseAd* ad) { OnStrategyAdClose.Invoke(ad); }
  virtual void OnAdLoadTimeOut(BaseAd* ad) { (void)ad; }
  // A show that failed after it was accepted.
  virtual void OnAdShowFailed(BaseAd* ad) { OnStrategyAdShowFailed.Invoke(ad); }

  const std::vector<AdConfig>& adConfigs() const { return configs; }

  Kivra::Event<BaseAd*> OnStrategyAdLoaded, OnStrategyAdLoadFailed, OnStrategyAdShow, OnStrategyAdClick,
      OnStrategyAdClose, OnStrategyAdShowFailed;
  Kivra::Event<BaseAd*, bool> OnStrategyAdReward;
  Kivra::Event<const AdRevenueReport&> OnStrategyAdRevenue;

 protected:
  std::vector<AdConfig> configs;
  bool isRemovedAds;
  AdStrategyInfo adStrategy;
};

class BaseAdmobStrategyAdapter : public BaseStrategyAdapter {
 public:
  BaseAdmobStrategyAdapter(std::vector<AdConfig> configs, AdStrategyInfo adStrategy, bool removeAds);

  void InitAds() override;
  void RemoveAds() override;
  bool IsReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) override;
  bool ShowAds(AdType adType, std::string_view adScene, std::string_view adName) override;
  void HideAds(AdType adType, std::string_view adScene) override;
  AdList GetAds(AdType adType, std::string_view adScene, std::string_view adName) override;

  static AdList FormatAdWithAdName(const AdList* ads, std::string_view adName);

 protected:
  // The units of a type and scene as they are kept; null for none.
  virtual const AdList* StoredAds(AdType adType, std::string_view adScene) const;

  Kivra::OrderedMap<std::string, AdList> interstitials;
  Kivra::OrderedMap<std::string, AdList> rewards;
};

// Scaled-time periods of both adapters, by pace.
struct AdPace {
  static float CheckPeriod(AdLoadStrategy s) { return s == AdLoadStrategy::Slow ? 180.0f : 60.0f; }
  static int MaxRetry(AdLoadStrategy s) { return s == AdLoadStrategy::Slow ? 2 : 3; }
  // The wait after the n-th pass of the waterfall that found nothing.
  static float PassWait(AdLoadStrategy s, int n);
};

class VaskStrategyAdmobAdapter final : public BaseAdmobStrategyAdapter {
 public:
  VaskStrategyAdmobAdapter(std::vector<AdConfig> configs, AdStrategyInfo info, bool removeAds, bool skip);

  void InitAds() override;
  void RemoveAds() override;
  std::string GetAdState(AdType adType, std::string_view adScene) override;
  void CheckAdState() override;
  void PreLoadAds(AdType adType) override;
  void LoadAds(AdType, std::string_view) override {}
  void OnAdLoaded(BaseAd* ad) override;
  void OnAdLoadFailed(BaseAd* ad) override;
  void OnAdLoadTimeOut(BaseAd* ad) override;
  void OnAdClosed(BaseAd* ad) override;

  void UpdateSkip(bool skip);
  void LoadInterstitialAdQueue(bool retry);
  void LoadRewardAdQueue(bool retry);
  void LoadNextAd(AdType adType, std::string_view adScene);
  void DoCheckInterAdState();
  void DoCheckRewardAdState();

  bool skip() const { return _skip; }

 private:
  struct Queue {
    AdList ads;
    int index = 0;
    int retryCount = 0;
    bool loadFinished = false;
    int checkTimerId = -1;
  };
  // One queue a type, whatever the scene.
  const AdList* StoredAds(AdType adType, std::string_view adScene) const override;
  void LoadQueue(Queue& q, bool retry, bool reward);
  void Check(Queue& q, bool reward);
  Queue& QueueOf(const BaseAd* ad) { return ad->adConfig().adType() == AdType::Reward ? _rewards : _inters; }

  Queue _inters, _rewards;
  int _maxRetryCount;
  bool _skip;
};

class StrategyAdmobAdapter final : public BaseAdmobStrategyAdapter {
 public:
  StrategyAdmobAdapter(std::vector<AdConfig> configs, AdStrategyInfo info, bool removeAds, bool skip);

  void CheckAdState() override;
  void PreLoadAds(AdType adType) override;
  void LoadAds(AdType, std::string_view) override {}
  std::string GetAdState(AdType adType, std::string_view adScene) override;

  void UpdateSkip(bool skip);
  void PreLoadInterstitialAds();
  void PreLoadRewardAds();
  // The interstitials' checks, every check period from `delay` plus one on,
  // unless the adapter skips them when `delay` has passed.
  void CheckInterAdState(float delay);
  float CheckPeriod() const;

  bool skip() const { return _skip; }

 private:
  void CheckAll(Kivra::OrderedMap<std::string, AdList>& units);

  bool _skip;
  int _checkInterTimerId = -1;
  int _checkRewardTimerId = -1;
};

}  // namespace SdkAdapter
