#pragma once
// The animated on/off switch of the settings dialog: a knob that slides
// between (-55, -4) and (55, -4) over 0.2 s, the on and off labels fading
// over each other, and the track's art swapped when the knob lands. Clicks
// while it slides are ignored.
#include <functional>

#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class SettingSwitch : public Kivra::Component, public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(SettingSwitch, Kivra::Component, point, bg, left, right, enableBg, disableBg)
 public:
  Kivra::Ref<Kivra::Node> point;
  Kivra::Ref<Kivra::UIImage> bg;
  Kivra::Ref<Kivra::UIImage> left;
  Kivra::Ref<Kivra::UIImage> right;
  Kivra::Sprite enableBg;
  Kivra::Sprite disableBg;
  // Raised with the new state when the player flips it, before it slides.
  std::function<void(bool)> OnSwitchStateChange;

  // Shows a state at once, raising nothing.
  void Init(bool enable);
  // A state from code: slides when a slide is under way, else at once.
  void UpdateEnable(bool enable, bool anim);
  bool Enable() const { return _enable; }
  bool animating() const { return _anim; }
  static void UpdateImageAlpha(Kivra::UIImage* image, float alpha);

  void OnPointerClick(Kivra::PointerEventData& data) override;

 private:
  void Show(bool enable);
  void Slide(bool enable);

  bool _enable = false;
  bool _anim = false;
};

}  // namespace MainGame
