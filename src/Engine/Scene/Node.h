#pragma once
// A node of the scene tree: a name, activation, a layer, a transform, children
// and components. Parents own their children and nodes own their components;
// root nodes belong to the Scene.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Scene;

// Layers: UI is drawn, hidden UI is not; hit tests ignore layers.
constexpr int kLayerDefault = 0;
constexpr int kLayerUI = 5;
constexpr int kLayerHiddenUI = 10;

class Node final : public Object {
 public:
  // A new active node under `parent`, or a new root of the current scene.
  static Own<Node> Create(std::string name = "Node", Node* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    MarkSubtreeChanged();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Activation.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Tree.
  Node* parent() const { return parent_; }
  Node* root();
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].Get() : nullptr; }
  const std::vector<Own<Node>>& children() const { return children_; }
  // Child i's own active flag, kept beside the list: walks skip inactive
  // children without reading each from memory.
  bool childActiveSelf(size_t i) const { return i < childActive_.size() && childActive_[i] != 0; }
  // Keeps the world placement by default, like a drag in an editor.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
  bool IsChildOf(const Node* ancestor) const;
  // "a/b/c" below this node, inactive nodes included; null when absent.
  Node* Find(std::string_view path) const;
  // The path from `ancestor` (exclusive) down to this node, or from the root.
  std::string PathFrom(const Node* ancestor = nullptr) const;
  // Kept when the scene is cleared.
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }

  // Components.
  Component* AddComponent(const ComponentType& type);
  // For templates and clones, which set the fields and then call
  // OnFieldsLoaded themselves.
  Component* AddComponent(const ComponentType& type, bool fieldsLoaded);
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* GetComponent(const ComponentType& type) const;
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.Get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.Get())) out.push_back(t);
  }
  // Tree order (this node first); inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<Own<Component>>& components() const { return components_; }
  // Component i's class tag, kept beside the list: the UI's walk reads what
  // it looks for without touching the many components it has no use for.
  // kUntagged when no tagger was installed yet.
  static constexpr uint16_t kUntagged = 0xffff;
  uint16_t componentTag(size_t i) const { return componentTags_[i]; }
  RectTransform* rectTransform() const { return rect_; }

  // Transform. Rotation is a quaternion; most UI uses Euler z in degrees.
  // Up to date with the node's rectangle transform, when it has one.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Bumped by any change that moves this node or an ancestor.
  uint64_t transformVersion() const;

  // For walks that keep what they found in a subtree: the walk clock
  // (SceneClocks::Walks) at the last change below or at this node that a walk
  // reads (the tree, a place, a rectangle, a layer), and per walker where it
  // kept this node's result.
  uint64_t subtreeChanged() const { return subtreeChanged_; }
  static constexpr int kWalkSlots = 3;
  uint32_t walkSlot(int walker) const { return walkSlots_[walker]; }
  void SetWalkSlot(int walker, uint32_t at) { walkSlots_[walker] = at; }

 protected:
  void OnDestroyed() override;

 private:
  friend class Component;
  friend class Scene;
  friend class RectTransform;
  Node() = default;
  void UpdateActiveInHierarchy(bool parentActive);
  void Activate();
  void Deactivate();
  void WakeComponent(Component* c);
  void MarkTransformDirty();
  // Tells the walks that this node's subtree changed, up to the root.
  void MarkSubtreeChanged();

  std::string name_;
  std::string tag_;
  int layer_ = kLayerDefault;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  // Beside the active flags, which a walk reads first.
  uint64_t subtreeChanged_ = 0;
  uint32_t walkSlots_[kWalkSlots] = {~0u, ~0u, ~0u};
  Node* parent_ = nullptr;
  std::vector<Own<Node>> children_;
  std::vector<uint8_t> childActive_;  // each child's activeSelf_, in the same order
  std::vector<Own<Component>> components_;
  std::vector<uint16_t> componentTags_;  // each component's, in the same order
  RectTransform* rect_ = nullptr;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 localToWorld_{1};
  mutable uint64_t cachedParentVersion_ = ~0ull;
  mutable bool worldDirty_ = true;
  uint64_t version_ = 1;
};

template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace Kivra
