#pragma once
// The layout system. Elements report minimum, preferred and flexible sizes;
// controllers (layout groups, size fitters) set rectangles from them. Each
// frame the layout phase asks every controller for a hash of what it reads;
// only those whose hash changed are laid out again, from their layout root
// down: widths first, bottom-up then top-down, then heights the same way, so
// that wrapped text knows its width before it reports its height.
#include <bit>
#include <cstdint>

#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Node;
class RectTransform;

struct LayoutHasher {
  uint64_t h = 1469598103934665603ull;
  void Add(uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
  void Add(float v) { Add(uint64_t(std::bit_cast<uint32_t>(v))); }
  void Add(int v) { Add(uint64_t(uint32_t(v))); }
  void Add(bool v) { Add(uint64_t(v ? 1 : 2)); }
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

// What a node tells the layout about its size; -1 means "no opinion".
class ILayoutElement {
 public:
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // The highest priority with an opinion wins; ties take the larger value.
  virtual int layoutPriority() const { return 0; }

 protected:
  ~ILayoutElement() = default;
};

// A layout group or a size fitter.
class LayoutController : public Component {
  KIVRA_COMPONENT(LayoutController, Component)
 public:
  // Groups place their children; the others size their own node.
  virtual bool isGroup() const = 0;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Everything the layout would read, so an unchanged hash means nothing to do.
  virtual void HashInputs(LayoutHasher& h) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Laid out again in this frame's layout phase, whatever the hash says.
  void SetDirty() { forceDirty_ = true; }

 private:
  friend class UISystem;
  friend struct LayoutRebuilder;
  uint64_t lastHash_ = 0;
  bool hashed_ = false;
  bool forceDirty_ = true;
};

struct LayoutUtility {
  static float GetMinSize(const RectTransform* rt, int axis);
  static float GetPreferredSize(const RectTransform* rt, int axis);
  static float GetFlexibleSize(const RectTransform* rt, int axis);
  static float GetMinWidth(const RectTransform* rt) { return GetMinSize(rt, 0); }
  static float GetPreferredWidth(const RectTransform* rt) { return GetPreferredSize(rt, 0); }
  static float GetFlexibleWidth(const RectTransform* rt) { return GetFlexibleSize(rt, 0); }
  static float GetMinHeight(const RectTransform* rt) { return GetMinSize(rt, 1); }
  static float GetPreferredHeight(const RectTransform* rt) { return GetPreferredSize(rt, 1); }
  static float GetFlexibleHeight(const RectTransform* rt) { return GetFlexibleSize(rt, 1); }
  // Whether a child takes part in its parent's group (active, not ignored).
  static bool TakesPart(const Node* child);
};

struct LayoutRebuilder {
  // Lays out the layout root above `rt` now, so that positions and sizes may
  // be read at once (after adding rows to a list, say).
  static void ForceRebuildLayoutImmediate(RectTransform* rt);
  // Lays out one layout root: the pass the layout phase runs for a dirty one.
  static void Rebuild(Node* root);
  static Node* LayoutRootOf(Node* node);
};

}  // namespace Kivra
