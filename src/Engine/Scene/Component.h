#pragma once
// A component: behaviour on a node, with the engine's callbacks.
//
// Awake and OnEnable run inside the call that activates (SetActive, AddComponent,
// instantiation); Start runs later, at the beginning of the next frame, before
// the first Update, and only while active. FixedUpdate runs before Update, once
// for each fixedDeltaTime of scaled time that has passed. Update, LateUpdate,
// FixedUpdate and the application callbacks are called only for classes that
// override them.
#include <string>
#include <string_view>

#include "Engine/Async/Task.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

namespace Kivra {

class Node;
class Component;
class RectTransform;

// What the registry knows of a component class.
struct ComponentType {
  std::string_view name;
  const ComponentType* base = nullptr;
  Own<Component> (*create)() = nullptr;  // null for abstract classes
  const FieldTable* fields = nullptr;
  int executionOrder = 0;  // lower runs first (Timer asks to run first)
  unsigned callbacks = 0;  // which of the callbacks below the class overrides
  bool Is(const ComponentType& other) const {
    for (auto* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

enum ComponentCallback : unsigned {
  kUpdate = 1,
  kLateUpdate = 2,
  kFixedUpdate = 4,
  kApplicationPause = 8,
  kApplicationFocus = 16,
  kApplicationQuit = 32,
};

class Component : public Object, public RoutineHost {
 public:
  Node* node() const { return node_; }
  // Short for node()'s rectangle transform, null on a node without one.
  RectTransform* rectTransform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on a node active in the hierarchy, and woken.
  bool isActiveAndEnabled() const;
  bool RoutinesMayRun() const override { return isActiveAndEnabled(); }

  template <class T>
  T* GetComponent() const;

  virtual const ComponentType& Type() const = 0;
  static const FieldTable& KivraFields();
  static const ComponentType& StaticType();

  // Callbacks; see the class comment for when each runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  // After the fields of a template or clone have been set, before Awake.
  virtual void OnFieldsLoaded() {}
  // After a field was written through the field table on a live component
  // (a clip's binding): for classes that must hear of every change.
  virtual void FieldsWritten() {}

 protected:
  Component() = default;
  void OnDestroyed() override;

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool parked_ = false;        // waits to start, inactive; see Scene
};

namespace detail {
void RegisterComponentType(const ComponentType& type);
template <class T, class Base>
unsigned OverriddenCallbacks() {
  unsigned c = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) c |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) c |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) c |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), decltype(&Component::OnApplicationPause)>)
    c |= kApplicationPause;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), decltype(&Component::OnApplicationFocus)>)
    c |= kApplicationFocus;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), decltype(&Component::OnApplicationQuit)>)
    c |= kApplicationQuit;
  if constexpr (!std::is_same_v<Base, Component>) c |= Base::StaticType().callbacks;
  return c;
}
}  // namespace detail

// Looks a component class up by its registered name.
const ComponentType* FindComponentType(std::string_view name);

}  // namespace Kivra

// In the class body: the class, its base, and the fields a template may set.
#define KIVRA_COMPONENT(T, Base, ...)                                          \
 public:                                                                       \
  using KivraBase = Base;                                                      \
  static const ::Kivra::ComponentType& StaticType();                           \
  const ::Kivra::ComponentType& Type() const override { return StaticType(); } \
  KIVRA_FIELDS_DERIVED(T, Base, __VA_ARGS__)                                   \
 private:

// In the class's .cpp: registers it under its name. Abstract classes use
// KIVRA_REGISTER_ABSTRACT. `order` below 0 runs before the others each phase.
#define KIVRA_REGISTER_COMPONENT_ORDERED(T, order)                                                                    \
  const ::Kivra::ComponentType& T::StaticType() {                                                                     \
    static const ::Kivra::ComponentType type{#T,                                                                      \
                                             &T::KivraBase::StaticType(),                                             \
                                             []() -> ::Kivra::Own<::Kivra::Component> { return ::Kivra::Make<T>(); }, \
                                             &T::KivraFields(),                                                       \
                                             order,                                                                   \
                                             ::Kivra::detail::OverriddenCallbacks<T, T::KivraBase>()};                \
    return type;                                                                                                      \
  }                                                                                                                   \
  [[maybe_unused]] static const bool kivra_registered_##T =                                                           \
      (::Kivra::detail::RegisterComponentType(T::StaticType()), true);
#define KIVRA_REGISTER_COMPONENT(T) KIVRA_REGISTER_COMPONENT_ORDERED(T, 0)
#define KIVRA_REGISTER_ABSTRACT(T)                                                                              \
  const ::Kivra::ComponentType& T::StaticType() {                                                               \
    static const ::Kivra::ComponentType type{#T,      &T::KivraBase::StaticType(),                              \
                                             nullptr, &T::KivraFields(),                                        \
                                             0,       ::Kivra::detail::OverriddenCallbacks<T, T::KivraBase>()}; \
    return type;                                                                                                \
  }
