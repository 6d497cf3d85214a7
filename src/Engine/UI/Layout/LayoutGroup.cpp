/*
 * Lays out children in rows, columns and grids, and fits a node to its own content. The horizontal
 * input step collects the participating children and totals their widths; the later steps reuse
 * that list and those totals, so it has to run first. Placing then shares out the space of the
 * rectangle, and positions go through SetChildAlongAxis, which turns distances from the left or
 * top edge into anchors and pivot offsets. The hash functions cover what these steps read, so that
 * a change in it leads to a new layout.
 */
#include "Engine/UI/Layout/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra {

KIVRA_REGISTER_ABSTRACT(LayoutGroup)
KIVRA_REGISTER_ABSTRACT(HorizontalOrVerticalLayoutGroup)
KIVRA_REGISTER_COMPONENT(HorizontalLayoutGroup)
KIVRA_REGISTER_COMPONENT(VerticalLayoutGroup)
KIVRA_REGISTER_COMPONENT(GridLayoutGroup)
KIVRA_REGISTER_COMPONENT(ContentSizeFitter)

namespace {
// The resulting size is hashed as well as the fields, since a stretched rectangle changes with its
// parent while its anchors and sizeDelta stay the same.
void HashRect(LayoutHasher& h, const RectTransform* rt) {
  h.Add(rt->anchorMin());
  h.Add(rt->anchorMax());
  h.Add(rt->pivot());
  h.Add(rt->anchoredPosition());
  h.Add(rt->sizeDelta());
  Rect r = rt->rect();
  h.Add(Vec2(r.width, r.height));
}
void HashSizes(LayoutHasher& h, const RectTransform* rt) {
  for (int axis = 0; axis < 2; ++axis) {
    h.Add(LayoutUtility::GetMinSize(rt, axis));
    h.Add(LayoutUtility::GetPreferredSize(rt, axis));
    h.Add(LayoutUtility::GetFlexibleSize(rt, axis));
  }
}
}  // namespace

// ---- LayoutGroup ------------------------------------------------------------

void LayoutGroup::CollectChildren() {
  // The list holds raw pointers in child order and is only as fresh as the last horizontal input
  // step.
  children_.clear();
  if (!node()) return;
  for (size_t i = 0; i < node()->childCount(); ++i) {
    Node* c = node()->child(i);
    if (LayoutUtility::TakesPart(c)) children_.push_back(c->rectTransform());
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

// Walks the node's present children and not the collected list, so that a child added, removed or
// switched off since the last layout changes the hash.
void LayoutGroup::HashInputs(LayoutHasher& h) const {
  HashRect(h, rectTransform());
  h.Add(padding.left);
  h.Add(padding.right);
  h.Add(padding.top);
  h.Add(padding.bottom);
  h.Add(int(childAlignment));
  // The derived group adds its own settings here. A new setting that affects placement must be
  // added there too, or changing it alone would not trigger a layout.
  HashFields(h);
  for (size_t i = 0; i < node()->childCount(); ++i) {
    Node* c = node()->child(i);
    if (!LayoutUtility::TakesPart(c)) continue;
    // The id tells apart children of equal size, so swapping two of them still changes the hash.
    h.Add(c->InstanceId());
    h.Add(c->localScale());
    HashRect(h, c->rectTransform());
    HashSizes(h, c->rectTransform());
  }
}

// The totals include the padding; code that wants the content alone has to subtract it.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Anchors run left to right, then top to bottom, three a row.
  const int column = int(childAlignment) % 3, row = int(childAlignment) / 3;
  // Gives 0 for left or top, 0.5 for the middle, 1 for right or bottom. An alignment value of 5 is
  // column 2, row 1: 1 on x and 0.5 on y.
  return float(axis == 0 ? column : row) * 0.5f;
}

// Returns where the content begins, padding included. At width 300, padding 10 left and 20 right,
// and content 150, the surplus is 120; centred, the start is 10 + 60 = 70. Content too large makes
// the surplus negative, so centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
  const Rect r = rectTransform()->rect();
  const float available = axis == 0 ? r.width : r.height;
  const float surplus = available - required;
  return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Positions count from the left edge on x and down from the top edge on y.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
  if (!child) return;
  Vec2 anchorMin = child->anchorMin(), anchorMax = child->anchorMax(), sizeDelta = child->sizeDelta(),
       anchoredPosition = child->anchoredPosition();
  // Both anchors move to the same edge, so sizeDelta on this axis is the size itself and no longer
  // depends on the parent's.
  anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
  sizeDelta[axis] = size;
  // The anchored position is that of the pivot, so the distance from the edge to the pivot is
  // added. For pos 30, size 100, pivot 0.5 and scale 1 that gives 80 on x and -80 on y, where up
  // is positive.
  anchoredPosition[axis] = axis == 0 ? pos + size * child->pivot()[axis] * scaleFactor
                                     : -pos - size * (1 - child->pivot()[axis]) * scaleFactor;
  child->SetAnchors(anchorMin, anchorMax);
  child->SetSizeDelta(sizeDelta);
  child->SetAnchoredPosition(anchoredPosition);
}

