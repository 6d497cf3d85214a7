#pragma once
// The reward flights of the effect panel: coins to a counter, a prop's gain.
#include "Engine/Core/Math.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/Model/GameDefine.h"

namespace MainGame {

class GameReward : public Kivra::Component {
  KIVRA_COMPONENT(GameReward, Kivra::Component, anim, addPropAnim, undo, solve, shuffle)
 public:
  // The templates of a coin flight and of a prop effect.
  Kivra::Own<Kivra::Template> anim;
  Kivra::Own<Kivra::Template> addPropAnim;
  Kivra::Sprite undo;
  Kivra::Sprite solve;
  Kivra::Sprite shuffle;

  // Coins from the world position `pos` to `tf`; with `notify` the counters
  // show the new balance 0.7 s after the start.
  void ShowAddCoins(Kivra::Node* tf, Kivra::Vec3 pos, bool notify);
  void ShowAddProps(RewardType type, Kivra::Vec3 pos);

  Kivra::Node* runningCoins() const { return _anim.Get(); }
  Kivra::Node* runningProp() const { return _addPropAnim.Get(); }

 private:
  Kivra::Routine NotifyLater();
  Kivra::Routine RemoveLater(Kivra::Ref<Kivra::Node> effect);

  Kivra::Ref<Kivra::Node> _anim;
  Kivra::Ref<Kivra::Node> _addPropAnim;
};

}  // namespace MainGame
