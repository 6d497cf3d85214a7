#pragma once
// A camera on a node: an orthographic view looking down -z from the node's
// position. Without a target it is plain data: the UI draws in screen space
// without one, and world points are projected through it (UI pinned to the
// scene, picture sizes). With a target (`targetTexture`) or an effect on its
// node it films a pass of its own each frame before the screen's, cameras in
// order of `depth`: the canvases that name it as their camera, as far as its
// culling mask sees their layers.
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class DrawList;

// A component on a camera's node that reworks what the camera saw: it draws
// `source` into `destination` (null: the screen), with DrawList::Blit.
// Effects on one node run in component order, each on the last one's output.
class CameraEffect {
 public:
  virtual void OnRenderImage(DrawList& list, RenderTarget& source, RenderTarget* destination) = 0;

 protected:
  ~CameraEffect() = default;
};

class Camera final : public Component {
  KIVRA_COMPONENT(Camera, Component, orthographicSize, aspect, depth, cullingMask, backgroundColor)
 public:
  float orthographicSize = 5;  // half the view's height in world units
  float aspect = 1080.0f / 1920.0f;
  float depth = 0;
  int cullingMask = -1;               // layers it sees, one bit each
  Color backgroundColor{0, 0, 0, 0};  // what its pass starts from
  Own<RenderTarget> targetTexture;    // null: the screen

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

  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (unsigned(cullingMask) >> layer & 1u) != 0; }
  // It films a pass of its own: it has a target or an effect.
  bool FilmsOwnPass() const;
  // The aspect of its target, or of the screen without one.
  void ResetAspect();
  // Screen pixels onto its view: where a screen-space canvas it films lies.
  Mat4 ScreenToView(Vec2 screenSize) const;

  // Films its view into its target now, after the frame (a capture); a
  // camera without a target draws nothing then.
  void Render();
  // Records this camera's pass, and its effects', into `list`.
  void RecordPass(DrawList& list);
  // The frame's camera passes, by depth; true when one of them ends on the screen.
  static bool RecordPasses(DrawList& list);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Effects(std::vector<Own<Component>>& out) const;
};

}  // namespace Kivra
