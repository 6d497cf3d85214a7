#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Core/Delegate.h"

#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the advertisement helper, not written yet; until
// then no advertisement is started and no interstitial is ever allowed.
class AdsHelper : public ZorvFramework::TSingleton<AdsHelper> {
 public:
  void OnSingletonInit() override { RemoveAds = SaveData::RemoveAds(); }
  // TODO: starts the advertisement service.
  void Init() {}
  bool CheckInterstitialAdsCap() { return false; }
  // Rewarded advertisements shown so far, as stored.
  int32_t RewardCount() const { return SaveData::RewardedAdNumber(); }
  // Read when the helper is made; set when advertisements are removed.
  bool RemoveAds = false;
  // The level just won, for the strategy's held-back units.
  void UpdateLevel(int32_t level) { (void)level; }

  // TODO: a rewarded advertisement (of that unit, or any) is ready to show.
  bool IsRewardReady(std::string_view adName = {}) {
    (void)adName;
    return false;
  }
  // TODO: an interstitial (of that unit, or any) is ready to show.
  bool IsInterstitialReady(std::string_view adName = {}) {
    (void)adName;
    return false;
  }
  // TODO: starts the rewarded advertisement of a placement, or its replacement; the callback later
  // gets (granted, format). False when nothing started: the callback never runs then.
  bool ShowRewardADS_Check_Replace(int32_t rewardType, bool retry, Kivra::Callback<bool, std::string> callback) {
    (void)rewardType;
    (void)retry;
    (void)callback;
    return false;
  }
  // TODO: offers an interstitial for the path; true when one started.
  bool ShowInterstitial(std::string_view path) {
    (void)path;
    return false;
  }
};

}  // namespace MainGame
