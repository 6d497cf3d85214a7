/*
 * Resolves the sizes a node's elements report into one value each, and runs the layout passes over
 * a tree of nodes. A rebuild does one axis completely before the other: Calculate gathers sizes
 * from the leaves up, then Control sets rectangles from the root down. Both walks end at nodes
 * that have no part in the layout, and LayoutRootOf finds the topmost node to start from.
 * Controllers join UISystem when enabled and leave it when disabled.
 */
#include "Engine/UI/Layout/LayoutController.h"

#include <algorithm>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_ABSTRACT(LayoutController)
KIVRA_REGISTER_COMPONENT(LayoutElement)

const FieldTable& LayoutElement::KivraFields() {
  // Built once, on the first call, and chained to the fields of Component.
  static const FieldTable table(
      &Component::KivraFields(),
      {KIVRA_FIELD_AS(LayoutElement, ignoreLayout, "ignoreLayout"),
       KIVRA_FIELD_AS(LayoutElement, minWidth_, "minWidth"), KIVRA_FIELD_AS(LayoutElement, minHeight_, "minHeight"),
       KIVRA_FIELD_AS(LayoutElement, preferredWidth_, "preferredWidth"),
       KIVRA_FIELD_AS(LayoutElement, preferredHeight_, "preferredHeight"),
       KIVRA_FIELD_AS(LayoutElement, flexibleWidth_, "flexibleWidth"),
       KIVRA_FIELD_AS(LayoutElement, flexibleHeight_, "flexibleHeight"),
       KIVRA_FIELD_AS(LayoutElement, layoutPriority_, "layoutPriority")});
  return table;
}

void LayoutController::OnEnable() {
  // The hash may be the same as before the controller was disabled, so the layout is forced.
  forceDirty_ = true;
  UISystem::Get().Add(this);
}

void LayoutController::OnDisable() {
  if (auto* ui = UISystem::TryGet()) ui->Remove(this);
  // The parent group lays out without this one's node from now on.
  if (node() && node()->parent())
    if (auto* parentGroup = node()->parent()->GetComponent<LayoutController>()) parentGroup->SetDirty();
}

namespace {
// ILayoutElement is not a Component, so the dynamic_cast looks across to a second base. Disabled
// components are left out and their opinions with them.
void ElementsOf(const Node* n, std::vector<ILayoutElement*>& out) {
  for (auto& c : n->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* e = dynamic_cast<ILayoutElement*>(c.Get())) out.push_back(e);
  }
}

// Picks one value among the node's elements. If priority 0 reports 200 and priority 1 reports 120,
// the result is 120; if priority 1 reports -1 it is skipped and 200 stands. With no opinion at
// all, or no node, the fallback is returned.
float Property(const RectTransform* rt, float fallback, float (*get)(const ILayoutElement&)) {
  if (!rt || !rt->node()) return fallback;
  std::vector<ILayoutElement*> elements;
  ElementsOf(rt->node(), elements);
  int best = INT32_MIN;
  float value = fallback;
  for (auto* e : elements) {
    float v = get(*e);
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > best) {
      best = p;
      value = v;
    } else if (p == best && v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
  return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Property(rt, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
  // Never below the minimum.
  float min = GetMinSize(rt, axis);
  float pref = axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                         : Property(rt, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
  // The two may come from different elements: a minimum of 100 beside a preferred size of 60 gives
  // 100.
  return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
  return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

// An ignoring LayoutElement counts only while it is enabled, so switching that component off
// brings the child back into the layout.
bool LayoutUtility::TakesPart(const Node* child) {
  if (!child || !child->IsAlive() || !child->activeInHierarchy() || !child->rectTransform()) return false;
  for (auto& c : child->components())
    if (auto* e = dynamic_cast<LayoutElement*>(c.Get()); e && e->IsAlive() && e->enabled() && e->ignoreLayout)
      return false;
  return true;
}

// ---- rebuilding -------------------------------------------------------------

namespace {
bool HasGroup(const Node* n) {
  for (auto& c : n->components())
    if (auto* l = dynamic_cast<LayoutController*>(c.Get()); l && l->isActiveAndEnabled() && l->isGroup()) return true;
  return false;
}

// Goes no deeper than a node with neither an element nor a group, so whatever lies under such a
// node is not measured from here.
void Calculate(Node* n, bool horizontal) {
  if (!n->activeInHierarchy() || !n->rectTransform()) return;
  std::vector<ILayoutElement*> elements;
  ElementsOf(n, elements);
  if (elements.empty() && !HasGroup(n)) return;
  // Children first: a group's sizes come from theirs.
  for (size_t i = 0; i < n->childCount(); ++i) Calculate(n->child(i), horizontal);
  for (auto* e : elements) {
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Parents come before children, the reverse of Calculate: a nested group divides the size that its
// parent has just given it. A node without an enabled controller ends the descent.
void Control(Node* n, bool horizontal) {
  if (!n->activeInHierarchy() || !n->rectTransform()) return;
  std::vector<LayoutController*> controllers;
  for (auto& c : n->components())
    if (auto* l = dynamic_cast<LayoutController*>(c.Get()); l && l->isActiveAndEnabled()) controllers.push_back(l);
  if (controllers.empty()) return;
  // A node sizes itself before it places its children.
  std::stable_partition(controllers.begin(), controllers.end(), [](LayoutController* l) { return !l->isGroup(); });
  for (auto* l : controllers) {
    if (horizontal)
      l->SetLayoutHorizontal();
    else
      l->SetLayoutVertical();
  }
  for (size_t i = 0; i < n->childCount(); ++i) Control(n->child(i), horizontal);
}
}  // namespace

// Climbs only while the direct parent is a group. With group A holding group B holding a label,
// the label's root is A; a plain node between A and B would make B the root. A null node returns
// null.
Node* LayoutRebuilder::LayoutRootOf(Node* node) {
  Node* root = node;
  for (Node* p = node ? node->parent() : nullptr; p && HasGroup(p); p = p->parent()) root = p;
  return root;
}

void LayoutRebuilder::Rebuild(Node* root) {
  if (!root || !root->rectTransform()) return;
  Own<Node> keep(root);
  Calculate(root, true);
  Control(root, true);
  // Heights are measured only now because an element may derive them from the width set in the
  // pass above.
  Calculate(root, false);
  Control(root, false);
  if (auto* ui = UISystem::TryGet()) ++ui->stats.layoutRebuilds;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt || !rt->node()) return;
  Rebuild(LayoutRootOf(rt->node()));
}

}  // namespace Kivra
