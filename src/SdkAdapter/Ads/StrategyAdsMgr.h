#pragma once
// The one door to advertisements: reads the unit document, builds the
// strategy, answers readiness, shows, hears the units' events, and turns each
// paid impression into revenue reports while keeping the lifetime value and
// the show counters in the plain preference store.
#include <string>
#include <string_view>

#include "Engine/Async/Task.h"
#include "Engine/Core/Delegate.h"
#include "SdkAdapter/Ads/VaskAdStrategy.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace SdkAdapter {

class StrategyAdsMgr : public ZorvFramework::TSingleton<StrategyAdsMgr> {
 public:
  static constexpr const char* m_LifeTimeValueKey = "life_time_ad_value";
  static constexpr const char* KEY_INTER_COUNT = "inter_count";
  static constexpr const char* KEY_REWARD_COUNT = "reward_count";
  static constexpr float SimpleEventPercentage = 0.05f;

  // Three frames; a second call after a finished one does nothing.
  Kivra::Task<> Init(std::string configFile, bool removeAds, int level, AdStrategyInfo info);
  void UpdateLevel(int level);
  void RemoveAds();
  bool IsAdReady(AdType adType, std::string_view adScene, std::string_view adName);
  bool ShowInter(std::string_view sceneName, std::string_view adName);
  // `callback` answers once: true when the reward was earned, false when the
  // advertisement closed or failed without it. A later request replaces it.
  bool ShowReward(std::string_view sceneName, std::string_view adName, Kivra::Callback<BaseAd*, bool> callback,
                  bool retry);
  AdList GetAds(AdType adType, std::string_view adScene, std::string_view adName);
  void OnAdRevenue(const AdRevenueReport& report);
  void LoadLTV();
  void PreLoadAllAd();
  void StartCheckAdState();

  double ltv() const { return m_LifeTimeValue; }
  int InterCount() const { return _interCount; }
  int RewardCount() const { return _rewardCount; }
  bool inited() const { return m_Inited; }
  BaseAdStrategy* strategy() const { return _adStrategy.Get(); }

  Kivra::Event<AdType> onAdPrepare;
  Kivra::Event<BaseAd*> onAdLoaded, onAdLoadFailed, onAdShow, onAdClick, onAdClose, onAdShowFailed;
  Kivra::Event<double> onAdRevenue;

 private:
  void InitAdStrategy();
  void OnStrategyReward(BaseAd* ad, bool earned);
  void OnStrategyClose(BaseAd* ad);
  void OnStrategyShowFailed(BaseAd* ad);
  void AnswerReward(BaseAd* ad, bool earned);
  void OnRevenueOnMainThread(AdRevenueReport report);

  AdPlatformConfig m_AdPlatformConfig;
  AdStrategyInfo m_AdStrategyInfo;
  Kivra::Own<BaseAdStrategy> _adStrategy;
  int m_CurrentLevel = 0;
  bool m_Inited = false;
  bool m_Initing = false;
  double m_LifeTimeValue = 0;
  bool m_IsRemovedAds = false;
  int _interCount = 0;
  int _rewardCount = 0;
  Kivra::Callback<BaseAd*, bool> onAdReward;
};

}  // namespace SdkAdapter
