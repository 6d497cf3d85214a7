#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>

#include <functional>
#include <string>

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
  // TODO: a rewarded advertisement without the replacement logic; the answer
  // is (granted, format). Until then none starts and none answers.
  bool ShowReward(int32_t rewardType, const std::string& adName, bool retry,
                  std::function<void(bool, std::string)> callback) {
    (void)rewardType, (void)adName, (void)retry, (void)callback;
    return false;
  }
  // TODO: an interstitial for the placement path, within the caps.
  bool ShowInterstitial(const std::string& path, const std::string& adName, bool skipCheck,
                        std::function<void()> action, bool skipCheckNoEvent) {
    (void)path, (void)adName, (void)skipCheck, (void)action, (void)skipCheckNoEvent;
    return false;
  }
};

}  // namespace MainGame
