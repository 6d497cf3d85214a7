#include "Engine/Scene/Camera.h"

#include <algorithm>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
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

}  // namespace Kivra
