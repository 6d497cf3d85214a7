#pragma once
// A camera as plain data on a node: an orthographic view looking down -z
// from the node's position. The UI draws in screen space without one; world
// points are projected through it (UI pinned to the scene, picture sizes).
#include "Engine/Core/Math.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Camera final : public Component {
  KIVRA_COMPONENT(Camera, Component, orthographicSize, aspect, depth, cullingMask)
 public:
  float orthographicSize = 5;  // half the view's height in world units
  float aspect = 1080.0f / 1920.0f;
  float depth = 0;
  int cullingMask = -1;  // layers it sees, one bit each

  // The enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();
  OrthoCamera view() const;
  // x, y from 0 to 1 over the view (bottom-left origin); z the depth in
  // front of the camera.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  // Every camera sees the whole screen, so a screen point (pixels, bottom-left
  // origin) and a viewport point differ only by the screen's size; z passes
  // through. The UI draws without a camera: a screen canvas puts world units
  // on screen pixels, so these are also the UI's viewport to world and back.
  static Vec3 ScreenToViewportPoint(Vec3 screen);
  static Vec3 ViewportToScreenPoint(Vec3 viewport);
};

}  // namespace Kivra
