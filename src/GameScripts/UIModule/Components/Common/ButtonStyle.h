#pragma once
// Swaps a button's art for the wooden look of its experiment, once, when the
// button starts.
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class ButtonStyle : public Kivra::Component {
  KIVRA_COMPONENT(ButtonStyle, Kivra::Component, background, icon, normal, wood, iconNormal, iconWood)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::UIImage> icon;
  Kivra::Sprite normal, wood, iconNormal, iconWood;

  void Start() override;
};

}  // namespace MainGame
