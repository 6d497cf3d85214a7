/*
 * Keeps the registry of component classes by name and carries a component through enabling,
 * disabling and destruction. SetEnabled and OnDestroyed share enableCalled_ with Node's activation
 * code, so that OnDisable answers only an OnEnable that was begun.
 */
#include "Engine/Scene/Component.h"

#include <map>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneClocks.h"

namespace Kivra {

namespace {
// Built on first use, because registrations run while other source files' statics are being
// initialised. The transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
  static std::map<std::string, const ComponentType*, std::less<>> r;
  return r;
}
}  // namespace

void detail::RegisterComponentType(const ComponentType& type) {
  // emplace never replaces: the first type under a name stays, and registering that same type
  // again is silent.
  auto [it, added] = Registry().emplace(std::string(type.name), &type);
  if (!added && it->second != &type) Log::Errorf("component type \"{}\" registered twice", type.name);
}

const ComponentType* FindComponentType(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

const FieldTable& Component::KivraFields() {
  static const FieldTable table(nullptr, {KIVRA_FIELD_AS(Component, enabled_, "enabled")});
  return table;
}

const ComponentType& Component::StaticType() {
  static const ComponentType type{"Component", nullptr, nullptr, &Component::KivraFields(), 0, 0};
  return type;
}

RectTransform* Component::rectTransform() const { return node_ ? node_->rectTransform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return node_ ? node_->name() : none;
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && awoken_ && node_ && node_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SceneClocks::TreeChanged();
  if (node_) node_->MarkSubtreeChanged();
  // Elsewhere the flag alone changes; Node::WakeComponent reads it when the node activates.
  if (!node_ || !node_->activeInHierarchy() || !awoken_ || !IsAlive()) return;
  Scene& scene = Scene::Current();
  if (on) {
    // Set before the hook, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    enableCalled_ = true;
    scene.Enabled(this);
    OnEnable();
  } else if (enableCalled_) {
    enableCalled_ = false;
    StopRoutines();
    scene.Disabled(this);
    OnDisable();
  }
}

void Component::OnDestroyed() {
  SceneClocks::TreeChanged();
  if (parked_) Scene::ParkedDied();
  if (node_) node_->MarkSubtreeChanged();
  if (enableCalled_) {
    enableCalled_ = false;
    StopRoutines();
    Scene::Current().Disabled(this);
    try {
      OnDisable();
    } catch (...) {
      Log::CurrentException("OnDisable:");
    }
  }
  // A component whose node was never active has not had Awake, so it gets no OnDestroy either.
  // Exceptions are logged so that the rest of the teardown goes on.
  if (awoken_) {
    try {
      OnDestroy();
    } catch (...) {
      Log::CurrentException("OnDestroy:");
    }
  }
}

}  // namespace Kivra
