#pragma once
// The rectangle a UI node occupies, placed against its parent's rectangle by
// anchors, pivot and offsets. Fields are plain members so that templates, tweens
// and game code set them alike; every query compares them with what was last
// computed, so a rectangle is valid the moment its inputs change, in the same
// frame, with no rebuild call.
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class RectTransform final : public Component {
  KIVRA_COMPONENT(RectTransform, Component, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // In the node's own space: the pivot is the origin.
  Rect rect() const;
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
  // Node::SetLocalPosition would (an equal one is left as it is). Nothing
  // else runs between the writes, so the parents are settled once for all.
  void SetLocalPositionChannels(const int* channels, const float* values, int count);

  void OnFieldsLoaded() override;

 protected:
  void OnDestroyed() override;

 private:
  struct Inputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs CurrentInputs() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  void Attach();
  // Sync with the parents' rectangles taken as they stand.
  void SyncOwn() const;

  mutable Inputs seen_{};
  mutable Rect rect_{};
  mutable Vec2 written_{0, 0};
  mutable uint64_t parentVersionSeen_ = 0;
  mutable uint64_t version_ = 0;
  mutable bool computed_ = false;
  mutable uint64_t syncStamp_ = 0;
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
