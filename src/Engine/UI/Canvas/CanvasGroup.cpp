/*
 * Walks up from a node and folds in the setting of each enabled group met, the input queries
 * stopping at the first refusal and alpha multiplying all the way.
 */
#include "Engine/UI/Canvas/CanvasGroup.h"

#include "Engine/Scene/Node.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(CanvasGroup)

namespace {
template <class F>
void ForEachGroup(const Node* node, F&& f) {
  for (const Node* n = node; n; n = n->parent()) {
    bool stop = false;
    for (auto& c : n->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.Get());
      if (!g || !g->IsAlive() || !g->enabled()) continue;
      if (!f(*g)) return;
      // Acted on only after the whole node, so other groups on the same node still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

float CanvasGroup::AlphaOf(const Node* node) {
  float a = 1;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    // A group at 0.5 inside another at 0.5 leaves 0.25.
    a *= g.alpha;
    return true;
  });
  return a;
}

}  // namespace Kivra
