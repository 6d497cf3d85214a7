#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>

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
  // TODO: whether a rewarded advertisement is loaded; none is until the service runs.
  bool IsRewardReady() { return false; }
  // TODO: the banner; the game shows none until the service runs.
  void ShowBanner() {}
  void HideBanner() {}
};

}  // namespace MainGame
