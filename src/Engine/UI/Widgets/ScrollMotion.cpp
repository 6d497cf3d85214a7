/*
 * Works out scroll positions and velocities without keeping any state: the caller passes settings,
 * bounds and motion in and applies the results itself. EdgeOffset supplies the correction that
 * DragPosition softens, while Coast takes one the caller has already computed. TrackDrag builds up
 * a velocity during a drag, and Coast spends it after release.
 */
#include "Engine/UI/Widgets/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace Kivra::ScrollMotion {

namespace {
// A critically damped spring toward `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

float RubberDelta(float over, float viewSize) {
  // The result grows with the pull but stays below viewSize: 100 past the end of a 100-unit view
  // gives about 35.5.
  return (1 - 1 / ((std::abs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

Bounds FillView(Bounds content, const Bounds& view, Vec2 pivot) {
  Vec2 size = content.size(), centre = (content.min + content.max) * 0.5f;
  const Vec2 excess = view.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // Growth is shared out by the pivot. With pivot 1, content from 60 to 100 in a view from 0
      // to 100 has its centre moved from 80 to 50, so the top edge stays put.
      centre[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = view.size()[a];
    }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 EdgeOffset(const Settings& s, const Bounds& view, const Bounds& content, Vec2 delta) {
  Vec2 offset{0, 0};
  if (s.edge == Edge::Unrestricted) return offset;
  const Vec2 min = content.min + delta, max = content.max + delta;
  if (s.horizontal) {
    // A gap at the low end gives a negative offset: view 0 to 100 and content 20 to 220 give -20.
    // Content that covers the view gives zero.
    if (min.x > view.min.x)
      offset.x = view.min.x - min.x;
    else if (max.x < view.max.x)
      offset.x = view.max.x - max.x;
  }
  if (s.vertical) {
    if (max.y < view.max.y)
      offset.y = view.max.y - max.y;
    else if (min.y > view.min.y)
      offset.y = view.min.y - min.y;
  }
  return offset;
}

Vec2 DragPosition(const Settings& s, const Bounds& view, const Bounds& content, Vec2 current, Vec2 wanted,
                  float rubberScale) {
  const Vec2 offset = EdgeOffset(s, view, content, wanted - current);
  // Adding the offset puts the content exactly at its edge; the elastic step then lets it back out
  // by the rubber distance. The offset points inward, hence the subtraction.
  Vec2 position = wanted + offset;
  if (s.edge == Edge::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0 && view.size()[a] > 0) position[a] -= rubberScale * RubberDelta(offset[a], view.size()[a]);
  return position;
}

Vec2 WheelDelta(const Settings& s, Vec2 delta) {
  delta.y *= -1;
  if (s.vertical && !s.horizontal) {
    // The y flip has already happened, so a sideways component taken over here keeps its own sign:
    // (3, 1) ends as (0, 3).
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (s.horizontal && !s.vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  return delta;
}

bool Coast(const Settings& s, Vec2 offset, Vec2& position, Vec2& velocity, float dt) {
  if (dt <= 0 || (offset == Vec2(0, 0) && velocity == Vec2(0, 0))) return false;
  for (int a = 0; a < 2; ++a) {
    if (s.edge == Edge::Elastic && offset[a] != 0) {
      float speed = velocity[a];
      position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, s.elasticity, dt);
      velocity[a] = speed;
    } else if (s.inertia) {
      // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed of
      // 1000 falls to about 367 in half a second, however many frames that takes.
      velocity[a] *= std::pow(s.decelerationRate, dt);
      // Decay alone would only approach zero; the cut-off lets coasting end.
      if (std::abs(velocity[a]) < 1) velocity[a] = 0;
      position[a] += velocity[a] * dt;
    } else {
      velocity[a] = 0;
    }
  }
  return velocity != Vec2(0, 0) || offset != Vec2(0, 0);
}

void TrackDrag(const Settings& s, Vec2 moved, Vec2& velocity, float dt) {
  if (!s.inertia || dt <= 0) return;
  // Blends towards the frame's own speed to smooth out jitter: 10 units in 0.02 s is 500 a second,
  // and from rest a fifth of that, 100, is taken. The cap stops long frames from overshooting.
  velocity += (moved / dt - velocity) * std::min(1.0f, dt * 10);
}

}  // namespace Kivra::ScrollMotion
