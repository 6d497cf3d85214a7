/*
 * Plays two timed sequences for the cake event: a banner that appears, animates once and fades,
 * and a cake that pops, spins, flies to a target and destroys its own object. Both advance by
 * fixed waits, and a tween started without co_await overlaps the steps after it.
 */
#include "GameScripts/UIModule/Components/Game/Level/CakeBanner.h"

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AudioHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CakeBanner)
KIVRA_REGISTER_COMPONENT(CakeAnim)

Kivra::Task<> CakeBanner::ShowCakeBanner() {
  Kivra::Ref<CakeBanner> self(this);
  co_await Kivra::Seconds(0.5f);
  self->node()->SetActive(true);
  // Undoes the fade of an earlier showing, which left the alpha at 0.
  if (canvas) canvas->alpha = 1;
  if (skeleton) {
    skeleton->color = Kivra::Color(1, 1, 1, 1);
    if (skeleton->state()) skeleton->state()->SetAnimation(0, "animation", false);
  }
  co_await Kivra::Seconds(1.5f);
  if (skeleton) Kivra::Tween::Fade(skeleton.Get(), 0.0f, 0.3f);
  if (canvas) co_await Kivra::Tween::Fade(canvas.Get(), 0.0f, 0.3f);
  self->node()->SetActive(false);
}

Kivra::Task<> CakeBanner::CakeGuid() { co_await Kivra::Seconds(0.5f); }

void CakeAnim::Init(float scale, Kivra::Vec3 pos, Kivra::Vec3 end) {
  // Set before Fly, which reads it for the pop: a scale of 0.5 swells to 0.6.
  _scale = scale;
  node()->SetPosition(pos);
  if (cake) cake->node()->SetLocalScale({scale, scale, scale});
  if (anim) anim->SetActive(false);
  Fly(end);
}

Kivra::Routine CakeAnim::Fly(Kivra::Vec3 end) {
  if (!cake) co_return;
  Kivra::Node* c = cake->node();
  co_await Kivra::Tween::Scale(c, 1.2f * _scale, 0.15f).SetEase(Kivra::Ease::OutBack);
  if (anim) anim->SetActive(true);
  Kivra::Tween::Scale(c, 1.0f, 0.2f).SetEase(Kivra::Ease::OutBack);
  co_await Kivra::Seconds(0.25f);
  Kivra::Tween::LocalRotate(c, -360, 0.5f).SetEase(Kivra::Ease::InOutQuad);
  co_await Kivra::Seconds(0.2f);
  // The flight takes 0.5 s. The fade starts 0.3 s in and lasts 0.2 s, so the cake vanishes just as
  // it arrives.
  Kivra::Tween::Move(c, end, 0.5f);
  Kivra::Tween::Scale(c, 0.56f, 0.2f).SetEase(Kivra::Ease::OutBack);
  co_await Kivra::Seconds(0.3f);
  Kivra::Tween::Fade(cake.Get(), 0.0f, 0.2f);
  AudioHelper::S().PlaySoundShootDelay("rank_get_cake", 0.2f);
  co_await Kivra::Seconds(0.2f);
  node()->Destroy();
}

}  // namespace MainGame
