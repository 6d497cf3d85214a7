#pragma once
// A clip: keyframed curves over the properties of a node tree, and events that
// call named methods on the components of the node that plays it.
// Its JSON form is in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Value.h"
#include "Engine/Tween/Curve.h"

namespace Kivra {

class Node;
class PropertyPath;

// What a clip player does at the clip's end. Default takes the clip's own.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
KIVRA_ENUM_NAMES(WrapMode, Default, Once, Loop, PingPong, ClampForever)

struct ClipEvent {
  float time = 0;
  std::string method;
  // The argument, for a method that takes one.
  std::string stringArg;
  float floatArg = 0;
  int intArg = 0;
  // Stored as "time", "method", "string", "float" and "int".
  static const FieldTable& KivraFields();
};

struct ClipCurve {
  std::string path;      // below the playing node; empty for the node itself
  std::string property;  // see PropertyPath
  Curve curve;
};

class AnimationClip final : public Object {
 public:
  std::string name;
  float length = 0;
  bool loop = false;  // an animator state loops it
  WrapMode wrapMode = WrapMode::Default;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // by time

  // Reads a clip; null with the reason when it is malformed.
  static Own<AnimationClip> FromValue(const Value& v, std::string* error = nullptr, std::string name = {});
  static Own<AnimationClip> FromJson(std::string_view text, std::string* error = nullptr, std::string name = {});
  // An event added at run time (at the clip's end, say); kept in time order.
  void AddEvent(ClipEvent e);
  // Binds each curve below `root`, one PropertyPath per curve; unbound ones
  // are skipped when sampling.
  void Bind(Node* root, std::vector<PropertyPath>& out) const;
  // Writes every bound curve at `time`.
  void Sample(float time, const std::vector<PropertyPath>& bindings) const;
  // Sends the events in (from, to] to `receiver`; from < 0 includes time 0.
  void FireEvents(double from, double to, Node* receiver) const;
};

// ---- events -----------------------------------------------------------------

class Component;
struct ComponentType;
using ClipEventMethod = void (*)(Component*, const ClipEvent&);

namespace detail {
void RegisterClipEventMethod(const ComponentType& type, std::string_view method, ClipEventMethod call);
template <class T, auto M>
void CallClipEvent(Component* c, const ClipEvent& e) {
  T* t = static_cast<T*>(c);
  using F = decltype(M);
  if constexpr (std::is_same_v<F, void (T::*)()>)
    (t->*M)();
  else if constexpr (std::is_same_v<F, void (T::*)(const ClipEvent&)>)
    (t->*M)(e);
  else if constexpr (std::is_same_v<F, void (T::*)(float)>)
    (t->*M)(e.floatArg);
  else if constexpr (std::is_same_v<F, void (T::*)(int)>)
    (t->*M)(e.intArg);
  else if constexpr (std::is_same_v<F, void (T::*)(std::string)> || std::is_same_v<F, void (T::*)(const std::string&)>)
    (t->*M)(e.stringArg);
  else
    static_assert(sizeof(T) == 0, "a clip event method takes nothing, a float, an int, a string or a ClipEvent");
}
}  // namespace detail

// Calls `event.method` on each component of `node` whose class registered it;
// answers how many. None is an error (logged): a clip names a missing method.
int SendClipEvent(Node* node, const ClipEvent& event);

}  // namespace Kivra

// In a component's .cpp: lets clips call the method by its name.
//   KIVRA_CLIP_EVENT(GamePassedLevel, ShowProgress)
#define KIVRA_CLIP_EVENT(T, method)                                                              \
  [[maybe_unused]] static const bool kivra_clip_event_##T##_##method =                           \
      (::Kivra::detail::RegisterClipEventMethod(T::StaticType(), #method,                        \
                                                &::Kivra::detail::CallClipEvent<T, &T::method>), \
       true);
