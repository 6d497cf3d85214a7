#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include <cstdint>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the advertisement helper, not written yet; until
// then no interstitial is ever allowed.
class AdsHelper : public ZorvFramework::TSingleton<AdsHelper> {
 public:
  bool CheckInterstitialAdsCap() { return false; }
  // The level just won, for the strategy's held-back units.
  void UpdateLevel(int32_t level) { (void)level; }
};

}  // namespace MainGame
