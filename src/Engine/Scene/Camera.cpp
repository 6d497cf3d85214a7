/*
 * Turns a node's position, a half height and an aspect into point conversions and recorded passes.
 * RecordPasses takes the enabled cameras from the UI system's list, sorts them by depth and has
 * each record itself; RecordPass lets the UI system draw into a target, then hands the picture
 * from effect to effect. Render takes the same path outside the frame, through the renderer's
 * extra list. OnEnable and OnDisable keep the UI system's list current, so a disabled camera drops
 * out of the passes.
 */
#include "Engine/Scene/Camera.h"

#include <algorithm>
#include <exception>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
  // A tagged camera ends the search at once; the first enabled one is only the fallback. Null when
  // no camera is enabled.
  std::vector<Camera*> all;
  Scene::Current().FindObjectsOfType(all);
  Camera* first = nullptr;
  for (Camera* c : all) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->node()->tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

OrthoCamera Camera::view() const {
  const Vec3 p = node()->position();
  return {{p.x, p.y}, orthographicSize, aspect};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 v = view().WorldToViewport({world.x, world.y});
  // Depth is the camera's z minus the point's: from z 10, a point at z 4 has depth 6, and
  // ViewportToWorldPoint turns 6 back into 4.
  return {v.x, v.y, node()->position().z - world.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 w = view().ViewportToWorld({viewport.x, viewport.y});
  return {w.x, w.y, node()->position().z - viewport.z};
}

namespace {
Vec2 ScreenSize() {
  const UISystem* ui = UISystem::TryGet();
  const Vec2 size = ui ? ui->screenSize() : Vec2(1080, 1920);
  // At least one pixel each way, since ScreenToViewportPoint and ResetAspect divide by it.
  return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}
}  // namespace

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) {
  const Vec2 size = ScreenSize();
  return {screen.x / size.x, screen.y / size.y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) {
  const Vec2 size = ScreenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

void Camera::Effects(std::vector<Own<Component>>& out) const {
  out.clear();
  for (auto& c : node()->components())
    if (dynamic_cast<CameraEffect*>(c.Get()) && c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
}

bool Camera::FilmsOwnPass() const {
  if (targetTexture) return true;
  for (auto& c : node()->components())
    if (dynamic_cast<CameraEffect*>(c.Get()) && c->IsAlive() && c->isActiveAndEnabled()) return true;
  return false;
}

void Camera::ResetAspect() {
  const Vec2 size = targetTexture ? Vec2(float(targetTexture->width()), float(targetTexture->height())) : ScreenSize();
  aspect = size.x / std::max(size.y, 1.0f);
}

Mat4 Camera::ScreenToView(Vec2 screenSize) const {
  const Rect v = view().view();
  // The scale applies first: pixel (0, 0) lands on the view's x and y, and pixel screenSize on
  // that corner plus the view's width and height.
  return glm::translate(Mat4(1), Vec3(v.x, v.y, 0)) *
         glm::scale(Mat4(1), Vec3(v.width / std::max(screenSize.x, 1.0f), v.height / std::max(screenSize.y, 1.0f), 1));
}

void Camera::RecordPass(DrawList& list) {
  UISystem& ui = UISystem::Get();
  // Held, so that an effect that ends its camera or another effect at once
  // leaves nothing dangling before the pass is recorded.
  const Own<Camera> self(this);
  std::vector<Own<Component>> effects;
  Effects(effects);
  const Mat4 viewProjection = view().ViewProjection();
  if (effects.empty()) {
    if (!targetTexture) return;
    list.BeginPass(targetTexture.Get(), viewProjection, backgroundColor);
    ui.Record(list, this);
    return;
  }
  // Filmed into a temporary target, then through each effect in turn.
  const int w = targetTexture ? targetTexture->width() : int(list.screenSize().x);
  const int h = targetTexture ? targetTexture->height() : int(list.screenSize().y);
  // With two effects, the first reads this target and writes a second temporary; the last reads
  // that one and writes targetTexture, or the screen when it is null.
  Own<RenderTarget> source = RenderTarget::GetTemporary(w, h);
  list.BeginPass(source.Get(), viewProjection, backgroundColor);
  ui.Record(list, this);
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    Own<RenderTarget> out = last ? targetTexture : RenderTarget::GetTemporary(w, h);
    try {
      // Effects() filtered the list before the loop, but an earlier effect may have destroyed this
      // one since.
      if (!effects[i]->IsAlive()) throw std::runtime_error("the effect was destroyed");
      dynamic_cast<CameraEffect&>(*effects[i]).OnRenderImage(list, *source, out.Get());
    } catch (const std::exception& e) {
      Log::Errorf("camera effect on {}: {}", node() ? node()->name() : std::string(), e.what());
      // The picture goes on unprocessed, so the next effect still has an input and the camera's
      // output is still drawn.
      list.Blit(*source, out.Get());
    }
    // The output feeds the next effect; the last one's is the camera's own.
    std::swap(source, out);
    // After the swap this is the picture just read, which is a temporary in every round; the
    // camera's own target stays behind in `source` and is not released.
    RenderTarget::ReleaseTemporary(std::move(out));
  }
}

bool Camera::RecordPasses(DrawList& list) {
  UISystem* ui = UISystem::TryGet();
  if (!ui) return false;
  // Held: a pass may end a camera filmed after it.
  std::vector<Own<Camera>> cameras;
  for (const Ref<Camera>& c : ui->cameras())
    if (Camera* cam = c.Get(); cam && cam->isActiveAndEnabled() && cam->FilmsOwnPass()) cameras.emplace_back(cam);
  // Stable, so cameras of equal depth keep the order of the UI system's list.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Own<Camera>& a, const Own<Camera>& b) { return a->depth < b->depth; });
  bool toScreen = false;
  for (const Own<Camera>& c : cameras) {
    if (!c->IsAlive() || !c->node()) continue;
    toScreen = toScreen || !c->targetTexture;
    c->RecordPass(list);
  }
  return toScreen;
}

void Camera::Render() {
  Renderer* renderer = Renderer::Current();
  if (!renderer || !targetTexture || !node()) return;
  RecordPass(renderer->BeginExtra());
  renderer->SubmitExtra();
}

void Camera::OnEnable() { UISystem::Get().Add(this); }

void Camera::OnDisable() {
  if (auto* ui = UISystem::TryGet()) ui->Remove(this);
}

}  // namespace Kivra
