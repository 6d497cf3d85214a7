/*
 * Works directly on nodes and their components and keeps no state between calls, apart from the
 * table of handler factories. Tree-wide changes go through two walks: a queue over the child lists
 * for nodes, and a collected component list for physics. UI placement passes through viewport
 * coordinates, the common ground between the scene camera, the UI camera and the screen. The
 * delayed call runs as a coroutine that looks at the game clock once a frame.
 */
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <optional>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Animation/Clip/ClipPlayer.h"
#include "Engine/Core/Clock.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Camera.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace CustomExtensions {

using Kivra::Node;
using Kivra::Vec3;

void SetX(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({v, p.y, p.z});
}
void SetY(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({p.x, v, p.z});
}
void SetZ(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({p.x, p.y, v});
}
void SetLocalX(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({v, p.y, p.z});
}
void SetLocalY(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({p.x, v, p.z});
}
void SetLocalZ(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({p.x, p.y, v});
}

Kivra::Quat LookRotation(Vec3 forward) {
  // Normalising a vector of almost no length would divide by about zero, so such a direction gives
  // the identity rotation (w comes first).
  if (glm::length(forward) < 1e-6f) return Kivra::Quat(1, 0, 0, 0);
  return glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0));
}

void LookAtXZ(Node* trans, Vec3 target) {
  Vec3 p = trans->position();
  // The target is taken at the node's own height, which leaves the direction level: the node turns
  // without tilting. A target straight above or below gives the identity rotation.
  trans->SetRotation(LookRotation(Vec3(target.x, p.y, target.z) - p));
}

void ResetTrans(Node* trans, float scaleRate, bool) {
  trans->SetLocalPosition(Vec3(0));
  trans->SetLocalEulerAngles(Vec3(0));
  trans->SetLocalScale(Vec3(scaleRate));
}

void ResetTrs(Node* go) {
  go->SetLocalPosition(Vec3(0));
  go->SetLocalScale(Vec3(1));
  go->SetLocalRotation(Kivra::Quat(1, 0, 0, 0));
}

// A snapshot of the child list, so the caller may reorder or detach children while going through
// it. The pointers do not keep the nodes alive.
std::vector<Node*> GetChildTrsList(const Node* root) {
  std::vector<Node*> out;
  for (auto& c : root->children()) out.push_back(c.Get());
  return out;
}

void IterateGameObject(Node* go, const std::function<void(Node*)>& handle) {
  // The queue holds owning references, so a node that `handle` detaches from its parent stays
  // valid until its own turn is over.
  std::deque<Kivra::Own<Node>> queue{Kivra::Own<Node>(go)};
  while (!queue.empty()) {
    Kivra::Own<Node> n = std::move(queue.front());
    queue.pop_front();
    // Children are queued before `handle` sees their parent: those it adds to that node are not
    // visited, those it removes from it still are.
    for (auto& c : n->children()) queue.push_back(c);
    if (handle) handle(n.Get());
  }
}

void SetAllLayer(Node* go, int layer) {
  IterateGameObject(go, [layer](Node* n) { n->SetLayer(layer); });
}

Node* FindFunc(const Node* transform, std::string_view name, bool fullMatch, bool ignoreCase) {
  // The path search at this level comes before any descent, so a hit here wins over one deeper in
  // an earlier child.
  if (Node* hit = transform->Find(name)) return hit;
  for (auto& c : transform->children())
    if (Node* hit = FindFunc(c.Get(), name, fullMatch, ignoreCase)) return hit;
  return nullptr;
}

// ---- physics in bulk ----------------------------------------------------------

namespace {
template <class T, class F>
void ForEachInTree(Node* obj, F&& each) {
  if (!obj) return;
  // Components are gathered before the first call, so `each` does not run in the middle of the
  // tree walk.
  std::vector<T*> found;
  obj->GetComponentsInChildren(found);
  for (T* c : found) each(*c);
}
}  // namespace

void SetRigidBodiesKinematic(Node* obj, bool state) {
  ForEachInTree<Kivra::Rigidbody>(
      obj, [state](Kivra::Rigidbody& b) { b.isKinematic = state || b.node()->tag() == "StayKinematic"; });
}

void SetColliderEnable(Node* obj, bool state) {
  ForEachInTree<Kivra::Collider>(obj, [state](Kivra::Collider& c) { c.SetEnabled(state); });
}

void AddRigidBodiesForce(Node* obj, Vec3 force, Kivra::ForceMode mode) {
  ForEachInTree<Kivra::Rigidbody>(obj, [&](Kivra::Rigidbody& b) { b.AddForce(force, mode); });
}

void SetRigidBodiesDrag(Node* obj, float dragVal) {
  ForEachInTree<Kivra::Rigidbody>(obj, [dragVal](Kivra::Rigidbody& b) { b.drag = dragVal; });
}

