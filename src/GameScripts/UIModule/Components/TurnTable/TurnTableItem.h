#pragma once
// One symbol cell on a slot-machine reel: its picture, its amount, and a blur
// while the reels run.
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class TurnTableItem : public Kivra::Component {
  KIVRA_COMPONENT(TurnTableItem, Kivra::Component, image, text)
 public:
  Kivra::Ref<Kivra::UIImage> image;
  Kivra::Ref<Kivra::Text> text;

  void Initialize(const TurnTableActivity_Data& data, const Kivra::Sprite& sprite);
  // [on (bool), samples (int), blend (float), strength (float)]: running reels blur their symbols.
  void OnAnim(int key, const ZorvFramework::EventParams& param);
  // A smear along the reel of `strength` times the symbol's height, sampling
  // only inside the symbol's own frame of the atlas (half a texel in, so the
  // filter does not reach the neighbour either).
  static Kivra::Material ReelBlur(const Kivra::Sprite& sprite, float strength);
  void OnDestroy() override;

 private:
  bool _listening = false;
};

}  // namespace MainGame
