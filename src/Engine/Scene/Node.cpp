/*
 * Keeps the node tree, switches its components on and off, and computes world transforms on
 * demand. Changes to the tree go through UpdateActiveInHierarchy, which walks down through
 * Activate or Deactivate and runs the components' hooks. Placement edits only mark a node dirty
 * and give it a new version; localToWorld rebuilds its matrix when it or a parent has changed. A
 * parent's children_ and childActive_ are parallel lists, so each insertion or removal must touch
 * both at the same index. Links and flags are set before hooks run, since a hook may change the
 * tree again.
 */
#include "Engine/Scene/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneClocks.h"

namespace Kivra {

namespace {
uint64_t g_transformClock = 1;
uint64_t g_treeClock = 1;
uint64_t g_rectClock = 1;
// Starts at 1 and only grows, so a node whose mark is 0 counts as unmarked.
uint64_t g_walkClock = 1;

// A copy of a list to walk while hooks may add, remove or destroy anything.
// Walks nest down the tree, so the copies' storage is pooled: showing and
// hiding nodes allocates nothing once the pool is warm.
template <class T>
class Snapshot {
 public:
  // Each walk takes a vector of its own out of the pool, so nested walks never share one; assign
  // then reuses the capacity it kept.
  explicit Snapshot(const std::vector<T>& from) {
    auto& pool = Pool();
    if (!pool.empty()) {
      items_ = std::move(pool.back());
      pool.pop_back();
    }
    items_.assign(from.begin(), from.end());
  }
  ~Snapshot() {
    // Emptied before it is pooled, so the pool keeps storage but holds no node or component alive.
    items_.clear();
    Pool().push_back(std::move(items_));
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> items_;
};
}  // namespace

void (*g_rectTransformSync)(RectTransform*) = nullptr;
uint16_t (*g_componentTag)(const Component&) = nullptr;

uint64_t SceneClocks::Tree() { return g_treeClock; }
uint64_t SceneClocks::Transforms() { return g_transformClock; }
uint64_t SceneClocks::Rects() { return g_rectClock; }
void SceneClocks::TreeChanged() { ++g_treeClock; }
void SceneClocks::RectsChanged() { ++g_rectClock; }
uint64_t SceneClocks::Walks() { return g_walkClock; }
// Makes every earlier mark stale. A node marked 7 stops the climb in MarkSubtreeChanged while the
// clock reads 7; once it reads 8, the next change climbs to the root again.
uint64_t SceneClocks::WalkBegun() { return ++g_walkClock; }

void Node::MarkSubtreeChanged() {
  // An ancestor already marked since the last walk has its own ancestors
  // marked too: the climb stops there.
  for (Node* n = this; n && n->subtreeChanged_ != g_walkClock; n = n->parent_) n->subtreeChanged_ = g_walkClock;
}

Own<Node> Node::Create(std::string name, Node* parent) {
  SceneClocks::TreeChanged();
  Own<Node> node(new Node());
  node->name_ = std::move(name);
  if (parent) {
    node->parent_ = parent;
    parent->children_.push_back(node);
    parent->childActive_.push_back(1);
    node->MarkSubtreeChanged();
    node->UpdateActiveInHierarchy(parent->activeInHierarchy_);
  } else {
    node->MarkSubtreeChanged();
    Scene::Current().AddRoot(node);
    node->UpdateActiveInHierarchy(true);
  }
  return node;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// Under an inactive parent only the node's own flag and its copy in childActive_ change; the hooks
// wait until the parent activates.
void Node::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  activeSelf_ = active;
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  if (parent_) {
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].Get() == this) parent_->childActive_[i] = active ? 1 : 0;
  }
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Cuts the walk short: a child switched off by its own flag stays off when its parent activates,
  // and nothing below it is visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  if (now)
    Activate();
  else
    Deactivate();
}

void Node::WakeComponent(Component* c) {
  if (!c->IsAlive() || !activeInHierarchy_) return;
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  if (!c->awoken_) {
    // Set before the call, so Awake runs once at most, even if it throws or activates the node
    // again.
    c->awoken_ = true;
    try {
      c->Awake();
    } catch (...) {
      Log::CurrentException(fmt::format("{}.Awake:", c->Type().name).c_str());
    }
  }
  // Checked afresh, because Awake may have disabled or destroyed the component or deactivated the
  // node. If Awake itself called SetEnabled(true), OnEnable may have run already, and
  // enableCalled_ keeps it from running twice.
  if (c->enabled_ && !c->enableCalled_ && c->IsAlive() && activeInHierarchy_) {
    c->enableCalled_ = true;
    Scene::Current().Enabled(c);
    try {
      c->OnEnable();
    } catch (...) {
      Log::CurrentException(fmt::format("{}.OnEnable:", c->Type().name).c_str());
    }
  }
}

