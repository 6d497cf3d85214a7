#pragma once
// The come-back reward for returning players.
namespace MainGame {

// TODO: planned header of the come-back reward, not written yet; until then
// none is ever due.
class BackRewardActivity_Handle {
 public:
  // TODO: opens the come-back dialog when one is due, and then answers true.
  static bool Initialize() { return false; }
  // TODO: counts a passed level towards the reward.
  static void UsePassAd() {}
};

}  // namespace MainGame
