#pragma once
// The scene half of the extension helpers: transform setters, hierarchy
// walks, bulk physics and animation settings, bounds and camera spaces, and
// the delayed call on the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Kivra {
class Animator;
class Camera;
class ClipPlayer;
class RenderTarget;
class Texture;
enum class ForceMode;
}  // namespace Kivra

namespace CustomExtensions {

inline void SetLocalPos(Kivra::Node* obj, Kivra::Vec3 pos) { obj->SetLocalPosition(pos); }
inline void SetPos(Kivra::Node* obj, Kivra::Vec3 pos) { obj->SetPosition(pos); }
inline void SetAngle(Kivra::Node* obj, Kivra::Vec3 angle) { obj->SetLocalEulerAngles(angle); }
void SetX(Kivra::Node* trans, float value);
void SetY(Kivra::Node* trans, float value);
void SetZ(Kivra::Node* trans, float value);
void SetLocalX(Kivra::Node* trans, float value);
void SetLocalY(Kivra::Node* trans, float value);
void SetLocalZ(Kivra::Node* trans, float value);
// A rotation whose forward (+z) points at (target.x, own world y, target.z),
// world up kept up.
void LookAtXZ(Kivra::Node* trans, Kivra::Vec3 target);
// Local position 0, local angles 0, local scale `scaleRate`; `local` changes nothing.
void ResetTrans(Kivra::Node* trans, float scaleRate = 1, bool local = true);
void ResetTrs(Kivra::Node* go);
inline void ResetLocalAngle(Kivra::Node* go) { go->SetLocalEulerAngles(Kivra::Vec3(0)); }
inline void ResetLocalPos(Kivra::Node* go) { go->SetLocalPosition(Kivra::Vec3(0)); }
// The direct children in sibling order.
std::vector<Kivra::Node*> GetChildTrsList(const Kivra::Node* trsRoot);
// The rotation that looks along `forward` (+z) with world up as up.
Kivra::Quat LookRotation(Kivra::Vec3 forward);

// go, then its children, then theirs, level by level; inactive ones included.
void IterateGameObject(Kivra::Node* go, const std::function<void(Kivra::Node*)>& handle);
void SetAllLayer(Kivra::Node* go, int layer);
// `name` as a path below `transform`, else the first hit of the same search
// in each child, depth first; null when none. The flags change nothing.
Kivra::Node* FindFunc(const Kivra::Node* transform, std::string_view name, bool fullMatch = true,
                      bool ignoreCase = false);
template <class T>
T* FindWithSubString(const Kivra::Node* transform, std::string_view name, bool fullMatch = true,
                     bool ignoreCase = false) {
  Kivra::Node* hit = FindFunc(transform, name, fullMatch, ignoreCase);
  return hit ? hit->GetComponent<T>() : nullptr;
}
template <class T>
T* AddMissingComponent(Kivra::Node* go) {
  if (T* t = go->GetComponent<T>()) return t;
  return go->AddComponent<T>();
}

// A delayed call that its caller may stop.
class DelayedCall {
 public:
  DelayedCall() = default;
  DelayedCall(Kivra::Routine routine, std::shared_ptr<Kivra::CancelSource> source)
      : routine_(std::move(routine)), source_(std::move(source)) {}
  void Stop() {
    if (source_) source_->Cancel();
  }
  bool IsDone() const { return routine_.IsDone(); }