void SetRigidBodiesAngularDrag(Node* obj, float dragVal) {
  ForEachInTree<Kivra::Rigidbody>(obj, [dragVal](Kivra::Rigidbody& b) { b.angularDrag = dragVal; });
}

// ---- animation -----------------------------------------------------------------

void SampleAnim(Kivra::Animator* animator, std::string_view stateName, float normalizedTime, int) {
  if (!animator || !animator->Play(stateName, normalizedTime)) return;
  // A step of zero time writes the pose now without moving past `normalizedTime`.
  animator->Evaluate(0);
}

void SampleAnim(Kivra::ClipPlayer* anim, std::string_view stateName, float normalizedTime) {
  if (!anim || !anim->Play(stateName)) return;
  Kivra::ClipPlayer::State* state = anim->state(stateName);
  if (!state) return;
  state->speed = 1;
  state->SetNormalizedTime(normalizedTime);
  // Speed 0 holds the clip at this time; Sample then applies the pose without waiting for the next
  // update. PlayAnim sets the speed back to 1.
  state->speed = 0;
  anim->Sample();
}

void PlayAnim(Kivra::ClipPlayer* anim, std::string_view clipName) {
  if (!anim || !anim->GetClip(clipName)) return;
  anim->Play(clipName);
  // SampleAnim leaves the state at speed 0, and a clip played after it would stand still without
  // this.
  if (Kivra::ClipPlayer::State* state = anim->state(clipName)) state->speed = 1;
}

void AddAnimationEventAndPlay(Kivra::ClipPlayer* anim, std::string_view clipName, std::string_view evnetFunction) {
  Kivra::AnimationClip* clip = anim ? anim->GetClip(clipName) : nullptr;
  if (!clip) return;
  Kivra::ClipEvent event;
  // The time is the clip's length at this moment. The event is put on the clip and not on the
  // player's state, and each call makes a new one.
  event.time = clip->length;
  event.method = std::string(evnetFunction);
  clip->AddEvent(std::move(event));
}

// ---- geometry and spaces -------------------------------------------------------

namespace {
struct Bounds {
  Vec3 min, max;
  Vec3 centre() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

// The axis-aligned box around the rectangle's four world corners, or nothing for a node without a
// rectangle. A turned rectangle gets a larger box than its own size: a 2 x 2 square turned by 45
// degrees about z measures about 2.83 x 2.83.
std::optional<Bounds> BoundsOf(const Kivra::Graphic& g) {
  const Kivra::RectTransform* rt = g.node()->rectTransform();
  if (!rt) return std::nullopt;
  Vec3 corners[4];
  rt->GetWorldCorners(corners);
  // Starts from a real corner; starting from zero would stretch the box to the world origin.
  Bounds b{corners[0], corners[0]};
  for (const Vec3& c : corners) {
    b.min = glm::min(b.min, c);
    b.max = glm::max(b.max, c);
  }
  return b;
}
}  // namespace

Vec3 GetMeshSize(const Node* objRoot) {
  const Kivra::Graphic* g = objRoot ? objRoot->GetComponent<Kivra::Graphic>() : nullptr;
  const std::optional<Bounds> b = g ? BoundsOf(*g) : std::nullopt;
  return b ? b->size() : Vec3(0);
}

Vec3 GetMeshCenter(const Node* objRoot) {
  if (!objRoot) return Vec3(0);
  std::vector<Kivra::Graphic*> graphics;
  objRoot->GetComponentsInChildren(graphics);
  Vec3 sum(0);
  int count = 0;
  for (const Kivra::Graphic* g : graphics)
    if (const std::optional<Bounds> b = BoundsOf(*g)) {
      // Graphics without a rectangle are left out of both sum and count. Size carries no weight:
      // centres at x = 0 and x = 4 give 2, however large either graphic is.
      sum += b->centre();
      ++count;
    }
  return count > 0 ? sum / float(count) : objRoot->position();
}

namespace {
Vec3 UIViewportToWorld(const Kivra::Camera* uiCamera, Vec3 viewport) {
  return uiCamera ? uiCamera->ViewportToWorldPoint(viewport) : Kivra::Camera::ViewportToScreenPoint(viewport);
}

void PlaceUI(Node* uiTarget, Vec3 world) {
  uiTarget->SetPosition(world);
  // The order matters: the world position is set first, then read back in the parent's space,
  // where the depth is flattened. Setting the world position last would bring the depth back.
  Vec3 local = uiTarget->localPosition();
  local.z = 0;
  uiTarget->SetLocalPosition(local);
}
}  // namespace

void ScreenPosition2UIPosition(const Kivra::Camera*, const Kivra::Camera* uiCamera, Vec3 posInScreen, Node* uiTarget) {
  // Every camera sees the whole screen: the scene camera's viewport point
  // does not depend on the camera.
  if (!uiTarget) return;
  PlaceUI(uiTarget, UIViewportToWorld(uiCamera, Kivra::Camera::ScreenToViewportPoint(posInScreen)));
}

void ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, const Kivra::Camera* uiCamera, Vec3 posInScene,
                              Node* uiTarget) {
  // Unlike the screen version above, this one needs the scene camera, as the world point has to be
  // projected through it.
  if (!sceneCamera || !uiTarget) return;
  PlaceUI(uiTarget, UIViewportToWorld(uiCamera, sceneCamera->WorldToViewportPoint(posInScene)));
}

