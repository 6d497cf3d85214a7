#pragma once
// The game's advertisement policy and the only door to advertisements: when
// an interstitial may show (a level gate, a gap by experiment group, the
// come-back reward's veto), which placement a rewarded request serves and
// whether an interstitial stands in for it, the return-to-app, home, level-5
// and before-revive interstitials, the remove-ads offer after a won level's
// interstitial, and the advertisement analytics.
//
//   AdsHelper::S().ShowRewardADS_Check_Replace(1, false, {this, &GamePanel::OnUndoReward});
//   void GamePanel::OnUndoReward(bool granted, std::string format) { ... }  // "rv" or "inter"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Delegate.h"
#include "GameScripts/Constants.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace SdkAdapter {
class BaseAd;
}

namespace MainGame {

// The result formats a rewarded request's callback receives.
struct AdsType {
  static constexpr const char* Banner = "banner";
  static constexpr const char* Interstitial = "inter";
  static constexpr const char* Reward = "rv";
};

class AdsHelper : public ZorvFramework::TSingleton<AdsHelper> {
 public:
  static constexpr const char* BannerAd = "banner";
  static constexpr const char* InterstitialAd = "inter";
  static constexpr const char* RewardAd = "reward";
  static constexpr const char* AdNameP0 = "P0";
  static constexpr const char* AdNameP1 = "P1";
  static constexpr const char* AdNameP2 = "P2";
  static constexpr const char* N5 = "N5";
  // The flag a won level's interstitial leaves for the remove-ads offer.
  static constexpr const char* NeedShowRemoveAdsKey = Constants::KEY_NEED_SHOW_REMOVE_ADS;

  using Answer = Kivra::Callback<bool, std::string>;

  void OnSingletonInit() override;

  // Start-up: picks the unit document and the variant, starts the manager.
  void Init();
  // The level just stored, for the units held back until a level.
  void UpdateLevel(int32_t level);

  // Rewarded advertisements that paid their reward since install.
  int32_t RewardCount() const;
  bool RemoveAds() const { return _removeAds; }
  // After the remove-ads product is bought and claimed, or restored.
  void DoRemoveAds();

  // An empty name asks for any unit.
  bool IsInterstitialReady(std::string_view adName = {});
  bool IsRewardReady(std::string_view adName = {});
  // The unit id of the first interstitial of that name.
  std::string GetInterstitialAdName(std::string_view adName);
  // Whether an interstitial may show now (level, gap, come-back passes).
  bool CheckInterstitialAdsCap();

  // True when an interstitial started showing. Placements outside the rules
  // pass only the path.
  bool ShowInterstitial(std::string_view path, std::string_view adName = {}, bool SkipCheck = false,
                        Answer _action = nullptr, bool SkipCheckNoEvent = false);
  // Every rewarded placement asks here; an interstitial may stand in. True
  // when something started; `callback` then answers once (granted, format).
  // On false it is dropped and the caller shows its own toast.
  bool ShowRewardADS_Check_Replace(int32_t rewardType, bool retry, Answer callback);
  // A rewarded advertisement without the stand-in.
  bool ShowReward(int32_t rewardType, std::string_view adName, bool retry, Answer callback);

  // Fixed placements.
  void CheckHomeInsterAd();
  void Level5_PlayInter();
  // Calls `action` in the end: at once, or after the interstitial and 0.1 s.
  void Int_Bef_Revive(Kivra::Callback<> action);

  // Banners are not used.
  bool HasBanner() const { return false; }
  bool CheckHasBanner() const { return false; }
  void ShowBanner() {}
  void HideBanner() {}

  // The placement's name for analytics; "None" outside 1 to 13.
  std::string GetRewardType() const { return GetRewardType(_rewardType); }
  static std::string GetRewardType(int32_t type);
  std::string GetInterstitialType() const;

  // Raised for every loaded advertisement, with its unit's type (3: rewarded).
  Kivra::Event<int32_t> OnAdLoaded;

  // Result of the last interstitial show, and the gap it was checked against.
  bool ShowInterstitialAd = false;
  float GapTime = 120000;

  // When the player last left the app or an advertisement last showed or
  // closed; when an advertisement was last requested; the next home check is
  // the run's first. One set per run (per engine).
  Kivra::DateTime Return_dateTime_Event = Kivra::DateTime::MinValue();
  Kivra::DateTime AdsShowTime = Kivra::DateTime::MaxValue();
  bool HomeFristClickLevelBtn = true;

  const std::vector<std::string>& AdNames() const { return _adNames; }

 private:
  void InitStrategyAdsMgr();
  float GetTEST_Time();
  void OnAdShow(SdkAdapter::BaseAd* ad);
  void OnAdClose(SdkAdapter::BaseAd* ad);
  void OnAdClick(SdkAdapter::BaseAd* ad);
  void OnAdShowFailed(SdkAdapter::BaseAd* ad);
  void OnAdLoadedRelay(SdkAdapter::BaseAd* ad);
  void OnStrategyAdsMgrRevenueEvent(double value);
  void OnRewardedAd(SdkAdapter::BaseAd* ad);
  void OpenWaitingRemoveAdsOffer();
  void LogShowAdCount();
  void LogADLTVEvents(double allLtv);
  void OnApplicationPause(bool paused);
  void ShowHotStartAd();
  void ResertHotTime();
  Kivra::Task<> ShowHotIns(std::string name);
  Kivra::Task<> LogRewardCloseLater(Kivra::Ref<SdkAdapter::BaseAd> ad);
  Kivra::Task<> BeforeRevive(Kivra::Callback<> action, bool show);

  int64_t _lastTime = 0;
  bool _removeAds = false;
  int32_t _rewardType = 0;
  std::string _InterstitialType;
  bool _isRewardedAd = false;
  int32_t _ShowInterstitialAdLevelID = 9;
  Answer OnRewardReplace;
  std::vector<std::string> _adNames{AdNameP0, AdNameP1, AdNameP2, N5};
  bool _inited = false;
};

}  // namespace MainGame