 private:
  Kivra::Routine routine_;
  std::shared_ptr<Kivra::CancelSource> source_;
};

// Calls `call` once `delay` seconds of scaled game time have passed, and at
// least one frame later (a delay of 0 or less: exactly one frame later). A
// paused time scale holds it back; it ends with `obj` deactivated or destroyed.
DelayedCall CallWithDelay(Kivra::Component* obj, float delay, std::function<void()> call);

// ---- look-ups by name ----------------------------------------------------------

namespace detail {
using HandlerFactory = Kivra::Own<Kivra::Object> (*)();
void RegisterHandlerClass(std::string_view fullName, HandlerFactory factory);
Kivra::Own<Kivra::Object> MakeHandler(std::string_view fullName);
}  // namespace detail

// An instance of the class registered under `className` (KIVRA_HANDLER_CLASS)
// when it is a T; null (and an error line for an unknown name) otherwise.
template <class T>
Kivra::Own<T> CreateHandler(std::string_view className) {
  if (className.empty()) return {};
  Kivra::Own<Kivra::Object> made = detail::MakeHandler(className);
  return Kivra::Own<T>(dynamic_cast<T*>(made.Get()));
}

// The names, in declaration order, of the fields a record itself declares.
template <Kivra::Record T>
std::vector<std::string> GetSerializeFieldProperty() {
  std::vector<std::string> all;
  T::KivraFields().ForEach([&](const Kivra::FieldTable::Field& f) { all.emplace_back(f.name); });
  size_t inherited = 0;
  if (const Kivra::FieldTable* base = T::KivraFields().Base())
    base->ForEach([&](const Kivra::FieldTable::Field&) { ++inherited; });
  return std::vector<std::string>(all.begin() + long(inherited), all.end());
}

// A click listener that lives as long as the button.
inline void AddListener(Kivra::Button* btn, std::function<void()> call) {
  if (call) btn->onClick.Add(btn, [call = std::move(call)] { call(); });
}
inline void RemoveAllListeners(Kivra::Button* btn) { btn->onClick.Clear(); }

// ---- physics in bulk: obj and its active descendants ---------------------------

// Kinematic when `state` is set or its node carries the tag "StayKinematic".
void SetRigidBodiesKinematic(Kivra::Node* obj, bool state);
void SetColliderEnable(Kivra::Node* obj, bool state);
void AddRigidBodiesForce(Kivra::Node* obj, Kivra::Vec3 force, Kivra::ForceMode mode);
void SetRigidBodiesDrag(Kivra::Node* obj, float dragVal);
void SetRigidBodiesAngularDrag(Kivra::Node* obj, float dragVal);

// ---- animation -----------------------------------------------------------------

// Jumps to `stateName` at `normalizedTime` and writes that pose now. The
// engine's animator has a single layer, so `layer` selects nothing.
void SampleAnim(Kivra::Animator* animator, std::string_view stateName, float normalizedTime, int layer = 0);
// Holds the clip at `normalizedTime`: played, moved there, speed 0.
void SampleAnim(Kivra::ClipPlayer* anim, std::string_view stateName, float normalizedTime);
// Plays the clip at speed 1; nothing without a player or such a clip.
void PlayAnim(Kivra::ClipPlayer* anim, std::string_view clipName);
// An event at the clip's end that calls the method `evnetFunction` on the
// player's node; it does not start the clip (the name says otherwise).
void AddAnimationEventAndPlay(Kivra::ClipPlayer* anim, std::string_view clipName, std::string_view evnetFunction);

// ---- geometry and spaces -------------------------------------------------------
// A graphic is what draws a node; its bounds are its rectangle's in world space.

// The size of the bounds of objRoot's own graphic; zero without one.
Kivra::Vec3 GetMeshSize(const Kivra::Node* objRoot);
// The mean of the bounds centres of the graphics on objRoot and its active
// descendants; objRoot's own position when there are none.
Kivra::Vec3 GetMeshCenter(const Kivra::Node* objRoot);
// A null uiCamera stands for the UI's own space, which needs no camera (see
// Kivra::Camera::ViewportToScreenPoint). The target's local z ends at 0.
void ScreenPosition2UIPosition(const Kivra::Camera* sceneCamera, const Kivra::Camera* uiCamera, Kivra::Vec3 posInScreen,
                               Kivra::Node* uiTarget);
void ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, const Kivra::Camera* uiCamera, Kivra::Vec3 posInScene,
                              Kivra::Node* uiTarget);
// A UI world point to the scene camera's world, z = 0.
Kivra::Vec3 UIPosToScenePos(const Kivra::Camera* sceneCamera, const Kivra::Camera* uiCamera, Kivra::Vec3 uiPos);

// A size x size texture without mip levels holding the render target's last
// drawn pixels from its top-left corner (clipped to both); null, with the
// reason logged, when nothing can read pixels.
Kivra::Own<Kivra::Texture> toTexture2D(Kivra::RenderTarget* rTex, int size);

}  // namespace CustomExtensions

// In a handler class's .cpp: makes it known to CreateHandler by its full name.
#define KIVRA_HANDLER_CLASS(T, fullName)                                                                        \
  [[maybe_unused]] static const bool kivra_handler_##T =                                                        \
      (::CustomExtensions::detail::RegisterHandlerClass(                                                        \
           fullName, []() -> ::Kivra::Own<::Kivra::Object> { return ::Kivra::Own<::Kivra::Object>(new T()); }), \
       true);
