#pragma once
// A reward cell: an icon by reward type and its "x{0}" count.
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/RewardInfo.h"

namespace MainGame {

// TODO: planned header of the reward cell, not written yet (its doubling
// tween, particle and own sorting order are missing); until then it shows
// the icon and the count.
class RewardView : public Kivra::Component {
  KIVRA_COMPONENT(RewardView, Kivra::Component, reward, count, coins, undo, shuffle, solve)
 public:
  Kivra::Ref<Kivra::UIImage> reward;
  Kivra::Ref<Kivra::Text> count;
  Kivra::Sprite coins;
  Kivra::Sprite undo;
  Kivra::Sprite shuffle;
  Kivra::Sprite solve;
  int GoldValue = 0;

  // TODO: the owner's cell; coins show their amount, props "x{0}".
  void InitRewardInfo(const RewardInfo& info) {
    GoldValue = info.count;
    if (reward) {
      reward->sprite = info.type == RewardType::Coins     ? coins
                       : info.type == RewardType::Undo    ? undo
                       : info.type == RewardType::Shuffle ? shuffle
                                                          : solve;
    }
    if (count)
      count->text = info.type == RewardType::Coins ? std::to_string(info.count) : "x" + std::to_string(info.count);
  }
};

}  // namespace MainGame
