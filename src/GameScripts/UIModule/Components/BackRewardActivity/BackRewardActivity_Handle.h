#pragma once
// The come-back reward: a player back after some days away gets a few levels
// without interstitials.

namespace MainGame {

// TODO: planned header of the come-back reward, not written yet; until then
// no pass is free of interstitials.
class BackRewardActivity_Handle {
 public:
  static BackRewardActivity_Handle* S() {
    static BackRewardActivity_Handle instance;
    return &instance;
  }
  // TODO: interstitial-free passes remain.
  bool GetPassCount() { return false; }
  // TODO: opens the come-back dialog when one is due, and then answers true.
  static bool Initialize() { return false; }
  // TODO: counts a passed level towards the reward.
  static void UsePassAd() {}
};

}  // namespace MainGame
