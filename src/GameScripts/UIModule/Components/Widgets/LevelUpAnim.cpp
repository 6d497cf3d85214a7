/*
 * Plays a timed flourish on two images, their canvas groups and short-lived clones. PlayAnim
 * raises `_run` and hands the number to PlayLevelUpAnim, which resets the stage, starts the tweens
 * and makes the dots. After each wait the routine compares its number with `_run`, so an older
 * play stops there and leaves the stage to the newer one.
 */
#include "GameScripts/UIModule/Components/Widgets/LevelUpAnim.h"

#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(LevelUpAnim)

namespace {

void Transparent(Kivra::CanvasGroup* group) {
  if (group) group->alpha = 0;
}

// There and back: the first leg, a pause, then the way across.
void Cross(Kivra::UIImage* image, Kivra::CanvasGroup* group, float out, float across) {
  if (image) {
    auto move = Kivra::Sequence::Create();
    move.Append(Kivra::Tween::LocalMoveX(image->node(), out, 0.4f));
    move.AppendInterval(0.4f);
    move.Append(Kivra::Tween::LocalMoveX(image->node(), across, 0.5f));
    move.SetLink(image);
  }
  // The fade lasts 1.5 s against the move's 1.3 s: it turns down at 1.2 s, so the image is already
  // dimming as it arrives.
  if (group) {
    auto fade = Kivra::Sequence::Create();
    fade.Append(Kivra::Tween::Fade(group, 1, 0.4f));
    fade.AppendInterval(0.8f);
    fade.Append(Kivra::Tween::Fade(group, 0, 0.3f));
    fade.SetLink(group);
  }
}

}  // namespace

void LevelUpAnim::Start() {
  Transparent(leftCanvasGroup.Get());
  Transparent(rightCanvasGroup.Get());
}

void LevelUpAnim::PlayAnim() { PlayLevelUpAnim(++_run); }

void LevelUpAnim::ClearDots() {
  for (Kivra::Ref<Kivra::Node>& dot : _dots)
    if (dot) dot->Destroy();
  _dots.clear();
}

void LevelUpAnim::MakeDots(Kivra::UIImage* image, float x) {
  if (!image) return;
  for (int k = 0; k < kDotsPerSide; ++k) {
    Kivra::Own<Kivra::Node> dot = Kivra::Clone(image->node(), node());
    if (!dot) continue;
    Kivra::Tween::KillTarget(dot.Get());
    dot->SetLocalPosition({x, 0, 0});
    dot->SetLocalScale({1, 1, 1});
    if (Kivra::RectTransform* rect = dot->rectTransform()) rect->SetSizeDelta({kDotSize, kDotSize});
    // Eight steps of 45 degrees close the ring: dot 2, at 90 degrees, ends 70 straight above `x`.
    const float a = glm::radians(45.0f * float(k));
    Kivra::Tween::LocalMove(dot.Get(), {x + kDotRun * std::cos(a), kDotRun * std::sin(a), 0}, 0.3f);
    if (auto* picture = dot->GetComponent<Kivra::UIImage>()) {
      Kivra::Color c = picture->color;
      c.a = 0.8f;
      picture->color = c;
      // Faded out after 1.1 s, within the 1.5 s the routine waits before it destroys the dots.
      Kivra::Tween::Fade(picture, 0, 0.8f).SetDelay(0.3f);
    }
    _dots.emplace_back(dot.Get());
  }
}

Kivra::Routine LevelUpAnim::PlayLevelUpAnim(int run) {
  ClearDots();
  for (Kivra::CanvasGroup* group : {leftCanvasGroup.Get(), rightCanvasGroup.Get()})
    if (group) {
      // The fade is stopped before the alpha is cleared, or an earlier play's tween could raise it
      // again.
      Kivra::Tween::KillTarget(group);
      Transparent(group);
    }
  co_await Kivra::Seconds(0.3f);
  if (run != _run) co_return;
  for (Kivra::UIImage* image : {left.Get(), right.Get()})
    if (image) {
      Kivra::Tween::KillTarget(image->node());
      image->node()->SetLocalPosition({0, 0, 0});
    }
  Cross(left.Get(), leftCanvasGroup.Get(), -kSide, kSide);
  Cross(right.Get(), rightCanvasGroup.Get(), kSide, -kSide);
  // 0.4 s out and 0.4 s of pause: the dots burst where the images stand, just as these start back.
  co_await Kivra::Seconds(0.8f);
  if (run != _run) co_return;
  MakeDots(left.Get(), -kSide);
  MakeDots(right.Get(), kSide);
  co_await Kivra::Seconds(1.5f);
  if (run == _run) ClearDots();
}

}  // namespace MainGame