// Components wake before the children do, so a parent's Awake and OnEnable come before those of
// the nodes below it. A hook that deactivates this node ends the walk.
void Node::Activate() {
  Own<Node> keep(this);
  // Hooks may add, remove or deactivate anything: walk copies, check again.
  Snapshot components(components_);
  for (auto& c : components) {
    if (!activeInHierarchy_) return;
    WakeComponent(c.Get());
  }
  Snapshot children(children_);
  for (auto& ch : children) {
    if (!activeInHierarchy_) return;
    // A hook may have moved the child elsewhere; its new parent then decides its state.
    if (ch->parent_ == this) ch->UpdateActiveInHierarchy(true);
  }
}

// The reverse of Activate: children go first, then this node's components. enabled_ is left alone,
// so the next activation enables the same components again.
void Node::Deactivate() {
  Own<Node> keep(this);
  Snapshot children(children_);
  for (auto& ch : children)
    if (ch->parent_ == this) ch->UpdateActiveInHierarchy(false);
  Snapshot components(components_);
  for (auto& c : components) {
    if (!c->enableCalled_) continue;
    c->enableCalled_ = false;
    c->StopRoutines();
    Scene::Current().Disabled(c.Get());
    try {
      c->OnDisable();
    } catch (...) {
      Log::CurrentException(fmt::format("{}.OnDisable:", c->Type().name).c_str());
    }
  }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  // Refuses a move under itself or a descendant, which would close the parent chain into a loop
  // and leave the upward climbs without an end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read while the old parent is still linked; afterwards these would give the placement under the
  // new one.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  SceneClocks::TreeChanged();
  SceneClocks::RectsChanged();
  MarkSubtreeChanged();
  // The list entry removed below may be the last owner.
  Own<Node> keep(this);
  if (parent_) {
    auto& siblings = parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), keep);
    // The flag goes first, because its index comes from `at`, which the erase on the siblings
    // invalidates.
    parent_->childActive_.erase(parent_->childActive_.begin() + (at - siblings.begin()));
    siblings.erase(at);
  } else {
    Scene::Current().RemoveRoot(this);
  }
  parent_ = parent;
  // Marked again under the new parent: the climb above stopped at the old one.
  subtreeChanged_ = 0;
  MarkSubtreeChanged();
  if (parent) {
    parent->children_.push_back(keep);
    parent->childActive_.push_back(activeSelf_ ? 1 : 0);
  } else {
    Scene::Current().AddRoot(keep);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // Undoes the new parent's scale axis by axis: a world scale of 6 under a parent scale of 2
    // becomes 3. An axis on which the parent's scale is 0 gets 0 instead of a division by zero.
    localScale_ = Vec3(ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0, ps.z ? worldScale.z / ps.z : 0);
  }
  // Needed even when the local values stay as they were, since the cached matrix was built under
  // the old parent.
  MarkTransformDirty();
  // Last, so that hooks run by the move see the new parent and the final placement.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : Scene::Current().roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == this) return int(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : Scene::Current().roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const Own<Node>& n) { return n.Get() == this; });
  if (it == list.end()) return;
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  Own<Node> keep = *it;
  const ptrdiff_t from = it - list.begin();
  list.erase(it);
  // The index counts places after the node has been taken out: moving A to 2 in A, B, C, D gives
  // B, C, A, D. Negative values go to the front and large ones to the end.
  size_t at = std::clamp<size_t>(size_t(std::max(index, 0)), 0, list.size());
  list.insert(list.begin() + ptrdiff_t(at), keep);
  if (parent_) {
    auto& flags = parent_->childActive_;
    flags.erase(flags.begin() + from);
    flags.insert(flags.begin() + ptrdiff_t(at), activeSelf_ ? 1 : 0);
  }
}

// A node counts as a child of itself, which SetParent's test for loops allows for.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Walks one name at a time, skipping empty parts and ".", so "a//./b" means "a/b" and an empty
// path gives this node. Among children of equal name the first live one is taken, with no return
// to the others if the rest of the path fails below it.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Node* next = nullptr;
    for (auto& ch : n->children_)
      if (ch->IsAlive() && ch->name_ == part) {
        next = ch.Get();
        break;
      }
    if (!next) return nullptr;
    n = next;
  }
  return const_cast<Node*>(n);
}

