#pragma once
// The revive dialog's countdown arc: a line drawn round the centre from the
// top, clockwise, as far as the amount asks. It draws just above the canvas
// that holds it.
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Scene/Component.h"

namespace Kivra {
class LineRenderer;
}

namespace MainGame {

class CircleProgress : public Kivra::Component {
  KIVRA_COMPONENT(CircleProgress, Kivra::Component, width, radius, segments, color, material)
 public:
  float width = 24;  // screen pixels
  float radius = 200;
  int segments = 60;  // of a full circle
  Kivra::Color color;
  Kivra::Material material;

  void Init(int sort);
  void UpdateProgress(float amount);

  Kivra::LineRenderer* renderer() const { return _renderer.Get(); }
  // The points of the arc for `amount` of a full turn, from the top.
  static std::vector<Kivra::Vec3> ArcPoints(float amount, float radius, int segments);

 private:
  Kivra::Ref<Kivra::LineRenderer> _renderer;
  int _sort = 0;
};

}  // namespace MainGame
