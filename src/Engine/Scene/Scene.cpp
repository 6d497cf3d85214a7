/*
 * Drives the components of a scene through the phases of a frame. An enabled component waits on
 * one list for its first Start and, if its type has callbacks, also sits on a second list that the
 * update and application phases walk by execution order. Disabling empties its slot there, and the
 * walks skip empty slots until a sweep removes them. Destroyed objects wait in a queue that
 * FlushDestroyed drains. Callbacks may change these lists while they run, so the phase loops go by
 * index and the flush works on a batch taken aside.
 */
#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Scene/SceneClocks.h"

namespace Kivra {

namespace {
Scene* g_current = nullptr;
// One count for all scenes, as ParkedDied is not told which scene parked the component; each scene
// compares it with its parkedDeathsSeen_.
uint64_t g_parkedDeaths = 0;

// An exception stops at the component that threw it: it is logged with the type and callback name,
// and the phase goes on to the next component.
void Guarded(Component* c, const char* what, void (Component::*call)()) {
  try {
    (c->*call)();
  } catch (...) {
    Log::CurrentException(fmt::format("{}.{}:", c->Type().name, what).c_str());
  }
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
  if (DestroyQueue::current == this) DestroyQueue::current = nullptr;
  if (g_current == this) g_current = nullptr;
}

Scene& Scene::Current() {
  if (g_current) return *g_current;
  static Scene fallback;
  return fallback;
}

void Scene::SetCurrent(Scene* scene) {
  g_current = scene;
  DestroyQueue::current = scene;
  SceneClocks::TreeChanged();
}

void Scene::AddRoot(Own<Node> node) {
  SceneClocks::TreeChanged();
  roots_.push_back(std::move(node));
}

Own<Node> Scene::RemoveRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](const Own<Node>& n) { return n.Get() == node; });
  if (it == roots_.end()) return {};
  SceneClocks::TreeChanged();
  Own<Node> keep = *it;
  roots_.erase(it);
  return keep;
}

void Scene::Clear(bool includePersistent) {
  // Loops over a copy, as destroying a root may change roots_ on the way.
  auto roots = roots_;
  for (auto& r : roots)
    if (includePersistent || !r->persistent()) r->DestroyImmediate();
  FlushDestroyed();
}

void Scene::Enabled(Component* c) {
  if (!c->started_) {
    // Its earlier entries count again, as the order of starts is that of first enabling.
    if (std::exchange(c->parked_, false))
      for (PendingStart& e : pendingStarts_)
        if (e.component.Raw() == c) e.parked = false;
    pendingStarts_.push_back({Ref<Component>(c), false});
  }
  if (c->Type().callbacks) listed_[c->Type().executionOrder].push_back(Ref<Component>(c));
}

void Scene::Disabled(Component* c) {
  // Enabled lists a component once, under its type's order, and each disable
  // follows one enable: its one live entry is there, most likely near the end.
  const ComponentType& type = c->Type();
  if (!type.callbacks) return;
  auto it = listed_.find(type.executionOrder);
  if (it == listed_.end()) return;
  auto& list = it->second;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].Raw() == c) {
      // Emptied, not erased: a walk may be in the middle of this list by index, and erasing would
      // shift the entries it has yet to reach.
      list[i].Reset();
      lists_dirty_ = true;
      return;
    }
}

void Scene::ParkedDied() { ++g_parkedDeaths; }

void Scene::RunPendingStarts() {
  // Starts may enable more components; those start in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    if (pendingStarts_[i].parked) continue;
    Component* c = pendingStarts_[i].component.Get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so Start runs once even if it throws or disables and enables the
    // component again.
    c->started_ = true;
    Guarded(c, "Start", &Component::Start);
  }
  // True when a parked component died since this scene's last pass; only then are the parked
  // entries read again.
  const bool deaths = std::exchange(parkedDeathsSeen_, g_parkedDeaths) != g_parkedDeaths;
  size_t kept = 0;
  for (PendingStart& e : pendingStarts_) {
    if (!e.parked || deaths) {
      Component* c = e.component.Get();
      if (!c || c->started_) continue;
      if (!c->isActiveAndEnabled()) e.parked = c->parked_ = true;
    }
    // Keeps the survivors in order at the front. With A started and B inactive, [A, B] becomes
    // [B], parked, and kept is 1; a second entry of A is dropped too.
    if (&pendingStarts_[kept] != &e) pendingStarts_[kept] = std::move(e);
    ++kept;
  }
  pendingStarts_.resize(kept);
}

template <class F>
void Scene::ForEachListed(unsigned callback, F&& f) {
  for (auto& [order, list] : listed_) {
    // The count is taken first: what a callback enables under this same order is appended past n
    // and waits for the next walk.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i].Get();
      if (!c || !(c->Type().callbacks & callback) || !c->isActiveAndEnabled()) continue;
      f(c);
    }
  }
  if (lists_dirty_) {
    for (auto& [order, list] : listed_) std::erase_if(list, [](const Ref<Component>& r) { return !r; });
    lists_dirty_ = false;
  }
}

void Scene::RunUpdate(bool firstOnly) {
  for (auto& [order, list] : listed_) {
    // An order of -100 runs only with firstOnly true, orders 0 and 50 only with it false.
    if (firstOnly != (order < 0)) continue;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i].Get();
      if (!c || !(c->Type().callbacks & kUpdate) || !c->isActiveAndEnabled()) continue;
      // A component enabled during this frame starts first, next frame.
      if (!c->started_) continue;
      Guarded(c, "Update", &Component::Update);
    }
  }
}

void Scene::RunLateUpdate() {
  ForEachListed(kLateUpdate, [](Component* c) {
    if (c->started_) Guarded(c, "LateUpdate", &Component::LateUpdate);
  });
}

void Scene::RunFixedUpdate() {
  ForEachListed(kFixedUpdate, [](Component* c) {
    if (c->started_) Guarded(c, "FixedUpdate", &Component::FixedUpdate);
  });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachListed(kApplicationPause, [paused](Component* c) {
    try {
      c->OnApplicationPause(paused);
    } catch (...) {
      Log::CurrentException("OnApplicationPause:");
    }
  });
}

void Scene::SendApplicationFocus(bool focused) {
  ForEachListed(kApplicationFocus, [focused](Component* c) {
    try {
      c->OnApplicationFocus(focused);
    } catch (...) {
      Log::CurrentException("OnApplicationFocus:");
    }
  });
}

void Scene::SendApplicationQuit() {
  ForEachListed(kApplicationQuit, [](Component* c) { Guarded(c, "OnApplicationQuit", &Component::OnApplicationQuit); });
}

namespace {
Node* FindActive(Node* n, std::string_view name) {
  if (!n->activeInHierarchy()) return nullptr;
  if (n->name() == name) return n;
  for (auto& ch : n->children())
    if (Node* f = FindActive(ch.Get(), name)) return f;
  return nullptr;
}
}  // namespace

Node* Scene::FindActiveNode(std::string_view name) const {
  for (auto& r : roots_)
    if (Node* f = FindActive(r.Get(), name)) return f;
  return nullptr;
}

void Scene::Enqueue(Object* object) { destroyQueue_.push_back(Own<Object>(object)); }

void Scene::FlushDestroyed() {
  // Destroying may destroy more (children, listeners' owners).
  while (!destroyQueue_.empty()) {
    // Taken aside first, as destroying may add to destroyQueue_ during the loop; the outer loop
    // picks those up.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : batch) o->DestroyImmediate();
  }
}

}  // namespace Kivra
