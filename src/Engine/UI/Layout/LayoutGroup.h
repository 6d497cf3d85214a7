/*
 * Declares the controllers that arrange child rectangles and the one that fits its own node. A
 * group keeps a minimum, a preferred and a flexible total for each axis and answers the
 * ILayoutElement getters from those stored totals. Rows and columns share one base and tell it the
 * direction at each call, while the grid builds on LayoutGroup directly. Groups and the fitter
 * also feed their inputs to a hash, which the layout pass compares to decide what to rebuild. Axis
 * index 0 is horizontal and 1 is vertical.
 */
#pragma once
// Layout groups place their children in a row, a column or a grid from the
// sizes the children report; a size fitter sizes its own node to what it
// contains. All of them only act in the layout phase, when their inputs change,
// or at once through LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "Engine/UI/TextAnchor.h"

namespace Kivra {

// Padding in whole units. The sums join opposite sides, so left 8 and right 12 give a horizontal()
// of 20; negative values are not rejected.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  KIVRA_FIELDS(RectOffset, left, right, top, bottom)
};

// Both a controller and an ILayoutElement, so a group can arrange its children and also report
// sizes of its own.
class LayoutGroup : public LayoutController, public ILayoutElement {
  KIVRA_COMPONENT(LayoutGroup, LayoutController, padding, childAlignment)
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  bool isGroup() const override { return true; }
  // The six getters only read stored totals: they are as fresh as the last calculation and give
  // zero before the first one.
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  void CalculateLayoutInputHorizontal() override;
  // UISystem::RunLayout passes over a controller whose hash equals the one kept from its last
  // pass. An input that affects placement but is left out of the hash can change without a rebuild
  // following.
  void HashInputs(LayoutHasher& h) const override;

 protected:
  // The children that take part, in order.
  const std::vector<RectTransform*>& rectChildren() const { return children_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // The axis must be 0 or 1, as it indexes a Vec2.
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child from the top left of the padded area, sizing it or not.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor);
  static void PlaceChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor = 1);
  // Pure, so a concrete group has to supply its own settings; the row and the column inherit one
  // override from their shared base.
  virtual void HashFields(LayoutHasher& h) const = 0;

 private:
  void CollectChildren();
  // Plain pointers that own nothing, so they hold good only while the children exist.
  std::vector<RectTransform*> children_;
  Vec2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  KIVRA_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childForceExpandWidth, childForceExpandHeight,
                  childControlWidth, childControlHeight, childScaleWidth, childScaleHeight, reverseArrangement)
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  // The axis is the dimension being worked on and isVertical the direction the children run in.
  // The two are independent: (0, false) is the width of a row, along its children, and (1, false)
  // its height, across them.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  void HashFields(LayoutHasher& h) const override;

 private:
  // Control and expansion come in as arguments, so one routine serves both axes; the three results
  // leave through the references.
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& pref,
                     float& flex) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  KIVRA_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Passes isVertical as true in both axes, so here axis 1 runs along the children and axis 0 across
// them.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  KIVRA_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Derives straight from LayoutGroup, so it has none of the control, expand or scale switches of
// rows and columns. Its spacing is a Vec2, one value for each axis, where theirs is a single
// float.
class GridLayoutGroup final : public LayoutGroup {
  KIVRA_COMPONENT(GridLayoutGroup, LayoutGroup, cellSize, spacing, startCorner, startAxis, constraint, constraintCount)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void HashFields(LayoutHasher& h) const override;
};

// These lists repeat the enumerators by hand, so a new enumerator has to be added here as well.
KIVRA_ENUM_NAMES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
KIVRA_ENUM_NAMES(GridLayoutGroup::Axis, Horizontal, Vertical)
KIVRA_ENUM_NAMES(GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount)

class ContentSizeFitter final : public LayoutController {
  KIVRA_COMPONENT(ContentSizeFitter, LayoutController, horizontalFit, verticalFit)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  // The two axes are chosen separately, and both start out unconstrained.
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  bool isGroup() const override { return false; }
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // Overridden directly, as there is no LayoutGroup base here to offer HashFields.
  void HashInputs(LayoutHasher& h) const override;
};

KIVRA_ENUM_NAMES(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize)

}  // namespace Kivra
