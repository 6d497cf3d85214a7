/*
 * Finds nodes by path, works out where UI nodes lie on the screen and lists the active scene.
 * Nothing is cached: a call walks the live tree from the current scene's roots or from the given
 * node. DescribeTree takes its rectangles from ScreenRect, while HitsNode leaves that geometry
 * aside and asks the event system's raycast.
 */
#include "Engine/Automation/SceneQuery.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra::Automation {

namespace {
Mat4 LocalMatrix(const Node* n) {
  if (auto* rt = n->rectTransform()) rt->Sync();
  return glm::translate(Mat4(1), n->localPosition()) * glm::mat4_cast(n->localRotation()) *
         glm::scale(Mat4(1), n->localScale());
}

bool EnabledCanvas(const Node* n) {
  auto* c = n->GetComponent<Canvas>();
  return c && c->enabled();
}

// Depth first, a parent ahead of its children. An inactive node ends the descent, so its whole
// subtree is left out.
void Describe(const Node* n, std::vector<NodeInfo>& out) {
  if (!n->IsAlive() || !n->activeInHierarchy()) return;
  NodeInfo info;
  info.path = n->PathFrom();
  for (auto& c : n->components()) {
    if (!c->IsAlive()) continue;
    info.components.emplace_back(c->Type().name);
    if (auto* t = dynamic_cast<const Text*>(c.Get())) info.text = t->text;
    if (auto* i = dynamic_cast<const UIImage*>(c.Get())) info.sprite = i->sprite.name;
  }
  info.rect = ScreenRect(n);
  out.push_back(std::move(info));
  for (auto& ch : n->children()) Describe(ch.Get(), out);
}
}  // namespace

Node* FindNode(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  Node* inactive = nullptr;
  for (auto& r : Scene::Current().roots()) {
    if (!r->IsAlive() || r->name() != rootName) continue;
    Node* n = rest.empty() ? r.Get() : r->Find(rest);
    // A root with the right name but without the rest of the path doesn't end the search; a later
    // root of that name may have it.
    if (!n) continue;
    if (n->activeInHierarchy()) return n;
    if (!inactive) inactive = n;
  }
  return inactive;
}

std::optional<Rect> ScreenRect(const Node* node) {
  if (!node || !node->IsAlive() || !node->rectTransform()) return std::nullopt;
  // The canvas walk places a screen-space root canvas on the screen wherever
  // its node hangs, and everything below it by local placement.
  const Node* rootCanvas = nullptr;
  // Climbs to the top without stopping, so the outermost enabled canvas wins over nested ones.
  for (const Node* n = node; n; n = n->parent())
    if (EnabledCanvas(n)) rootCanvas = n;
  if (!rootCanvas || rootCanvas->GetComponent<Canvas>()->renderMode == Canvas::RenderMode::WorldSpace)
    return std::nullopt;
  Mat4 world(1);
  for (const Node* n = node;; n = n->parent()) {
    // Each parent's matrix goes on the left, up to and including the root canvas; whatever hangs
    // above it has no say.
    world = LocalMatrix(n) * world;
    if (n == rootCanvas) break;
  }
  const Rect r = node->rectTransform()->rect();
  // A rotated node's corners can change sides, so all four go into the bounds.
  Vec2 lo(1e30f), hi(-1e30f);
  const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (Vec2 p : corners) {
    const Vec2 w = Vec2(world * Vec4(p, 0, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<NodeInfo> DescribeTree() {
  std::vector<NodeInfo> out;
  for (auto& r : Scene::Current().roots()) Describe(r.Get(), out);
  return out;
}

bool HitsNode(Vec2 screen, const Node* node) {
  if (!node) return false;
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll(screen, hits);
  // Only the front hit counts: a node covered by another's graphic answers false.
  return !hits.empty() && hits.front().node && hits.front().node->IsChildOf(node);
}

}  // namespace Kivra::Automation
