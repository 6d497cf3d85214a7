#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>
#include <functional>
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

  // Used by the game board and screen base.
  // TODO: whether a rewarded advertisement is ready.
  bool IsRewardReady() { return false; }
  // TODO: whether an interstitial advertisement is ready.
  bool IsInterstitialReady() { return false; }
  // TODO: the interstitial of a placement path ("win", "lost"); true when one showed.
  bool ShowInterstitial(std::string_view path) {
    (void)path;
    return false;
  }
  // TODO: the banner; the game shows none until the service runs.
  void ShowBanner() {}
  void HideBanner() {}
  // TODO: a rewarded advertisement of a placement; `done(paid, format)` runs
  // once. False when none could be shown (then `done` is not called).
  bool ShowRewardADS_Check_Replace(int32_t placement, int32_t retry, std::function<void(bool, std::string)> done) {
    (void)placement, (void)retry, (void)done;
    return false;
  }
  // TODO: the before-revive interstitial; calls `done` when it is over (at
  // once when none shows).
  void Int_Bef_Revive(std::function<void()> done) {
    if (done) done();
  }
  // TODO: raised for every loaded advertisement, with its unit's type (3: rewarded).
  Kivra::Event<int32_t> OnAdLoaded;
  // TODO: the home interstitial before the game screen opens.
  void CheckHomeInsterAd() {}
  // TODO: the interstitial of the level-5 rule after a win.
  void Level5_PlayInter() {}
};

}  // namespace MainGame
