#pragma once
// The reward dialog of the win chest: opened with the list of rewards.

namespace MainGame {

// TODO: planned header of the reward dialog, not written yet.
class RewardPanel {};

}  // namespace MainGame
