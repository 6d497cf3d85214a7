#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>
#include <string>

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

  // TODO: a rewarded advertisement is loaded and may show.
  bool IsRewardReady() { return false; }
  // TODO: an interstitial is loaded and may show.
  bool IsInterstitialReady() { return false; }
  // TODO: shows the rewarded placement (an interstitial may stand in); answers
  // whether one shows. The callback gets whether it paid and its format
  // ("rv" or "inter"), a failure or a skip included. Until then none shows,
  // the callback is not called, and the "ads_failed" toast is the caller's.
  bool ShowRewardADS_Check_Replace(int32_t placement, bool retry, Kivra::Callback<bool, std::string> callback) {
    (void)placement, (void)retry, (void)callback;
    return false;
  }
  // TODO: raised for every loaded advertisement, with its unit's type (3: rewarded).
  Kivra::Event<int32_t> OnAdLoaded;
  // TODO: the home interstitial before the game screen opens.
  void CheckHomeInsterAd() {}
  // TODO: the interstitial of the level-5 rule after a win.
  void Level5_PlayInter() {}
};

}  // namespace MainGame
