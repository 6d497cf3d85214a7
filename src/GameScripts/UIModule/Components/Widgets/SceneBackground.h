#pragma once
// The background of a level's scene, filling the safe area.
#include <cstdint>

#include "Engine/Scene/Component.h"

namespace MainGame {

// TODO: planned header of the scene background, not written yet; until then
// it shows its template's picture.
class SceneBackground : public Kivra::Component {
  KIVRA_COMPONENT(SceneBackground, Kivra::Component)
 public:
  // TODO: shows the scene of `level`.
  void UpdateSceneWithLevel(int32_t level) { (void)level; }
};

}  // namespace MainGame
