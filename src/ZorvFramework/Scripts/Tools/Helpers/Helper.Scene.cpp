/*
 * Reparents, searches and changes whole node subtrees. Changes and searches that must reach every
 * level mostly go through one depth-first walk, which hands each node to a callback. A null node
 * is mostly ignored quietly, but the SetLocalPosition overloads and ResetTransform use theirs
 * untested and need a real one.
 */
#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Physics/Collider.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace ZorvFramework {

namespace {
// A node is visited before its children. Returning early from `visit` skips that node alone; the
// walk still goes on below it.
template <class F>
void Walk(Kivra::Node* n, F&& visit) {
  visit(n);
  for (auto& child : n->children()) Walk(child.Get(), visit);
}
}  // namespace

void Helper::SetLocalPosition(Kivra::Node* tran, float x, float y, float z) { tran->SetLocalPosition({x, y, z}); }
void Helper::SetLocalPosition(Kivra::Node* tran, Kivra::Vec3 pos) { tran->SetLocalPosition(pos); }

// Needs both nodes; the three-argument form passes a null parent on.
void Helper::SetParent(Kivra::Node* go, Kivra::Node* parent) {
  if (!go || !parent) return;
  SetParent(go, parent, true);
}

void Helper::SetParent(Kivra::Node* objTrans, Kivra::Node* parent, bool resetPosition) {
  if (!objTrans) return;
  objTrans->SetParent(parent, true);
  if (resetPosition) ResetTransform(objTrans);
}

// Sets the rotation too, which GameObjectHelper::SetParent leaves as it is.
void Helper::ResetTransform(Kivra::Node* objTrans) {
  objTrans->SetLocalPosition(Kivra::Vec3{0});
  objTrans->SetLocalScale(Kivra::Vec3{1});
  objTrans->SetLocalRotation(Kivra::Quat{1, 0, 0, 0});
}

void Helper::DestroyChildren(Kivra::Node* parent) {
  if (!parent) return;
  // Counts down from the last child, so the remaining indices stay right even if a child leaves
  // the list at once.
  for (size_t i = parent->childCount(); i-- > 0;) parent->child(i)->Destroy();
}

bool Helper::IsMyChild(const Kivra::Node* parent, const Kivra::Node* child) {
  if (!parent || !child) return false;
  // Starts at the child's parent, so a node is not its own child, and climbs to the top, so deeper
  // descendants count too.
  for (const Kivra::Node* n = child->parent(); n; n = n->parent())
    if (n == parent) return true;
  return false;
}

// Each child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over the second child itself. `parent` is not tested, whereas FindChildrenRecursively
// can return it.
Kivra::Node* Helper::FindChildRecursively(Kivra::Node* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (auto& child : parent->children()) {
    if (child->name() == name) return child.Get();
    if (Kivra::Node* hit = FindChildRecursively(child.Get(), name)) return hit;
  }
  return nullptr;
}

std::vector<Kivra::Node*> Helper::FindChildrenRecursively(Kivra::Node* parent, std::string_view name) {
  std::vector<Kivra::Node*> out;
  if (!parent) return out;
  Walk(parent, [&](Kivra::Node* n) {
    if (n->name() == name) out.push_back(n);
  });
  return out;
}

void Helper::PassLayer(const Kivra::Node* source, Kivra::Node* go) {
  if (!source || !go) return;
  SetLayerRecursively(go, source->layer());
}

void Helper::SetLayerRecursively(Kivra::Node* parent, int layer) {
  if (!parent) return;
  Walk(parent, [&](Kivra::Node* n) { n->SetLayer(layer); });
}

// Nothing happens unless `parent` itself is on `layerToReplace`. Below it, nodes on other layers
// keep theirs, but their children are still checked.
void Helper::SwitchLayerRecursively(Kivra::Node* parent, int newLayer, int layerToReplace) {
  if (newLayer == layerToReplace || !parent || parent->layer() != layerToReplace) return;
  Walk(parent, [&](Kivra::Node* n) {
    if (n->layer() == layerToReplace) n->SetLayer(newLayer);
  });
}

void Helper::SetShaderRecursively(Kivra::Node* parent, Kivra::Material::Kind shader) {
  if (!parent) return;
  Walk(parent, [&](Kivra::Node* n) {
    if (n->GetComponent<Kivra::UIParticleSystem>()) return;  // particles keep their own look
    std::vector<Kivra::Graphic*> graphics;
    n->GetComponents(graphics);
    for (Kivra::Graphic* g : graphics) {
      g->material.kind = shader;
      g->SetVerticesDirty();
    }
  });
}

void Helper::SetCollider(Kivra::Node* go, bool hasColider) {
  if (!go) return;
  std::vector<Kivra::Collider*> colliders;
  go->GetComponents(colliders);
  // The node's own colliders and those of each child's subtree are gathered first and switched
  // afterwards.
  for (auto& child : go->children()) child->GetComponentsInChildren(colliders, false);
  for (Kivra::Collider* c : colliders) c->SetEnabled(hasColider);
}

}  // namespace ZorvFramework
