#pragma once
// A reward cell: an icon by reward type and its "x{0}" count, which can
// double with a flourish.
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/RewardInfo.h"

namespace MainGame {

class RewardView : public Kivra::Component {
  KIVRA_COMPONENT(RewardView, Kivra::Component, canvas, content, reward, count, anim, coins, undo, shuffle, solve,
                  overrideSorting)
 public:
  Kivra::Ref<Kivra::Canvas> canvas;
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<Kivra::UIImage> reward;
  Kivra::Ref<Kivra::Text> count;
  // The sparkle played when the count doubles.
  Kivra::Ref<Kivra::Node> anim;
  Kivra::Sprite coins;
  Kivra::Sprite undo;
  Kivra::Sprite shuffle;
  Kivra::Sprite solve;
  bool overrideSorting = true;
  int GoldValue = 0;

  void InitRewardInfo(const RewardInfo& info);
  void ShowReward();
  Kivra::Tween GoldDoubleAnim();
  void OnEnable() override;
  // The sprite of a reward type, or none.
  const Kivra::Sprite* SpriteOf(RewardType type) const;
};

}  // namespace MainGame
