#pragma once
// Readiness and showing of interstitial and rewarded advertisements.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the advertisement helper, not written yet; until
// then no interstitial is ever allowed.
class AdsHelper : public ZorvFramework::TSingleton<AdsHelper> {
 public:
  bool CheckInterstitialAdsCap() { return false; }
};

}  // namespace MainGame
