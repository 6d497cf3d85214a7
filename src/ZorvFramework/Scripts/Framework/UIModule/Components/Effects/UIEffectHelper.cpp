/*
 * Hangs an effect under a parent node and gives every sorted drawable found in it one common
 * order, worked out from the parent's canvas.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UIEffectHelper.h"

#include <vector>

#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace ZorvFramework {

// An offset of 5 on a canvas of order 100 gives 105; without a parent or canvas the offset is
// returned unchanged.
int UIEffectHelper::GetLayerOffset(Kivra::Node* parent, int offsetOrder) {
  Kivra::Canvas* canvas = parent ? Kivra::Canvas::Of(parent) : nullptr;
  return canvas ? offsetOrder + canvas->sortingOrder : offsetOrder;
}

void UIEffectHelper::AddUIEffect(Kivra::Node* parent, Kivra::Node* effectRoot, int offsetOrder) {
  if (!parent || !effectRoot) return;
  const int order = GetLayerOffset(parent, offsetOrder);
  effectRoot->SetParent(parent, true);
  std::vector<Kivra::Component*> all;
  effectRoot->GetComponentsInChildren(all, true);
  for (auto* c : all)
    if (auto* d = dynamic_cast<Kivra::SortedDrawable*>(c)) d->SetSortingOrder(order);
}

}  // namespace ZorvFramework