// Keeps the child's size but still pins its anchors to the edge.
void LayoutGroup::PlaceChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) {
  if (!child) return;
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis], scaleFactor);
}

// ---- rows and columns -----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::HashFields(LayoutHasher& h) const {
  h.Add(spacing);
  h.Add(childForceExpandWidth);
  h.Add(childForceExpandHeight);
  h.Add(childControlWidth);
  h.Add(childControlHeight);
  h.Add(childScaleWidth);
  h.Add(childScaleHeight);
  h.Add(reverseArrangement);
}

// An uncontrolled child has equal minimum and preferred sizes, so lack of space does not shrink
// its cell. Forced expansion applies to it as well: the cell then grows while the child keeps its
// size.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& pref, float& flex) const {
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True across the direction of the children: axis 1 for a row, axis 0 for a column.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    // Totals are in scaled units because the placing step advances by size times scale. Scaling
    // the flexible share too makes the shares handed out add up to the surplus.
    if (useScale) {
      const float s = child->node()->localScale()[axis];
      min *= s;
      pref *= s;
      flex *= s;
    }
    // Across, the largest child decides; along, the sizes add up. With padding 10, spacing 5 and
    // minimums 40 and 70, the total is 80 across and 125 along.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(pref + combinedPadding, totalPreferred);
      totalFlexible = std::max(flex, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += pref + spacing;
      totalFlexible += flex;
    }
  }
  // The loop added a gap after each child, one more than there are gaps between them. Without
  // children the totals stay at the padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Rect r = rectTransform()->rect();
  const float size = axis == 0 ? r.width : r.height;
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  // A copy, because reversing must not disturb the collected order that later steps read.
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  if (alongOtherAxis) {
    const float inner = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min, pref, flex;
      GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
      const float scale = useScale ? child->node()->localScale()[axis] : 1.0f;
      // The cell takes the inner space up to the preferred size, or beyond it if flexible. With
      // size 200, padding 20, minimum 50 and preferred 100 it is 100; with a flexible share it is
      // 180.
      const float required = std::clamp(inner, min, flex > 0 ? size : pref);
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale);
      } else {
        // The child is aligned within its cell: 100 in a cell of 180, centred, moves by 40.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        PlaceChildAlongAxis(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  // Space beyond the preferred total goes to the flexible children or, if there are none, shifts
  // the whole block by the alignment. With 300 available, 240 preferred and a flexible total of 3,
  // each unit of flex earns 20. Padding is taken off the total for GetStartOffset because that
  // adds it again.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis,
                           GetTotalPreferredSize(axis) - float(axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      flexMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Short of the preferred total, children stand at the same fraction between minimum and
  // preferred. Totals of 100 and 200 in a space of 150 give 0.5, so a child of 40 to 100 gets 70.
  // Equal totals are kept out to avoid dividing by zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp =
        std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    const float scale = useScale ? child->node()->localScale()[axis] : 1.0f;
    float childSize = min + (pref - min) * minMaxLerp;
    childSize += flex * flexMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      PlaceChildAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // Advances by the cell and not by the child's own size, so an uncontrolled child smaller than
    // its cell leaves the rest empty.
    pos += childSize * scale + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Collecting comes first: the totals are computed from that list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

// ---- grid -------------------------------------------------------------------

void GridLayoutGroup::HashFields(LayoutHasher& h) const {
  h.Add(cellSize);
  h.Add(spacing);
  h.Add(int(startCorner));
  h.Add(int(startAxis));
  h.Add(int(constraint));
  h.Add(constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = int(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up: 7 children in 3 rows need 3 columns. The small subtraction keeps a quotient that
    // lands a hair above a whole number from adding a column.
    minColumns = preferredColumns = int(std::ceil(float(count) / float(std::max(constraintCount, 1)) - 0.001f));
  } else {
    // With no constraint a single column is the least, and the preferred width aims at a square
    // block: 7 children give 3 columns.
    minColumns = 1;
    preferredColumns = int(std::ceil(std::sqrt(float(count))));
  }
  const float pad = float(padding.horizontal());
  // Each column counts a cell and a gap, and the last gap is taken off: 3 columns of 100 with gaps
  // of 10 make 320. The -1 leaves the flexible size without an opinion.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                        pad + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = int(rectChildren().size());
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = int(std::ceil(float(count) / float(std::max(constraintCount, 1)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // The width is already final here, as the horizontal pass has set it. At 320 without padding,
    // cells of 100 and gaps of 10 fit 3 per row, so 7 children need 3 rows.
    const float width = rectTransform()->rect().width;
    const int perRow = std::max(
        1, int(std::floor((width - float(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    minRows = int(std::ceil(float(count) / float(perRow)));
  }
  const float space = float(padding.vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes now; places in the vertical pass, once the height is known.
  for (RectTransform* child : rectChildren()) {
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    child->SetSizeDelta(cellSize);
  }
}

void GridLayoutGroup::SetLayoutVertical() {
  const auto& children = rectChildren();
  const int count = int(children.size());
  // The clamps below run from 1 to count and need count to be at least 1.
  if (count == 0) return;
  const Rect r = rectTransform()->rect();
  int cellsX = 1, cellsY = 1;
  // One gap is added to the space because n cells have only n - 1 gaps between them; the 0.001
  // absorbs rounding. Cells that take up no room would divide by zero, so they report no limit,
  // and the clamps below bring that down to what the children need.
  auto fit = [](float space, int pad, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    return std::max(1, int(std::floor((space - float(pad) + gap + 0.001f) / (cell + gap))));
  };
  const int n = std::max(constraintCount, 1);
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = n;
    cellsY = count > cellsX ? count / cellsX + (count % cellsX > 0 ? 1 : 0) : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = n;
    cellsX = count > cellsY ? count / cellsY + (count % cellsY > 0 ? 1 : 0) : 1;
  } else {
    cellsX = fit(r.width, padding.horizontal(), cellSize.x, spacing.x);
    cellsY = fit(r.height, padding.vertical(), cellSize.y, spacing.y);
  }
  // The remainder chooses left or right and the quotient top or bottom, so a value of 3 starts at
  // the bottom right.
  const int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only the columns in use count towards the alignment: if 8 fit and there are 5 children, the
    // block is 5 wide and is centred as such.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, int(std::ceil(float(count) / float(perMainAxis))));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, int(std::ceil(float(count) / float(perMainAxis))));
  }
  const Vec2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                      float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
  const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    // With 3 per line, child 5 lands at x 2, y 1 when rows fill first, and at x 1, y 2 when
    // columns do.
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors the column for a start on the right: of 3 columns, 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(x), cellSize.x, 1);
    SetChildAlongAxis(children[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(y), cellSize.y, 1);
  }
}

// ---- fitter -----------------------------------------------------------------

void ContentSizeFitter::HashInputs(LayoutHasher& h) const {
  // Includes the node's own reported sizes, so the fitter runs again when its content grows even
  // if its settings stay the same.
  h.Add(int(horizontalFit));
  h.Add(int(verticalFit));
  HashRect(h, rectTransform());
  HashSizes(h, rectTransform());
}

// Reads the sizes that the input pass for this axis has just refreshed. On a node that also has a
// group, the fitter runs first, so the children are placed in the fitted rectangle.
void ContentSizeFitter::SetLayoutHorizontal() {
  if (horizontalFit == FitMode::Unconstrained) return;
  const float s = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinWidth(rectTransform())
                                                    : LayoutUtility::GetPreferredWidth(rectTransform());
  rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s);
}

// Runs after both width passes, so a height that depends on the width is measured at the fitted
// width.
void ContentSizeFitter::SetLayoutVertical() {
  if (verticalFit == FitMode::Unconstrained) return;
  const float s = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinHeight(rectTransform())
                                                  : LayoutUtility::GetPreferredHeight(rectTransform());
  rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s);
}

}  // namespace Kivra
