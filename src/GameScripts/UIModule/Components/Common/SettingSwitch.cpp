/*
 * Shows an on/off state either at once through Show or with tweens through Animate. The state is
 * stored before any tween starts, so it is the target and not what is on screen. The _anim flag is
 * raised by a click and lowered when the knob arrives.
 */
#include "GameScripts/UIModule/Components/Common/SettingSwitch.h"

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AudioHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SettingSwitch)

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
  if (point) point->SetLocalPosition({enable ? KnobX : -KnobX, KnobY, 0});
}

void SettingSwitch::UpdateEnable(bool enable, bool) {
  _enable = enable;
  if (_anim)
    Animate(enable);
  else
    Show(enable);
}

void SettingSwitch::OnPointerClick(Kivra::PointerEventData&) {
  if (_anim) return;
  _anim = true;
  _enable = !_enable;
  Animate(_enable);
  // Listeners run after _enable has flipped, so Enable() already gives them the new state.
  OnSwitchStateChange.InvokeSafe("SettingSwitch.OnSwitchStateChange", _enable);
  AudioHelper::S().PlaySoundShoot("button");
}

void SettingSwitch::Animate(bool enable) {
  if (left) Kivra::Tween::Fade(left.Get(), enable ? 1.0f : 0.0f, 0.2f);
  if (right) Kivra::Tween::Fade(right.Get(), enable ? 0.0f : 1.0f, 0.2f);
  // The track changes only when the knob has arrived.
  auto arrive = [this, enable] {
    if (bg) bg->sprite = enable ? enableBg : disableBg;
    _anim = false;
  };
  // Without a knob there is no move to complete, so arrival runs now; otherwise _anim would stay
  // set and block clicks.
  if (!point) {
    arrive();
    return;
  }
  // UpdateEnable can call this during a click's move; the old move is ended so that two do not
  // pull the knob.
  Kivra::Tween::KillTarget(point.Get());
  Kivra::Tween::LocalMoveX(point.Get(), enable ? KnobX : -KnobX, 0.2f)
      .SetEase(Kivra::Ease::OutBack)
      .OnComplete(this, arrive);
}

}  // namespace MainGame
