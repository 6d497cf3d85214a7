// The three layouts of the list view: the sizes, the first index shown, how
// many show at once and where each cell sits.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/List/IUListView.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(USimpleListView)
KIVRA_REGISTER_COMPONENT(UGridListView)
KIVRA_REGISTER_COMPONENT(USimpleDiffSizeListView)

using Kivra::Vec2;

namespace {
// A start index outside the data is the first.
int InData(int index, int count) { return index < 0 || index >= count ? 0 : index; }
// Whole steps in a length, truncated toward zero (or rounded up); none for a
// step of no size, as a cell template without a size would give.
int Steps(float length, float step, bool roundUp = false) {
  // Written as a negated test so that a NaN step is caught as well as zero and negative ones; past
  // this line the division has a positive step. A length of 250 with a step of 100 gives 2, or 3
  // when rounded up, and a length of -30 gives 0.
  if (!(step > 0)) return 0;
  const float q = length / step;
  return int(roundUp ? std::ceil(q) : q);
}
// Gaps between n things; none for none.
float Gaps(int n, float gap) { return float(std::max(n - 1, 0)) * gap; }
}  // namespace

// ---- one size, one row or column ---------------------------------------------

void USimpleListView::Init() {
  IUListView::Init();
  // Without a template view itemSize keeps the value it had. The -1 asks for a size that belongs
  // to no data index, since all cells here share one.
  if (IUListItemView* view = TemplateItemView()) itemSize = view->GetItemSize(-1);
}

// The extra cell covers a scroll that cuts the cells at both ends. A view 350 high with cells of
// 90 and gaps of 10 spans 3.5 steps, rounded up to 4, and can touch 5 cells at once.
int USimpleListView::GetMaxShowItemNum() {
  if (layout == Layout::Vertical) return Steps(scrollRectSize.y, itemSize.y + spacing.y, true) + 1;
  return Steps(scrollRectSize.x, itemSize.x + spacing.x, true) + 1;
}

// The vertical scroll is a growing y and the horizontal one a falling x, hence the sign. The
// padding comes off first, because cell 0 starts after it: y 250 less a padding of 20 over a step
// of 100 gives index 2. A small pull before the start truncates to 0, and a larger one is caught
// by InData.
int USimpleListView::GetStartIndex() {
  const Vec2 c = ContentPosition();
  if (layout == Layout::Vertical) return InData(Steps(c.y - padding.y, itemSize.y + spacing.y), lstCount);
  return InData(Steps(-c.x - padding.x, itemSize.x + spacing.x), lstCount);
}

// Along the list there are n cells, n - 1 gaps and the padding of both ends; across it the content
// is as large as the scroll rect. Three cells of 90 with gaps of 10 and paddings of 5 make 300. An
// empty list still has its padding.
Vec2 USimpleListView::GetContentSize() {
  const float n = float(lstCount);
  if (layout == Layout::Vertical)
    return {scrollRectSize.x, padding.y + padding.w + n * itemSize.y + Gaps(lstCount, spacing.y)};
  return {padding.x + padding.z + n * itemSize.x + Gaps(lstCount, spacing.x), scrollRectSize.y};
}

// Positions are cell centres measured from the centre of the content, with y upwards. In a
// vertical content 300 high, with cells of 90, gaps of 10 and a top padding of 5, indices 0, 1 and
// 2 sit at y 100, 0 and -100. An alignment that belongs to the other axis counts as centred.
Vec2 USimpleListView::GetItemAnchorPos(int index) {
  const Vec2 size = ContentSize();
  const float W = size.x, H = size.y, w = itemSize.x, h = itemSize.y;
  if (layout == Layout::Vertical) {
    const float a = alignment == Alignment::Left ? -(W - w) / 2 : alignment == Alignment::Right ? (W - w) / 2 : 0;
    return {padding.x + a, H / 2 - h / 2 - padding.y - float(index) * (h + spacing.y)};
  }
  const float b = alignment == Alignment::Top ? -(H - h) / 2 : alignment == Alignment::Bottom ? (H - h) / 2 : 0;
  return {padding.x + w / 2 - W / 2 + float(index) * (w + spacing.x), -padding.y + b};
}