Vec3 UIPosToScenePos(const Kivra::Camera* sceneCamera, const Kivra::Camera* uiCamera, Vec3 uiPos) {
  if (!sceneCamera) return Vec3(0);
  // Without a UI camera, UI positions are screen positions, so the screen conversion takes the
  // camera's place.
  const Vec3 viewport = uiCamera ? uiCamera->WorldToViewportPoint(uiPos) : Kivra::Camera::ScreenToViewportPoint(uiPos);
  Vec3 world = sceneCamera->ViewportToWorldPoint(viewport);
  world.z = 0;
  return world;
}

Kivra::Own<Kivra::Texture> toTexture2D(Kivra::RenderTarget* rTex, int size) {
  Kivra::Renderer* renderer = Kivra::Renderer::Current();
  if (!rTex || !renderer || size <= 0) {
    Kivra::Log::Error("toTexture2D: no render target or renderer");
    return {};
  }
  std::string error;
  std::optional<Kivra::Image> shot = renderer->ReadPixels(rTex, &error);
  if (!shot) {
    Kivra::Log::Error("toTexture2D: " + error);
    return {};
  }
  Kivra::Own<Kivra::Texture> texture =
      Kivra::Texture::Blank(size, size, Kivra::TextureFormat::Rgba8, {.mipmaps = false});
  // The smallest of three widths keeps the copy inside both source and texture: size 256, an image
  // 200 wide and a target 128 wide copy 128 columns.
  const int w = std::min({size, shot->width, rTex->width()});
  const int h = std::min({size, shot->height, rTex->height()});
  // The row stride is that of the image read back, not of the copied part: 4 bytes per pixel over
  // its full width. With `w` instead, rows would shift as soon as the copy is narrower.
  if (w > 0 && h > 0) texture->Write(0, 0, w, h, shot->pixels.data(), shot->width * 4);
  return texture;
}

namespace {
// The arguments are taken by value because the coroutine outlives the call that starts it; a
// reference to `call` would dangle after the first wait.
Kivra::Routine DoCallWithDelay(Kivra::Component* host, Kivra::CancelToken token, std::function<void()> call,
                               float delay) {
  if (delay <= 0) {
    co_await Kivra::NextFrame();
  } else {
    // The end is measured from the clock at the start: a delay of 0.5 begun at time 10 fires in
    // the first frame whose time is 10.5 or later.
    const float t0 = Kivra::Clock::Current().time();
    while (Kivra::Clock::Current().time() < t0 + delay) co_await Kivra::NextFrame();
  }
  if (call) call();
}

// The table is built on first use. KIVRA_HANDLER_CLASS registers from static initialisers in other
// .cpp files, whose order is not fixed, so a plain global might not exist yet. std::less<> allows
// look-ups by string_view without building a string.
std::map<std::string, detail::HandlerFactory, std::less<>>& Handlers() {
  static std::map<std::string, detail::HandlerFactory, std::less<>> h;
  return h;
}
}  // namespace

DelayedCall CallWithDelay(Kivra::Component* obj, float delay, std::function<void()> call) {
  // The returned DelayedCall shares this source, so its Stop cancels through the token that the
  // routine was given.
  auto source = std::make_shared<Kivra::CancelSource>();
  Kivra::Routine r = DoCallWithDelay(obj, source->Token(), std::move(call), delay);
  return DelayedCall(std::move(r), std::move(source));
}

void detail::RegisterHandlerClass(std::string_view fullName, HandlerFactory factory) {
  // A second registration under the same name replaces the first.
  Handlers()[std::string(fullName)] = factory;
}

Kivra::Own<Kivra::Object> detail::MakeHandler(std::string_view fullName) {
  auto it = Handlers().find(fullName);
  if (it == Handlers().end()) {
    Kivra::Log::Error("Not Find Handler Class:" + std::string(fullName));
    return {};
  }
  // A throwing constructor ends here as a log line and a null result, so CreateHandler's callers
  // have one failure case to test for.
  try {
    return it->second();
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
  } catch (...) {
    Kivra::Log::Error("handler construction failed");
  }
  return {};
}

}  // namespace CustomExtensions
