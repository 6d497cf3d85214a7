#pragma once
// The player's avatar in its frame.
#include <cstdint>

#include "Engine/Scene/Component.h"

namespace MainGame {

// TODO: planned header of the avatar cell, not written yet; until then it shows its template's picture.
class PictureItem : public Kivra::Component {
  KIVRA_COMPONENT(PictureItem, Kivra::Component)
 public:
  // TODO: shows the avatar of `iconId`; `clickable` opens the avatar dialog by itself.
  void Initialize(int32_t iconId, bool clickable) { (void)iconId, (void)clickable; }
};

}  // namespace MainGame
