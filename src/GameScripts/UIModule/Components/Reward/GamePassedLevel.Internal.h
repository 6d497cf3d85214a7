#pragma once
// What the level-complete view's files share: node helpers and the
// experiment groups its choices read.
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace MainGame::passedlevel {

inline int Group(const char* test) { return ABTestMgr::S().GetABTestGroup(test); }

using ZorvFramework::Show;
template <class C>
bool Active(const Kivra::Ref<C>& c) {
  return c && c->node()->activeInHierarchy();
}

inline Kivra::CanvasGroup* GroupOf(Kivra::Node* node) {
  return node ? node->GetComponent<Kivra::CanvasGroup>() : nullptr;
}

// Makes a hidden button come up: shown at a scale and transparent.
inline void Arm(Kivra::Node* node, float scale) {
  if (!node) return;
  node->SetActive(true);
  node->SetLocalScale({scale, scale, 1});
  if (Kivra::CanvasGroup* g = GroupOf(node)) g->alpha = 0;
}

}  // namespace MainGame::passedlevel
