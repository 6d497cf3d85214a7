#pragma once
// The rectangle a UI node occupies, placed against its parent's rectangle by
// anchors, pivot and offsets. A rectangle is valid the moment its inputs
// change, in the same frame, with no rebuild call: each is set through its
// setter (templates and clips write the same fields by their names), which
// moves the scene's rectangle clock, and a query that finds the clock where
// it last looked knows nothing it depends on has changed.
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class RectTransform final : public Component {
  // Written out: the fields are stored under the names of their accessors.
 public:
  using KivraBase = Component;
  static const ComponentType& StaticType();
  const ComponentType& Type() const override { return StaticType(); }
  static const FieldTable& KivraFields();

  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { Write(anchorMin_, v); }
  void SetAnchorMax(Vec2 v) { Write(anchorMax_, v); }
  void SetPivot(Vec2 v) { Write(pivot_, v); }
  void SetAnchoredPosition(Vec2 v) { Write(anchoredPosition_, v); }
  void SetSizeDelta(Vec2 v) { Write(sizeDelta_, v); }
  // Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }

  // In the node's own space: the pivot is the origin.
  Rect rect() const;
  // The rectangle as last computed, unsettled: for a walk that knows nothing
  // it is computed from has changed since.
  Rect settledRect() const { return rect_; }
  Vec2 size() const;
  // Edge offsets from the anchor rectangle (lower left, upper right).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Anchors and offsets that fill the parent.
  void Stretch();
  // Lower left, upper left, upper right, lower right.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;
  // The parent's rectangle transform, or null.
  RectTransform* parentRect() const;
  // Bumped whenever the rectangle or the local position this computes changes.
  uint64_t layoutVersion() const;

  // Brings the rectangle and the node's local position up to date.
  void Sync() const;
  // Writes channels of the node's local position one after another, each as
  // Node::SetLocalPosition would (an equal one is left as it is), settling
  // the rectangle after each.
  void SetLocalPositionChannels(const int* channels, const float* values, int count);

  void OnFieldsLoaded() override;
  void FieldsWritten() override;

 protected:
  void OnDestroyed() override;

 private:
  struct Inputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs CurrentInputs() const { return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_}; }
  void Attach();
  void Write(Vec2& field, Vec2 v);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};

  mutable Inputs seen_{};
  mutable Rect rect_{};
  mutable Vec2 written_{0, 0};
  mutable uint64_t parentVersionSeen_ = 0;
  mutable uint64_t version_ = 0;
  mutable bool computed_ = false;
  mutable uint64_t syncStamp_ = 0;
  mutable uint64_t clockSeen_ = 0;  // the rectangle clock when last found up to date
};

KIVRA_ENUM_NAMES(RectTransform::Axis, Horizontal, Vertical)
KIVRA_ENUM_NAMES(RectTransform::Edge, Left, Right, Top, Bottom)

namespace detail {
// While the UI walks its trees nothing else runs, so a rectangle synced once in a
// walk need not be compared again; each walk takes a new stamp.
void BeginRectWalk();
void EndRectWalk();
}  // namespace detail

}  // namespace Kivra
