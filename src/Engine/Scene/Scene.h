#pragma once
// The scene: its root nodes and the per-frame lists of components.
// The Engine drives the phases; tests can drive them by hand.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Node;

class Scene final : public DestroyQueue {
 public:
  Scene();
  ~Scene() override;
  static Scene& Current();
  static void SetCurrent(Scene* scene);

  const std::vector<Own<Node>>& roots() const { return roots_; }
  // Destroys every root not kept across loads.
  void Clear(bool includePersistent = false);

  // Phases of a frame.
  void RunPendingStarts();
  void RunUpdate(bool firstOnly);  // firstOnly: those that ask to run first
  void RunLateUpdate();
  void RunFixedUpdate();
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  // End of frame: the objects destroyed during it die now.
  void FlushDestroyed();

  void Enqueue(Object* object) override;

  // The first active node of that name anywhere in the scene, in tree order.
  Node* FindActiveNode(std::string_view name) const;
  // The first active component of a type, in tree order.
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const;

 private:
  friend class Node;
  friend class Component;
  void AddRoot(Own<Node> node);
  Own<Node> RemoveRoot(Node* node);
  void Enabled(Component* c);
  void Disabled(Component* c);
  // A parked component died: the next pass drops its entries.
  static void ParkedDied();
  template <class F>
  void ForEachListed(unsigned callback, F&& f);

  std::vector<Own<Node>> roots_;
  // Components to start, in order of enabling. One found inactive at the end
  // of a pass is parked: skipped without reading it until it is enabled
  // again, which is the only way it can become able to start.
  struct PendingStart {
    Ref<Component> component;
    bool parked;
  };
  std::vector<PendingStart> pendingStarts_;
  uint64_t parkedDeathsSeen_ = 0;
  // By execution order, then order of enabling.
  std::map<int, std::vector<Ref<Component>>> listed_;
  std::vector<Own<Object>> destroyQueue_;
  bool lists_dirty_ = false;
};

}  // namespace Kivra

#include "Engine/Scene/Node.h"

namespace Kivra {
template <class T>
T* Scene::FindObjectOfType() const {
  for (auto& r : roots_)
    if (auto* t = r->GetComponentInChildren<T>(false)) return t;
  return nullptr;
}
template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out) const {
  for (auto& r : roots_) r->GetComponentsInChildren(out, false);
}
}  // namespace Kivra
