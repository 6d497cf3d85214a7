#pragma once
// The earlier advertisement manager, kept beside the strategy manager: one
// adapter per enabled AdMob platform, units by type and scene, an
// exchangeable show strategy and a state check every 45 s. The game does not
// start it; the board only listens to its onAdLoaded.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Delegate.h"
#include "SdkAdapter/Ads/AdConfig.h"
#include "SdkAdapter/Ads/BaseAd.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace SdkAdapter {

using AdUnits = std::vector<Kivra::Own<BaseAd>>;

class BaseAdPlatformAdapter : public Kivra::Object {
 public:
  const AdPlatformConfig& PlatformConfig() const { return m_Config; }
  virtual void Init(const AdPlatformConfig& config) = 0;
  virtual void InitAd(const AdConfig& config) = 0;
  // Banners, then interstitials, then rewarded units.
  void LoadAllAd();
  void LoadAd(AdType adType);

  AdUnits bannerAds, interAds, rewardAds;
  bool inited = false;

 protected:
  AdPlatformConfig m_Config;
};

enum class AdShowStrategy : int32_t { Priority = 0, PlatformRate = 1 };
KIVRA_ENUM_NAMES(AdShowStrategy, Priority, PlatformRate)

class BaseAdShowStrategy {
 public:
  virtual ~BaseAdShowStrategy() = default;
  // The unit shown, or null when none was ready.
  virtual BaseAd* ShowAd(AdUnits& ads) = 0;
};

class AdPriorityShowStrategy final : public BaseAdShowStrategy {
 public:
  BaseAd* ShowAd(AdUnits& ads) override;
};

class AdPlatformRateShowStrategy final : public BaseAdShowStrategy {
 public:
  BaseAd* ShowAd(AdUnits& ads) override;
};

class AdsMgr : public ZorvFramework::TSingleton<AdsMgr> {
 public:
  static constexpr const char* m_LogTag = "[AdsMgrLog]";
  static constexpr const char* m_DefaultAdConfig = "GameConfig/ad_configs";
  static constexpr const char* m_LifeTimeValueKey = "life_time_ad_value";

  // Three frames: read the list of platform documents, build the adapters,
  // load everything and start the checks.
  Kivra::Task<> Init(std::string configFile, bool removeAds);
  // The same from documents already read.
  Kivra::Task<> InitWithConfigs(std::vector<AdPlatformConfig> configs, bool removeAds);
  void CreateAdmob(const AdPlatformConfig& config);
  void OnAdInit(BaseAd* ad);
  void SetAdShowStrategy(AdShowStrategy strategy);
  BaseAdPlatformAdapter* GetPlatConfig(AdPlatform plat) const;
  bool IsAdReady(AdType adType, std::string_view adScene);
  bool ShowInter(std::string_view sceneName);
  bool ShowReward(std::string_view sceneName, Kivra::Callback<BaseAd*, bool> callback, bool retry);
  void ShowBanner(std::string_view adScene);
  void HideBanner();
  void RemoveAds();
  void OnAdRevenue(double value, std::string currency, AdPlatform adPlatform, std::string mediation,
                   std::string precision, std::string format, std::string adUnit);
  void LoadLTV();
  void CheckAdState();

  double ltv() const { return m_LifeTimeValue; }
  bool inited() const { return m_Inited; }
  // Called by the older rewarded unit at its close.
  void ReportReward(BaseAd* ad, bool granted);

  Kivra::Event<AdType> onAdPrepare;
  Kivra::Event<BaseAd*> onAdLoaded, onAdLoadFailed, onAdShow, onAdShowEvent, onAdClick, onAdClickEvent, onAdClose;
  Kivra::Event<double> onAdRevenue, onAdRevenueEvent;

 private:
  bool Show(AdType type, std::map<std::string, AdUnits, std::less<>>& units, std::string_view scene);

  std::vector<AdPlatformConfig> m_AdPlatformConfigs;
  std::map<AdPlatform, Kivra::Own<BaseAdPlatformAdapter>> m_PlatformAdapters;
  std::map<std::string, AdUnits, std::less<>> m_Banners, m_Inters, m_Rewards;
  bool m_Inited = false;
  double m_LifeTimeValue = 0;
  std::unique_ptr<BaseAdShowStrategy> m_AdShowStrategy;
  bool m_IsRemovedAds = false;
  Kivra::Callback<BaseAd*, bool> onAdReward;
  Kivra::Ref<BaseAd> m_CurrentBanner;
  int m_CheckTimerId = -1;
};

}  // namespace SdkAdapter
