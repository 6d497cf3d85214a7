#pragma once
// Small helpers the panel machinery and game code share: switches over a
// whole tree, markers for the canvas numbering, re-parenting that keeps a
// layout, greying, lookups that log, anchor presets, and showing a bound node.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace ZorvFramework {

// Shows or hides a bound node, or a bound component's node; a binding the
// template left empty is passed over.
inline void Show(const Kivra::Ref<Kivra::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
template <class C>
void Show(const Kivra::Ref<C>& c, bool on) {
  if (c) c->node()->SetActive(on);
}

class UITools {
 public:
  // Every node of the tree, inactive ones included.
  static void SetGameObjectLayer(Kivra::Node* root, int layer);
  static void SetGraphicRaycasterState(Kivra::Node* root, bool state);
  static void SetCanvasState(Kivra::Node* root, bool state);
};

// Keeps one canvas out of its panel's numbering: it keeps the order and
// layer its template gives it.
class FixCanvas final : public Kivra::Component {
  KIVRA_COMPONENT(FixCanvas, Kivra::Component, skip)
 public:
  bool skip = false;
};

// Keeps drawables inside a panel (effects drawn among the canvases) at a
// canvas's sorting order plus an offset, each time the panel is renumbered.
class SortingOrderObserver : public Kivra::Component {
  KIVRA_COMPONENT(SortingOrderObserver, Kivra::Component, m_TargetCanvas, m_OrderOffset, m_Renderer, allChild)
 public:
  Kivra::Ref<Kivra::Canvas> m_TargetCanvas;
  int32_t m_OrderOffset = 0;
  Kivra::Ref<Kivra::Component> m_Renderer;  // a sorted drawable
  bool allChild = false;

  virtual void OnSortingOrderUpdate();
  void Awake() override;

 private:
  void Collect();
  std::vector<Kivra::Ref<Kivra::Component>> m_Renderers;
  bool m_Collected = false;
};

// The rectangle it covers in root-canvas units, each frame, for masking the
// effects below it.
class EffectMask final : public Kivra::Component {
  KIVRA_COMPONENT(EffectMask, Kivra::Component, minX, maxX, minY, maxY)
 public:
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  void Update() override;
};

class UIHelper {
 public:
  // Moves a UI object under `parent` keeping its anchored position, size,
  // scale and world rotation.
  static void AttachUI(Kivra::Node* go, Kivra::Node* parent);
  // Images and texts of the whole tree, inactive ones included.
  static void SetUINodeColor(Kivra::Node* uiObj, Kivra::Color color);
  static void SetUINodeGrey(Kivra::Node* uiObj) { SetUINodeColor(uiObj, {0.5f, 0.5f, 0.5f, 1}); }
  static void SetUINodeNormal(Kivra::Node* uiObj) { SetUINodeColor(uiObj, {1, 1, 1, 1}); }
  static bool IsPointOverGameObject() { return IsPointOverGameObjectMobile(); }
  // A finger down over something that takes hits (a hovering mouse is no finger).
  static bool IsPointOverGameObjectMobile();
};

// Child lookups by path that log what they miss and answer null.
class UIFinder {
 public:
  static Kivra::Node* FindTransform(Kivra::Node* parent, std::string_view name);
  template <class T>
  static T* Find(Kivra::Node* parent, std::string_view name) {
    Kivra::Node* n = parent ? parent->Find(name) : nullptr;
    if (!n) {
      Kivra::Log::Error("Error Not Find Compoment:" + std::string(name));
      return nullptr;
    }
    return Of<T>(n);
  }
  template <class T>
  static T* FindInChild(Kivra::Node* parent, std::string_view childName, std::string_view nodeName) {
    Kivra::Node* child = FindTransform(parent, childName);
    if (!child) return nullptr;
    return Find<T>(child, nodeName);
  }
  template <class T>
  static T* FindInChildChildren(Kivra::Node* parent, std::string_view childName, bool includeInactive) {
    if (Kivra::Node* child = FindTransform(parent, childName)) return child->GetComponentInChildren<T>(includeInactive);
    Kivra::Log::Error("Error Not Find:" + std::string(childName));
    return nullptr;
  }

 private:
  template <class T>
  static T* Of(Kivra::Node* n) {
    if constexpr (std::is_same_v<T, Kivra::Node>)
      return n;
    else
      return n->GetComponent<T>();
  }
};

class RectranformEX {
 public:
  enum class AnchorType : int32_t { TopRight = 0, TopLeft = 1, Stretch = 2, StretchTop = 3 };
  static constexpr Kivra::Vec2 pivotTop{0.5f, 1};
  static constexpr Kivra::Vec2 pivotCenter{0.5f, 0.5f};
  static void SetAnchor(Kivra::RectTransform* rect, AnchorType anchor);
};

}  // namespace ZorvFramework
