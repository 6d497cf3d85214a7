/*
 * Turns the scroll position into a window of data indexes and keeps a cell bound to each index in
 * it, while derived lists supply the geometry through GetStartIndex, GetMaxShowItemNum,
 * GetContentSize and GetItemAnchorPos. SetDataCount comes first: it runs Init if needed, sizes the
 * content and fills the window. After that, scroll events reach Refresh through OnValueChanged,
 * and cells that left the window are freed before new indexes take them. Taps are matched in
 * IndexAt against computed cell places, not against the cell nodes.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/List/IUListView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(IUListItemView)
KIVRA_REGISTER_ABSTRACT(IUListView)
KIVRA_REGISTER_COMPONENT(ScrollRectProtect)

using Kivra::Vec2;
using Kivra::Vec3;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// ---- cells --------------------------------------------------------------------

Kivra::RectTransform* IUListItemView::rectTransform() {
  if (!m_RectTransform) m_RectTransform = Component::rectTransform();
  return m_RectTransform.Get();
}

Vec2 IUListItemView::GetItemSize(int) {
  Kivra::RectTransform* rt = rectTransform();
  if (!rt) return {0, 0};
  const Kivra::Rect r = rt->rect();
  return {r.width, r.height};
}

CellHandler::CellHandler(Kivra::Node* cell) : m_HandlerObject(cell), m_Root(cell ? cell->rectTransform() : nullptr) {}

// Anchors and pivot go to the middle because GetItemAnchorPos gives the offset between the two
// centres. Without a root, as when no cell could be cloned, nothing happens.
void CellHandler::UpdatePosition(Vec3 position) {
  if (!m_Root) return;
  m_Root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  m_Root->SetPivot({0.5f, 0.5f});
  m_Root->SetAnchoredPosition({position.x, position.y});
  m_Root->node()->SetLocalScale({1, 1, 1});
}

void CellHandler::UpdateActivityState() {
  const bool want = m_DataIndex >= 0;
  if (m_HandlerObject && m_HandlerObject->activeSelf() != want) m_HandlerObject->SetActive(want);
}

// ---- the view -----------------------------------------------------------------

void IUListView::SetDataCount(int count) {
  // The old bindings are dropped and the content resized before the refresh, so every visible
  // index is rendered again even if the count is unchanged. With 5 items the step between
  // neighbours is 1 / 4 = 0.25 of the scroll range.
  if (!initialized) Init();
  m_CellPrecent = 1.0f / float(count - 1);  // infinite for one item: a step goes to either end
  ResetCellHandle();
  lastStartInex = -1;
  lstCount = count;
  CalcContentSize();
  RefreshListView();
}

void IUListView::Init() {
  if (!m_ScrollRect) m_ScrollRect = GetComponent<Kivra::ScrollRect>();
  // Set even when no scroll view is found, so SetDataCount does not run Init again after the
  // failure.
  initialized = true;
  m_CellHandlerList.clear();
  if (!m_ScrollRect) {
    Kivra::Log::Error(name() + ": a list view needs a scroll view");
    return;
  }
  m_ScrollRect->onValueChanged.Add(this, &IUListView::OnValueChanged);
  // Just one axis is left on; GetScrollViewNormalizedPositionOnlyOne refuses a view that scrolls
  // on both.
  m_ScrollRect->vertical = layout == Layout::Vertical;
  m_ScrollRect->horizontal = layout == Layout::Horizontal;
  if (!content) content = m_ScrollRect->content;
  if (!viewPort) viewPort = m_ScrollRect->viewport;
  if (content) {
    // IndexAt relies on this top-left pivot when it converts a point to an offset from the centre.
    content->SetPivot({0, 1});
    content->SetAnchors({0, 1}, {0, 1});
    content->SetAnchoredPosition({0, 0});
    Vec3 p = content->node()->localPosition();
    content->node()->SetLocalPosition({p.x, p.y, 0});
    content->node()->SetLocalScale({1, 1, 1});
    m_ScrollRect->content = content;
  }
  if (auto* rt = m_ScrollRect->rectTransform()) {
    const Kivra::Rect r = rt->rect();
    scrollRectSize = {r.width, r.height};
  }
}

IUListItemView* IUListView::TemplateItemView() const {
  return itemPrefab ? itemPrefab->GetComponent<IUListItemView>() : nullptr;
}

void IUListView::RefreshListView() { Refresh(false); }
void IUListView::ForceRefreshView() { Refresh(true); }

// Without force, indexes inside the previous window keep their cells and are not rendered again,
// so changed data behind visible cells needs ForceRefreshView. With force, each index in the
// window is placed and rendered again, in the cell it already has if there is one.
void IUListView::Refresh(bool force) {
  const int startIndex = GetStartIndex();
  // The start index can be negative when the content is pulled past its beginning; the window then
  // begins at 0, and the loop's own check against lstCount stops it at the last item.
  const int start = std::max(startIndex, 0);
  const int n = std::min(GetMaxShowItemNum(), lstCount - startIndex);
  const int end = start + n;
  // Must precede the loop, so that freed cells are reused instead of cloned. Going from window
  // 0..4 to 1..5 frees the cell of 0, and index 5 takes it.
  ResetUnUsedCell(start, end);
  for (int i = start; i < start + n && i < lstCount; ++i) {
    CellHandler* cell = nullptr;
    if (force) {
      cell = GetItemHandler(i);
      if (!cell) cell = &GetUnUseCell();
    } else if (i < m_PreDataIndexMin || i > m_PreDataIndexMax) {
      cell = &GetUnUseCell();
    }
    if (!cell) continue;  // shown already
    // Bind before the next GetUnUseCell, which would otherwise hand out the same cell again.
    cell->SetDataIndex(i);
    const Vec2 at = GetItemAnchorPos(i);
    cell->UpdatePosition({at.x, at.y, 0});
    if (m_CellRenderer) m_CellRenderer(cell->root(), i);
  }
  m_PreDataIndexMin = start;
  m_PreDataIndexMax = end - 1;
  // Done after the loop, so a cell freed and reused in one pass is not switched off and on.
  UpdateCellActivityState();
  // With 20 items and 6 shown at most, d is 16: progress runs from 1/16 at start 0 to 1 at start
  // 15. A list shorter than the window gets d = 1 and reports 1.
  int d = GetDataCount() - GetMaxShowItemNum() + 2;
  if (d < 2) d = 1;
  OnProgress(Clamp01(float(start + 1) / float(d)));
}

void IUListView::ForceUpdateList(Vec2 rect) {
  if (!initialized) return;
  scrollRectSize = rect;
  CalcContentSize();
  const int start = GetStartIndex();
  RefreshListView();
  lastStartInex = start;
}

void IUListView::CalcContentSize() {
  const Vec2 size = GetContentSize();
  AdjustViewportSize(size);
  if (content) content->SetSizeDelta(size);
}

void IUListView::OnValueChanged(Vec2) {
  const int start = GetStartIndex();
  // Scrolling within one cell leaves the start index unchanged and costs no refresh; a negative
  // start is ignored too.
  if (start >= 0 && start != lastStartInex) {
    RefreshListView();
    lastStartInex = start;
  }
}

void IUListView::ResetCellHandle() {
  for (auto& c : m_CellHandlerList) c.SetDataIndex(-1);
  // An inverted, empty range: any index lies below the minimum, so the next refresh treats each
  // one as new.
  m_PreDataIndexMin = 2147483647;
  m_PreDataIndexMax = -2147483647 - 1;
}

void IUListView::ResetUnUsedCell(int startindex, int endIndex) {
  for (auto& c : m_CellHandlerList)
    if (!IsIntInRange(c.dataIndex(), startindex, endIndex)) c.SetDataIndex(-1);
}

// The reference points into the vector and is valid only until the next call that adds a cell.
CellHandler& IUListView::GetUnUseCell() {
  for (auto& c : m_CellHandlerList)
    if (c.dataIndex() < 0) return c;
  Kivra::Own<Kivra::Node> cell = itemPrefab && content ? Kivra::Clone(itemPrefab.Get(), content->node()) : nullptr;
  m_CellHandlerList.emplace_back(cell.Get());
  return m_CellHandlerList.back();
}

void IUListView::UpdateCellActivityState() {
  for (auto& c : m_CellHandlerList) c.UpdateActivityState();
}

Kivra::RectTransform* IUListView::GetCellRootByIndex(int index) {
  CellHandler* c = GetItemHandler(index);
  return c ? c->root() : nullptr;
}

CellHandler* IUListView::GetItemHandler(int index) {
  for (auto& c : m_CellHandlerList)
    if (c.dataIndex() == index) return &c;
  return nullptr;
}

int IUListView::GetCurrentShowItemNum() { return std::min(GetMaxShowItemNum(), lstCount - GetStartIndex()); }

Vec2 IUListView::normalizedPosition() const { return m_ScrollRect ? m_ScrollRect->normalizedPosition() : Vec2(0, 0); }

float IUListView::AxisPosition() const {
  if (!m_ScrollRect) return 0;
  if (layout == Layout::Vertical) return m_ScrollRect->verticalNormalizedPosition();
  if (layout == Layout::Horizontal) return m_ScrollRect->horizontalNormalizedPosition();
  return 0;
}

void IUListView::Jump2Index(int index) {
  if (!m_ScrollRect) return;
  // The position is computed from the content's first child, so a cell must already exist.
  const float p = GetScrollViewNormalizedPositionOnlyOne(m_ScrollRect.Get(), index, false);
  if (layout == Layout::Vertical)
    m_ScrollRect->SetVerticalNormalizedPosition(p);
  else
    m_ScrollRect->SetHorizontalNormalizedPosition(p);
  RefreshListView();
}

void IUListView::MoveByIndex(int index) {
  index = std::clamp(index, 0, std::max(lstCount, 0));
  Move2Target(GetScrollViewNormalizedPositionOnlyOne(m_ScrollRect.Get(), index, false));
}

void IUListView::Move2Target(float percent) {
  if (!m_ScrollRect) return;
  percent = Clamp01(percent);
  if (layout == Layout::Vertical)
    m_AdjustTween = TweenHelper::DoScrollVertical(m_ScrollRect.Get(), percent, moveTime);
  else if (layout == Layout::Horizontal)
    m_AdjustTween = TweenHelper::DoScrollHorizontal(m_ScrollRect.Get(), percent, moveTime);
}

void IUListView::Move2Next() { Move2Target(AxisPosition() + m_CellPrecent); }
void IUListView::Move2Pre() { Move2Target(AxisPosition() - m_CellPrecent); }

void IUListView::OnBeginDrag(Kivra::PointerEventData&) {
  // Stops the running scroll tween so that it does not compete with the finger.
  m_AdjustTween.Kill();
  m_AdjustTween = {};
}

void IUListView::OnEndDrag(Kivra::PointerEventData&) {
  if (m_IsAutoAdjustPosition && (layout == Layout::Vertical || layout == Layout::Horizontal))
    Move2Target(AxisPosition());
}

void IUListView::SetItemClickAction(std::function<void(int)> action) {
  // An empty action is ignored and the earlier one stays.
  if (action) m_ClickAction = std::move(action);
}

void IUListView::OnClick(int index) {
  if (m_ClickAction) m_ClickAction(index);
}

void IUListView::OnProgress(float progress) {
  if (m_ProgressAction) m_ProgressAction(progress);
}

float IUListView::GetScrollViewNormalizedPositionOnlyOne(Kivra::ScrollRect* scroll, int currentChildIndex,
                                                         bool inverse) {
  const float failed = inverse ? 1.0f : 0.0f;
  if (!scroll || !scroll->viewport || !scroll->content) {
    Kivra::Log::Error("ScrollView的Content或Viewport为空");
    return failed;
  }
  Kivra::Node* first = scroll->content->node()->child(0);
  if (!first || !first->rectTransform()) {
    Kivra::Log::Error("Content下面没有物体或不是RectTransform");
    return failed;
  }
  if (scroll->vertical && scroll->horizontal) {
    Kivra::Log::Error("vertical和horizontal只能勾选一个");
    return failed;
  }
  // The first child's size stands for all cells, and padding is not counted. The cell's centre is
  // brought to the view's centre: with cells of 100, spacing 10, a view of 300 and content of
  // 1090, index 3 gives (50 + 330 - 150) / 790, about 0.29. Vertically that becomes 0.71, as 1 is
  // the top.
  const Kivra::Rect c = first->rectTransform()->rect();
  const Kivra::Rect v = scroll->viewport->rect();
  const Kivra::Rect all = scroll->content->rect();
  // Content that fits the view has no range to scroll: it stays at its start.
  if (scroll->vertical) {
    const float range = all.height - v.height;
    const float x =
        range > 0 ? (c.height / 2 + (c.height + spacing.y) * float(currentChildIndex) - v.height / 2) / range : 0;
    return inverse ? Clamp01(x) : Clamp01(1 - x);
  }
  if (scroll->horizontal) {
    const float range = all.width - v.width;
    const float x =
        range > 0 ? (c.width / 2 + (c.width + spacing.x) * float(currentChildIndex) - v.width / 2) / range : 0;
    return inverse ? Clamp01(1 - x) : Clamp01(x);
  }
  return failed;
}

Vec2 IUListView::GetTopLeftCornerScreenPoint() {
  Vec3 corners[4];
  if (auto* rt = m_ScrollRect ? m_ScrollRect->rectTransform() : rectTransform()) rt->GetWorldCorners(corners);
  // Screen-space canvases put world units on screen pixels.
  return {corners[1].x, corners[1].y};
}

void IUListView::OnPointerClick(Kivra::PointerEventData& eventData) {
  const int index = IndexAt(eventData.position);
  if (index >= 0) OnClick(index);
}

int IUListView::IndexAt(Vec2 screen) {
  leftTopCorner = GetTopLeftCornerScreenPoint();
  if (!content) return -1;
  // In the content's own units, whatever the canvas scale: its pivot is its
  // top-left corner, and a cell's place is its centre's offset from the
  // content's centre.
  const Vec3 local = content->node()->InverseTransformPoint({screen.x, screen.y, 0});
  const Vec2 size = ContentSize();
  // For content of 200 by 400, a tap at local (100, -50) becomes (0, 150), the centre of a first
  // cell 100 high with no padding.
  const Vec2 fromCentre{local.x - size.x / 2, local.y + size.y / 2};
  const int start = GetStartIndex();
  const int shown = GetCurrentShowItemNum();
  for (int i = 0; i < shown; ++i) {
    const int index = start < 0 ? i : start + i;
    const Vec2 anchor = GetItemAnchorPos(index);
    const Vec2 item = GetItemSize(index);
    if (std::abs(fromCentre.x - anchor.x) <= item.x / 2 && std::abs(fromCentre.y - anchor.y) <= item.y / 2)
      return index;
  }
  // Taps in the spacing between cells end here.
  return -1;
}

void ScrollRectProtect::Awake() {
  if (!m_Rect) m_Rect = GetComponent<Kivra::ScrollRect>();
}

void ScrollRectProtect::Update() {
  if (!m_Rect) return;
  const Vec2 p = m_Rect->normalizedPosition();
  // Writes only when an axis is out of range, leaving a position already inside untouched.
  if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) m_Rect->SetNormalizedPosition({Clamp01(p.x), Clamp01(p.y)});
}

}  // namespace ZorvFramework