// The ancestor's own name is left out: from A, a node C under B under A gives "B/C". With null, or
// a node that is not above this one, the path starts at the root's name.
std::string Node::PathFrom(const Node* ancestor) const {
  std::string path;
  for (const Node* n = this; n && n != ancestor; n = n->parent_) {
    path = path.empty() ? n->name_ : n->name_ + "/" + path;
  }
  return path;
}

void Node::DontDestroyOnLoad() { root()->persistent_ = true; }

Component* Node::AddComponent(const ComponentType& type) { return AddComponent(type, true); }

Component* Node::AddComponent(const ComponentType& type, bool fieldsLoaded) {
  if (!type.create) {
    Log::Errorf("cannot add abstract component \"{}\"", type.name);
    return nullptr;
  }
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  Own<Component> c = type.create();
  c->node_ = this;
  components_.push_back(c);
  // Parallel to components_, one tag for each entry, and kUntagged while no tag function is
  // installed.
  componentTags_.push_back(g_componentTag ? g_componentTag(*c) : kUntagged);
  if (fieldsLoaded) c->OnFieldsLoaded();
  // On an inactive node this does nothing, and Awake waits for Activate.
  WakeComponent(c.Get());
  return c.Get();
}

Component* Node::AddComponent(std::string_view typeName) {
  const ComponentType* type = FindComponentType(typeName);
  if (!type) {
    Log::Errorf("unknown component \"{}\"", typeName);
    return nullptr;
  }
  return AddComponent(*type);
}

Component* Node::GetComponent(const ComponentType& type) const {
  for (auto& c : components_)
    if (c->IsAlive() && c->Type().Is(type)) return c.Get();
  return nullptr;
}

void Node::OnDestroyed() {
  SceneClocks::TreeChanged();
  MarkSubtreeChanged();
  Own<Node> keep(this);
  // Copies, because each child's own OnDestroyed may erase it from children_ during the loop.
  auto components = components_;
  for (auto& c : components) c->DestroyImmediate();
  auto children = children_;
  for (auto& ch : children) ch->DestroyImmediate();
  if (parent_) {
    if (parent_->IsAlive()) {
      auto& siblings = parent_->children_;
      auto it = std::find(siblings.begin(), siblings.end(), keep);
      if (it != siblings.end()) {
        parent_->childActive_.erase(parent_->childActive_.begin() + (it - siblings.begin()));
        siblings.erase(it);
      }
    }
  } else {
    Scene::Current().RemoveRoot(this);
  }
  activeInHierarchy_ = false;
}

// ---- transform ------------------------------------------------------------

void Node::MarkTransformDirty() {
  version_ = ++g_transformClock;
  worldDirty_ = true;
  MarkSubtreeChanged();
}

uint64_t Node::transformVersion() const {
  if (rect_ && g_rectTransformSync) g_rectTransformSync(rect_);
  // A sum up the parent chain, so a placement edit on an ancestor shows here too: with versions 3
  // here and 5 above it is 8, and when the parent's becomes 10 it is 13.
  return parent_ ? version_ + parent_->transformVersion() : version_;
}

Vec3 Node::localPosition() const {
  if (rect_ && g_rectTransformSync) g_rectTransformSync(rect_);
  return localPosition_;
}

void Node::SetLocalPosition(Vec3 p) {
  // A rectangle settles its pending edits first, then takes this placement
  // into its anchored position: the latest write wins.
  if (rect_ && g_rectTransformSync) g_rectTransformSync(rect_);
  localPosition_ = p;
  MarkTransformDirty();
  if (rect_ && g_rectTransformSync) g_rectTransformSync(rect_);
}
void Node::SetLocalRotation(Quat q) {
  localRotation_ = q;
  MarkTransformDirty();
}
Vec3 Node::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Node::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat(glm::radians(degrees))); }
void Node::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformDirty();
}

const Mat4& Node::localToWorld() const {
  uint64_t parentVersion = parent_ ? parent_->transformVersion() : 0;
  // Before the test below, since settling the rectangle may change this node's placement.
  if (rect_ && g_rectTransformSync) g_rectTransformSync(rect_);
  if (worldDirty_ || parentVersion != cachedParentVersion_) {
    // Scale applies first, then rotation, then translation, and the parent's matrix last.
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    localToWorld_ = parent_ ? parent_->localToWorld() * local : local;
    cachedParentVersion_ = parentVersion;
    worldDirty_ = false;
  }
  return localToWorld_;
}

Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }
// The 1 in w makes the translation count, so this converts positions, not directions.
Vec3 Node::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Node::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
Vec3 Node::position() const { return Vec3(localToWorld()[3]); }

void Node::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

Quat Node::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(Quat world) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world); }

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate when a
// rotated node sits under an unevenly scaled one.
Vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

}  // namespace Kivra
