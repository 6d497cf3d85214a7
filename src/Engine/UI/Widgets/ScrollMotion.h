#pragma once
// The motion a scroll view shares with any view that scrolls its own way
// (a recycling list): edge offsets, the pull past an end, the fling and the
// spring back, in the view's local units.
#include "Engine/Core/Math.h"

namespace Kivra::ScrollMotion {

enum class Edge { Unrestricted = 0, Elastic = 1, Clamped = 2 };

struct Bounds {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 size() const { return max - min; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Settings {
  Edge edge = Edge::Elastic;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float elasticity = 0.1f;
  float decelerationRate = 0.135f;
};

// Content smaller than the view counts as filling it, about its pivot.
Bounds FillView(Bounds content, const Bounds& view, Vec2 pivot);

// How far the content, moved by `delta`, must go back to cover the view on
// the axes that scroll; nothing for an unrestricted view.
Vec2 EdgeOffset(const Settings& s, const Bounds& view, const Bounds& content, Vec2 delta);

// The content's position while dragged to `wanted`: past an end of an
// elastic view it follows less and less, never by a whole view.
Vec2 DragPosition(const Settings& s, const Bounds& view, const Bounds& content, Vec2 current, Vec2 wanted,
                  float rubberScale = 1);

// The wheel's delta as a content move: up shows the top, and a view that
// scrolls one way takes the larger component.
Vec2 WheelDelta(const Settings& s, Vec2 scrollDelta);

// One frame after release: springs back by `offset` on an elastic view,
// coasts with inertia, or stops. Answers whether the position is to be
// applied; `position` then holds it before any clamping.
bool Coast(const Settings& s, Vec2 offset, Vec2& position, Vec2& velocity, float dt);

// While dragged, the velocity follows the content's movement over the frame.
void TrackDrag(const Settings& s, Vec2 moved, Vec2& velocity, float dt);

}  // namespace Kivra::ScrollMotion
