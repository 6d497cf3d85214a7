#pragma once
// Fades a subtree and switches its input, for every graphic and widget below.
#include "Engine/Scene/Component.h"

namespace Kivra {

class Node;

class CanvasGroup final : public Component {
  KIVRA_COMPONENT(CanvasGroup, Component, alpha, interactable, blocksRaycasts, ignoreParentGroups)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups at and above a node allow, up to one that ignores its parents.
  static bool AllowsInteraction(const Node* node);
  static bool AllowsRaycasts(const Node* node);
  static float AlphaOf(const Node* node);
};

}  // namespace Kivra