void USimpleListView::AdjustViewportSize(Vec2 contentSize) {
  if (alignment != Alignment::Mid || !viewPort) return;
  // A size from GetContentSize equals the scroll rect across the list, so it is the length along
  // the list that decides. Content of 200 by 300 puts the viewport at (-100, 150); content that
  // fills both axes leaves the viewport untouched.
  if (contentSize.x < scrollRectSize.x || contentSize.y < scrollRectSize.y) {
    viewPort->SetSizeDelta(contentSize);
    viewPort->SetAnchoredPosition({-contentSize.x / 2, contentSize.y / 2});
  }
}

void USimpleListView::HideNonUsableItems() {
  const int shown = GetCurrentShowItemNum();
  // The count is clamped before the cast, as a negative one would wrap to a huge size_t. Surplus
  // items are only deactivated and stay in lstItems.
  for (size_t i = size_t(std::max(shown, 0)); i < lstItems.size(); ++i)
    if (lstItems[i]) lstItems[i]->SetActive(false);
}

// ---- grid ---------------------------------------------------------------------

void UGridListView::Init() {
  IUListView::Init();
  if (IUListItemView* view = TemplateItemView()) itemSize = view->GetItemSize(-1);
  // Configured counts win; a count below 1 is worked out from the scroll rect, so itemSize must be
  // read first. A width of 350 with a step of 100 gives 3 cells a row.
  numPerRow = m_MaxRow;
  numPerColumn = m_MaxCol;
  if (numPerRow < 1) numPerRow = Steps(scrollRectSize.x, itemSize.x + spacing.x);
  if (numPerColumn < 1) numPerColumn = Steps(scrollRectSize.y, itemSize.y + spacing.y);
  // This only logs. The counts may stay at 0, so the methods below guard their own divisions and
  // products against it.
  if (numPerRow < 1 || numPerColumn < 1) Kivra::Log::Error("ScrollRect size is too small to contain even one item");
}

int UGridListView::GetMaxShowItemNum() {
  // Whole rows plus two cover a row cut at each end. Dividing by the cell without its gap can only
  // raise the count: 350 over 90 gives 3, so 5 rows, or 20 cells at 4 a row.
  if (layout == Layout::Vertical) return (Steps(scrollRectSize.y, itemSize.y) + 2) * std::max(numPerRow, 0);
  return (Steps(scrollRectSize.x, itemSize.x) + 2) * std::max(numPerColumn, 0);
}

int UGridListView::GetStartIndex() {
  const Vec2 c = ContentPosition();
  // The line number is turned back into an index, so the result is the first cell of its line: a
  // scroll of 250 with a step of 100 and 4 cells a row gives 8. With no cells a row it is 0.
  if (layout == Layout::Vertical) return InData(Steps(c.y, itemSize.y + spacing.y) * numPerRow, lstCount);
  return InData(Steps(-c.x, itemSize.x + spacing.x) * numPerColumn, lstCount);
}

Vec2 UGridListView::GetContentSize() {
  // A grid that holds no cell a line shows no line.
  if (layout == Layout::Vertical) {
    // Adding numPerRow - 1 rounds the division up, so a partly filled last row counts: 10 items at
    // 4 a row need 3 rows.
    const int rows = numPerRow >= 1 ? (lstCount + numPerRow - 1) / numPerRow : 0;
    return {scrollRectSize.x, padding.y + padding.w + float(rows) * itemSize.y + Gaps(rows, spacing.y)};
  }
  const int columns = numPerColumn >= 1 ? (lstCount + numPerColumn - 1) / numPerColumn : 0;
  return {padding.x + padding.z + float(columns) * itemSize.x + Gaps(columns, spacing.x), scrollRectSize.y};
}

Vec2 UGridListView::GetItemAnchorPos(int index) {
  const Vec2 size = ContentSize();
  const float W = size.x, H = size.y, w = itemSize.x, h = itemSize.y;
  if (layout == Layout::Vertical) {
    // At least 1, since a grid with no room for a cell would otherwise divide by zero. At 4 a row,
    // index 9 is row 2, column 1.
    const int per = std::max(numPerRow, 1);
    const int row = index / per, column = index % per;
    const float L = center ? (w + spacing.x) * float(m_MaxCol - 1) : W - w;
    return {float(column) * (w + spacing.x) - L / 2 + padding.x,
            H / 2 - h / 2 - float(row) * (h + spacing.y) - padding.y};
  }
  // In a horizontal grid the index runs down a column before moving to the next: at 3 a column,
  // index 7 is column 2, row 1.
  const int per = std::max(numPerColumn, 1);
  const int column = index / per, row = index % per;
  return {float(column) * (w + spacing.x) + w / 2 - W / 2 + padding.x,
          H / 2 - h / 2 - float(row) * (h + spacing.y) - padding.y};
}

