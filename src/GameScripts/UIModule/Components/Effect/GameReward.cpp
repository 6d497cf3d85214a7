/*
 * Launches the coin and prop effects from templates, keeping at most one current effect of each
 * kind: a new request destroys the previous one first. Coin flights can trigger a delayed refresh
 * of the balance, and prop effects are removed on a timer.
 */
#include "GameScripts/UIModule/Components/Effect/GameReward.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameReward)

void GameReward::ShowAddCoins(Kivra::Node* tf, Kivra::Vec3 pos, bool notify) {
  if (_anim) _anim->Destroy();
  if (!anim) return;
  const Kivra::Vec3 end = tf ? tf->position() : pos;
  _anim = AddCoinsAnim::Launch(*anim, node(), pos, end);
  if (!_anim) return;
  if (notify) NotifyLater();
}

Kivra::Routine GameReward::NotifyLater() {
  co_await Kivra::Seconds(0.7f);
  UserMgr::S().NotifyUpdateCoins();
}

void GameReward::ShowAddProps(RewardType type, Kivra::Vec3 pos) {
  if (_addPropAnim) _addPropAnim->Destroy();
  if (!addPropAnim) return;
  const Kivra::Sprite* sprite = type == RewardType::Undo      ? &undo
                                : type == RewardType::Solve   ? &solve
                                : type == RewardType::Shuffle ? &shuffle
                                                              : nullptr;
  // Other reward types have no prop sprite and start no effect.
  if (!sprite) return;
  Kivra::Own<Kivra::Node> effect = addPropAnim->Instantiate(node());
  if (!effect) return;
  _addPropAnim = effect.Get();
  effect->SetPosition(pos);
  effect->SetLocalScale({1, 1, 1});
  if (auto* prop = effect->GetComponent<AddProp>()) prop->PlayAddPropAnim(*sprite);
  RemoveLater(Kivra::Ref<Kivra::Node>(effect.Get()));
}

// Holds its own reference instead of reading _addPropAnim, which may name a newer effect by then:
// with starts at 0 s and 1 s, the timer ending at 1.5 s must leave the second effect alone.
Kivra::Routine GameReward::RemoveLater(Kivra::Ref<Kivra::Node> effect) {
  co_await Kivra::Seconds(1.5f);
  if (effect) effect->Destroy();
}

}  // namespace MainGame
