/*
 * Defines the strategy interface the manager works with and its one implementation here, built on
 * two loaders. Calls go down through the virtual methods to the adapters. Events come back up
 * through the On methods, each of which raises the matching OnStrategy event that the manager
 * subscribes to. StrategyAdsUtils picks and sorts the units that each adapter is built from.
 */
#pragma once
// Between the manager and the adapters: splits the units between the
// waterfall and the parallel loader, holds some back until a level by the
// experiment variant, asks the adapters in order (waterfall first) and
// passes every unit event up.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"
#include "SdkAdapter/Ads/StrategyAdapters.h"

namespace SdkAdapter {

// Holds the settings and events a strategy shares with its owner. The forwarders are non-virtual
// except OnAdClose, so close is the one event a subclass can intercept by overriding.
class BaseAdStrategy : public Kivra::Object {
 public:
  // The argument order differs from that of VaskAdStrategy, which takes removeAds before the
  // strategy info.
  BaseAdStrategy(const AdPlatformConfig& config, AdStrategyInfo info, bool removeAds)
      : config(config), isRemoveAds(removeAds), adStrategyInfo(info) {}

  virtual void UpdateLevel(int level) = 0;
  virtual void InitAds() = 0;
  virtual void PreLoadAds() = 0;
  virtual void RemoveAds() = 0;
  virtual void CheckAdState() = 0;
  virtual bool IsAdReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) = 0;
  virtual bool ShowBanner(std::string_view adScene) = 0;
  virtual void HideBanner() = 0;
  // True means that a unit accepted the show. It can still fail afterwards, which is told through
  // OnStrategyAdShowFailed.
  virtual bool ShowInterstitial(std::string_view adScene, std::string_view adName) = 0;
  virtual bool ShowReward(std::string_view adScene, std::string_view adName) = 0;
  virtual std::string GetAdState(AdType adType, std::string_view adScene) = 0;
  virtual AdList GetAds(AdType adType, std::string_view adScene, std::string_view adName) = 0;
  virtual void OnAdClose(BaseAd* ad) { OnStrategyAdClose.Invoke(ad); }

  void OnAdLoaded(BaseAd* ad) { OnStrategyAdLoaded.Invoke(ad); }
  void OnAdLoadFailed(BaseAd* ad) { OnStrategyAdLoadFailed.Invoke(ad); }
  void OnAdShow(BaseAd* ad) { OnStrategyAdShow.Invoke(ad); }
  void OnAdReward(BaseAd* ad, bool isSuccess) { OnStrategyAdReward.Invoke(ad, isSuccess); }
  void OnAdClick(BaseAd* ad) { OnStrategyAdClick.Invoke(ad); }
  void OnAdShowFailed(BaseAd* ad) { OnStrategyAdShowFailed.Invoke(ad); }
  void OnAdRevenue(const AdRevenueReport& r) { OnStrategyAdRevenue.Invoke(r); }

  Kivra::Event<BaseAd*> OnStrategyAdLoaded, OnStrategyAdLoadFailed, OnStrategyAdShow, OnStrategyAdClick,
      OnStrategyAdClose, OnStrategyAdShowFailed;
  // The flag tells whether the reward was earned.
  Kivra::Event<BaseAd*, bool> OnStrategyAdReward;
  // The report is passed by reference, so a listener that needs it after the call has to copy it.
  Kivra::Event<const AdRevenueReport&> OnStrategyAdRevenue;

 protected:
  // A copy, so later changes to the caller's configuration do not reach the strategy.
  AdPlatformConfig config;
  bool isRemoveAds;
  AdStrategyInfo adStrategyInfo;
};

class VaskAdStrategy final : public BaseAdStrategy {
 public:
  VaskAdStrategy(const AdPlatformConfig& config, bool removeAds, AdStrategyInfo strategy, int level);

  // The level at which the variant releases its held-back units; 0 for none.
  static int InitSkipLevelWithAdTestStrategy(AdTestStrategy s);

  void UpdateLevel(int level) override;
  void InitAds() override;
  void PreLoadAds() override;
  void RemoveAds() override;
  void CheckAdState() override;
  bool IsAdReady(AdType adType, std::string_view adScene, std::string_view adName, bool log) override;
  // Banners are not shown by this strategy, though HideBanner still passes the request on to the
  // adapters.
  bool ShowBanner(std::string_view) override { return false; }
  void HideBanner() override;
  bool ShowInterstitial(std::string_view adScene, std::string_view adName) override;
  bool ShowReward(std::string_view adScene, std::string_view adName) override;
  std::string GetAdState(AdType adType, std::string_view adScene) override;
  AdList GetAds(AdType adType, std::string_view adScene, std::string_view adName) override;

  // Null when the configured platform is not Admob, because the constructor then builds no
  // adapters; the same holds for parallelAdapter.
  VaskStrategyAdmobAdapter* vaskAdapter() const { return _vaskAdapter.Get(); }
  StrategyAdmobAdapter* parallelAdapter() const { return _adapter.Get(); }
  int skipLevel() const { return _skipLevel; }

 private:
  // Owns the adapters, in the order in which they are asked.
  std::vector<Kivra::Own<BaseStrategyAdapter>> _adapters;
  // These two refer to the same objects as _adapters by their concrete types, because UpdateSkip
  // is not part of the common adapter interface.
  Kivra::Ref<VaskStrategyAdmobAdapter> _vaskAdapter;
  Kivra::Ref<StrategyAdmobAdapter> _adapter;
  AdStrategyInfo _strategyInfo;
  int _level;
  // Worked out once from the variant at construction; level changes are compared with it but do
  // not alter it.
  int _skipLevel;
};

// Stateless selection of configuration entries; the results are copies, so the source document is
// left unchanged.
class StrategyAdsUtils {
 public:
  // The entries of one loader, by ascending priority; none for another platform.
  static std::vector<AdConfig> GetAdConfigs(const AdPlatformConfig& config, AdPlatform platform, AdStrategy strategy);
  static std::vector<AdConfig> GetBannerAdConfigs(const AdPlatformConfig& config, AdPlatform platform,
                                                  AdStrategy strategy);
};

}  // namespace SdkAdapter