// ---- sizes per index ----------------------------------------------------------

void USimpleDiffSizeListView::Init() {
  IUListView::Init();
  // Items are dropped after the base has run, so that nothing it may have put in the list remains.
  // The template view is kept because every size is asked of it by index.
  lstItems.clear();
  itemView = TemplateItemView();
}

// Without a template each size is zero, so the sums below count only the gaps.
Vec2 USimpleDiffSizeListView::GetItemSize(int index) { return itemView ? itemView->GetItemSize(index) : Vec2(0, 0); }

// The extent along the list of one item and one gap. Layouts other than horizontal are measured by
// height.
float USimpleDiffSizeListView::Length(int index) {
  const Vec2 s = GetItemSize(index);
  return layout == Layout::Horizontal ? s.x + spacing.x : s.y + spacing.y;
}

int USimpleDiffSizeListView::GetMaxShowItemNum() {
  const float view = layout == Layout::Horizontal ? scrollRectSize.x : scrollRectSize.y;
  // Starting at 1 leaves one item to spare beyond those that cover the view. With a view of 200
  // and lengths of 120, 60 and 50, the sum passes 200 at the third item and the result is 4. It
  // changes with the scroll, as the lengths differ.
  int count = 1;
  float sum = 0;
  for (int i = std::max(GetStartIndex(), 0); i < lstCount && sum < view; ++i) {
    sum += Length(i);
    ++count;
  }
  return count;
}

// With unequal sizes the index cannot be found by division, so the lengths are added up until they
// pass the scroll. A scroll beyond the last item, or an empty list, gives 0, as InData does for
// the other layouts.
int USimpleDiffSizeListView::GetStartIndex() {
  const Vec2 c = ContentPosition();
  float sum = 0, scrolled = 0;
  if (layout == Layout::Horizontal) {
    sum = -spacing.x;
    scrolled = -c.x;
  } else if (layout == Layout::Vertical) {
    sum = spacing.y;
    scrolled = c.y;
  } else {
    return 0;
  }
  for (int i = 0; i < lstCount; ++i) {
    sum += Length(i);
    if (sum > scrolled) return i;
  }
  return 0;
}

// One gap is counted for each item, not one fewer, which matches the sums GetItemAnchorPos places
// the items by. The padding is not part of it.
Vec2 USimpleDiffSizeListView::GetContentSize() {
  float sum = 0;
  for (int i = 0; i < lstCount; ++i) sum += Length(i);
  if (layout == Layout::Horizontal) return {sum, scrollRectSize.y};
  return {scrollRectSize.x, sum};
}

Vec2 USimpleDiffSizeListView::GetItemAnchorPos(int index) {
  const Vec2 size = ContentSize();
  const float W = size.x, H = size.y;
  const Vec2 item = GetItemSize(index);
  float sum = 0;
  // The sum includes the item itself, so it marks its far edge, and its gap lies before it.
  // Vertical items of 100 and 50 with gaps of 10 make a content of 170: index 0 is centred at 85 +
  // 50 - 110 = 25, and index 1 at 85 + 25 - 170 = -60, ending exactly at the lower edge.
  for (int i = 0; i <= index; ++i) sum += Length(i);
  if (layout == Layout::Horizontal) {
    const float y = alignment == Alignment::Top      ? -(H - item.y) / 2
                    : alignment == Alignment::Bottom ? (H - item.y) / 2
                                                     : 0;
    return {sum - W / 2 - item.x / 2, y};
  }
  const float x = alignment == Alignment::Left    ? -(W - item.x) / 2
                  : alignment == Alignment::Right ? (W - item.x) / 2
                                                  : 0;
  return {x, H / 2 + item.y / 2 - sum};
}

void USimpleDiffSizeListView::HideNonUsableItems() {
  // The bound is the number of data entries, not the number shown as in USimpleListView, so items
  // inside the data keep their state here.
  for (size_t i = size_t(std::max(lstCount, 0)); i < lstItems.size(); ++i)
    if (lstItems[i]) lstItems[i]->SetActive(false);
}

}  // namespace ZorvFramework
