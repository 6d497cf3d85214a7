#pragma once
// Lets the graphics of its canvas take pointer hits. A canvas without an
// enabled raycaster takes no input, nested canvases included: each nested
// canvas needs its own.
#include "Engine/Scene/Component.h"

namespace Kivra {

class Canvas;

class GraphicRaycaster final : public Component {
  KIVRA_COMPONENT(GraphicRaycaster, Component, receivesWhilePaused)
 public:
  // A host overlay (an advertisement, a store sheet) takes input while the game
  // is paused beneath it; nothing else does.
  bool receivesWhilePaused = false;

  Canvas* canvas() const;
};

}  // namespace Kivra
