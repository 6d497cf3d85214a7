/*
 * Drives a two-state switch by two routes: Show sets labels, track and knob at once, while Slide
 * tweens the labels and knob and swaps the track at the end. Both store the new state first, so
 * Enable() already gives the target during a slide. While _anim is set, clicks are dropped and
 * UpdateEnable goes through Slide.
 */
#include "GameScripts/UIModule/Components/Settings/SettingSwitch.h"

#include <utility>

#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AudioHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SettingSwitch)

namespace {
constexpr float kKnobX = 55;
constexpr float kKnobY = -4;
constexpr float kSlide = 0.2f;
}  // namespace

void SettingSwitch::UpdateImageAlpha(Kivra::UIImage* image, float alpha) {
  if (!image) return;
  Kivra::Color c = image->color;
  c.a = alpha;
  image->color = c;
}

void SettingSwitch::Init(bool enable) { Show(enable); }

void SettingSwitch::Show(bool enable) {
  _enable = enable;
  if (bg) bg->sprite = enable ? enableBg : disableBg;
  UpdateImageAlpha(left.Get(), enable ? 1.0f : 0.0f);
  UpdateImageAlpha(right.Get(), enable ? 0.0f : 1.0f);
  if (point) point->SetLocalPosition({enable ? kKnobX : -kKnobX, kKnobY, 0});
}

void SettingSwitch::UpdateEnable(bool enable, bool anim) {
  (void)anim;  // a slide under way decides, as the switch looks mid-way
  if (_anim)
    Slide(enable);
  else
    Show(enable);
}

void SettingSwitch::OnPointerClick(Kivra::PointerEventData& data) {
  (void)data;
  if (_anim) return;
  Slide(!_enable);
  if (OnSwitchStateChange) OnSwitchStateChange(_enable);
  AudioHelper::S().PlaySoundShoot("button");
}

void SettingSwitch::Slide(bool enable) {
  _anim = true;
  _enable = enable;
  for (auto [label, alpha] :
       {std::pair{left.Get(), enable ? 1.0f : 0.0f}, std::pair{right.Get(), enable ? 0.0f : 1.0f}})
    if (label) {
      // UpdateEnable can turn a slide round midway, so the old tween must stop before another
      // drives the same label.
      Kivra::Tween::KillTarget(label);
      Kivra::Tween::Fade(label, alpha, kSlide);
    }
  // Without a knob there is no move whose end could clear _anim, so the state is shown at once and
  // clicks are let in again.
  if (!point) {
    Show(enable);
    _anim = false;
    return;
  }
  Kivra::Tween::KillTarget(point.Get());
  Kivra::Tween::LocalMoveX(point.Get(), enable ? kKnobX : -kKnobX, kSlide)
      .SetEase(Kivra::Ease::OutBack)
      .OnComplete(this, [this, enable] {
        if (bg) bg->sprite = enable ? enableBg : disableBg;
        _anim = false;
      });
}

}  // namespace MainGame
