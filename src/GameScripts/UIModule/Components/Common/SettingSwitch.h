#pragma once
// The animated on/off switch of the settings dialog. A click flips it and
// tells at once; clicks during the 0.2 s knob move are ignored.
#include "Engine/Core/Delegate.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class SettingSwitch : public Kivra::Component, public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(SettingSwitch, Kivra::Component, point, bg, left, right, enableBg, disableBg)
 public:
  static constexpr float KnobX = 55;
  static constexpr float KnobY = -4;

  Kivra::Ref<Kivra::Node> point;
  Kivra::Ref<Kivra::UIImage> bg;
  Kivra::Ref<Kivra::UIImage> left;
  Kivra::Ref<Kivra::UIImage> right;
  Kivra::Sprite enableBg, disableBg;
  Kivra::Event<bool> OnSwitchStateChange;

  bool Enable() const { return _enable; }
  bool Animating() const { return _anim; }
  // Shows a state at once, without telling.
  void Init(bool enable);
  // Sets a state from code without telling; animated only while a switch animation runs.
  void UpdateEnable(bool enable, bool anim);
  static void UpdateImageAlpha(Kivra::UIImage* image, float alpha);

  void OnPointerClick(Kivra::PointerEventData& data) override;

 private:
  void Show(bool enable);
  void Animate(bool enable);

  bool _enable = false;
  bool _anim = false;
};

}  // namespace MainGame
