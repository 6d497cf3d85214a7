/*
 * Scrolls a long list with few cells: the children of m_Content show the items from itemTypeStart
 * up to, but not including, itemTypeEnd, in sibling order. LateUpdate runs the layout, measures
 * content against view in the view's space, and has UpdateItems add or recycle lines at both ends
 * until nothing is due. Dragging, wheel, coasting and scrollbars move the content and then go
 * through the same UpdateBounds(true). ListView supplies what depends on the direction: sizes,
 * vectors and the choice of lines. A negative totalCount makes the list endless.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/List/CellCarousel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(CellCarousel)
KIVRA_REGISTER_COMPONENT(ListView)
KIVRA_REGISTER_COMPONENT(InitOnStart)

using Kivra::Vec2;
using Kivra::Vec3;

// ---- cells --------------------------------------------------------------------

Kivra::RectTransform* CellCarousel::viewRect() const { return m_Viewport ? m_Viewport.Get() : rectTransform(); }

// Without a delegate all cells share one prefab and one pool name. A delegate picks both per item,
// and a null prefab means no cell can be made for that index.
bool CellCarousel::GetCellInfo(int itemIdx, std::string& poolName, Kivra::Node*& prefab) const {
  if (cellPrefabDelegate) {
    cellPrefabDelegate(itemIdx, poolName, prefab);
  } else {
    poolName = "abs";
    prefab = m_PrefabGameObject.Get();
  }
  return prefab != nullptr;
}

Kivra::RectTransform* CellCarousel::InstantiateNextItem(int itemIdx) {
  if (!m_PoolGroup)
    if (GameObjectPoolMgr* pools = GameObjectPoolMgr::S()) m_PoolGroup = pools->CreatePoolGroup(&UIPoolStrategy::S());
  std::string poolName;
  Kivra::Node* prefab = nullptr;
  if (!m_PoolGroup || !m_Content || !GetCellInfo(itemIdx, poolName, prefab)) return nullptr;
  // The first prefab seen under a name fills that pool for good, so a delegate must give different
  // prefabs different names.
  if (!m_PoolGroup->HasPool(poolName)) m_PoolGroup->AddPool(poolName, Kivra::Own<Kivra::Object>(prefab), 0, 1);
  Kivra::Node* cell = m_PoolGroup->Allocate(poolName);
  if (!cell || !cell->rectTransform()) return nullptr;
  cell->SetName(poolName);
  cell->SetParent(m_Content->node(), true);
  cell->SetLayer(5);
  cell->SetActive(true);
  // Sent last, so the update delegate gets a cell that is already parented, named and active.
  SendMessageToNewObject(cell->rectTransform(), itemIdx);
  return cell->rectTransform();
}

void CellCarousel::SendMessageToNewObject(Kivra::RectTransform* t, int idx) {
  if (cellUpdateDelegate) cellUpdateDelegate(t, idx);
}

void CellCarousel::ReturnObjectAndSendMessage(Kivra::RectTransform* t) {
  if (t && m_PoolGroup) m_PoolGroup->Recycle(t->node());
}

// Child order mirrors item order, which is what makes this lookup work: with items 10 to 14
// present, index 12 is child 2. An item that has no cell at the moment gives null.
Kivra::RectTransform* CellCarousel::GetCellAtIndex(int index) const {
  if (!m_Content || index < itemTypeStart || index >= itemTypeEnd) return nullptr;
  Kivra::Node* child = m_Content->node()->child(size_t(index - itemTypeStart));
  return child ? child->rectTransform() : nullptr;
}

Kivra::GridLayoutGroup* CellCarousel::gridLayout() {
  ReadContentLayout();
  return m_GridLayout.Get();
}

// Reads the layout group once and keeps the result, so spacing or a constraint count changed later
// is not picked up. Without m_Content the flag stays unset and the next call tries again.
void CellCarousel::ReadContentLayout() {
  if (m_LayoutRead || !m_Content) return;
  m_LayoutRead = true;
  m_GridLayout = m_Content->GetComponent<Kivra::GridLayoutGroup>();
  m_ContentConstraintCount = 1;
  if (m_GridLayout) {
    if (m_GridLayout->constraint == Kivra::GridLayoutGroup::Constraint::Flexible)
      Log::w("[CellCarousel] Flexible not supported yet", Log::LogFlag::Warning);
    m_ContentConstraintCount = std::max(m_GridLayout->constraintCount, 1);
    m_ContentSpacing = GetDimension(m_GridLayout->spacing);
  } else if (auto* line = m_Content->GetComponent<Kivra::HorizontalOrVerticalLayoutGroup>()) {
    m_ContentSpacing = line->spacing;
  } else {
    m_ContentSpacing = 0;
  }
}

int CellCarousel::contentConstraintCount() {
  ReadContentLayout();
  // At least 1, since callers divide by it.
  return std::max(m_ContentConstraintCount, 1);
}

float CellCarousel::contentSpacing() {
  ReadContentLayout();
  return std::max(m_ContentSpacing, 0.0f);
}

// Shifts the content to make up for a line added or removed, without that counting as scrolling.
// The previous position and the drag's start move along; otherwise TrackDrag would read the shift
// as speed and a drag in progress would jump by one line.
void CellCarousel::MoveBy(Vec2 d) {
  m_Content->SetAnchoredPosition(m_Content->anchoredPosition() + d);
  m_PrevPosition += d;
  m_ContentStartPosition += d;
}

// Appends one line and returns its largest cell size, spacing included; 0 tells UpdateItems that
// nothing was added. itemTypeEnd advances after a cell has been made, so a failed one leaves the
// range matching the children.
float CellCarousel::NewItemAtEnd() {
  if ((totalCount >= 0 && itemTypeEnd >= totalCount) || !m_Content) return 0;
  const int c = contentConstraintCount();
  // Completes a last line that is part full: with 3 cells to a line and 7 children it adds 2, with
  // 6 children a whole line of 3.
  const int count = c - int(m_Content->node()->childCount()) % c;
  float size = 0;
  for (int i = 0; i < count; ++i) {
    Kivra::RectTransform* cell = InstantiateNextItem(itemTypeEnd);
    if (!cell) break;
    size = std::max(size, GetSize(cell));
    ++itemTypeEnd;
    if (totalCount >= 0 && itemTypeEnd >= totalCount) break;
  }
  // In a reversed list the content is taken to be held at its far end, so growth at this end must
  // be shifted back to keep the visible cells in place.
  if (reverseDirection && size > 0) MoveBy(-GetVector(size));
  return size;
}

// Recycles the last line, or nothing while a finite list still shows its first line.
float CellCarousel::DeleteItemAtEnd() {
  const int c = contentConstraintCount();
  if ((totalCount >= 0 && itemTypeStart < c) || !m_Content || m_Content->node()->childCount() == 0) return 0;
  float size = 0;
  for (int i = 0; i < c; ++i) {
    Kivra::Node* last = m_Content->node()->child(m_Content->node()->childCount() - 1);
    size = std::max(size, GetSize(last->rectTransform()));
    ReturnObjectAndSendMessage(last->rectTransform());
    --itemTypeEnd;
    // Lines begin at multiples of c, so this stops at a line boundary: with c 3 and itemTypeEnd 8,
    // items 7 and 6 go and itemTypeEnd rests at 6.
    if (itemTypeEnd % c == 0 || m_Content->node()->childCount() == 0) break;
  }
  if (reverseDirection && size > 0) MoveBy(GetVector(size));
  return size;
}

// Adds a whole line before the first, or nothing when a finite list has less than a line left
// there. In an endless list the index runs on below 0, so the delegates must cope with negative
// items.
float CellCarousel::NewItemAtStart() {
  const int c = contentConstraintCount();
  if ((totalCount >= 0 && itemTypeStart < c) || !m_Content) return 0;
  float size = 0;
  for (int i = 0; i < c; ++i) {
    --itemTypeStart;
    Kivra::RectTransform* cell = InstantiateNextItem(itemTypeStart);
    if (!cell) {
      // Undoes the step, so the range again matches the cells that exist.
      ++itemTypeStart;
      break;
    }
    // Cells are made from the highest index down, so putting each one first leaves them in rising
    // order: from start 6 with c 3 come 5, 4 and 3.
    cell->node()->SetAsFirstSibling();
    size = std::max(size, GetSize(cell));
  }
  if (!reverseDirection && size > 0) MoveBy(GetVector(size));
  return size;
}

// Recycles the first line, or nothing once a finite list has come within one item of its end. The
// loop relies on recycling to take the cell out of m_Content, which makes the next cell child 0.
float CellCarousel::DeleteItemAtStart() {
  const int c = contentConstraintCount();
  if ((totalCount >= 0 && itemTypeEnd >= totalCount - 1) || !m_Content || m_Content->node()->childCount() == 0)
    return 0;
  float size = 0;
  for (int i = 0; i < c; ++i) {
    Kivra::Node* first = m_Content->node()->child(0);
    size = std::max(size, GetSize(first->rectTransform()));
    ReturnObjectAndSendMessage(first->rectTransform());
    ++itemTypeStart;
    if (m_Content->node()->childCount() == 0) break;
  }
  if (!reverseDirection && size > 0) MoveBy(-GetVector(size));
  return size;
}

// Restarts the list at startIdx, counted from the far end when reversed: with totalCount 20, start
// 0 becomes 20 and the cells are then added before it. Cells still missing are made by the next
// UpdateBounds(true), so totalCount and the delegates must be set beforehand.
void CellCarousel::RefillCells(int startIdx) {
  if (!m_Content) return;
  StopMovement();
  if (reverseDirection) startIdx = totalCount - startIdx;
  itemTypeStart = itemTypeEnd = startIdx;
  // Copied first, because recycling changes the child list during the walk.
  std::vector<Kivra::Node*> children;
  for (auto& c : m_Content->node()->children()) children.push_back(c.Get());
  for (Kivra::Node* child : children) {
    // Existing cells can be reused for new items when there is a single prefab; with a delegate an
    // item may need another prefab, so they all go back.
    if (!cellPrefabDelegate && (totalCount < 0 || itemTypeEnd < totalCount)) {
      SendMessageToNewObject(child->rectTransform(), itemTypeEnd);
      ++itemTypeEnd;
    } else {
      ReturnObjectAndSendMessage(child->rectTransform());
    }
  }
  Vec2 p = m_Content->anchoredPosition();
  if (directionSign == -1) p.y = 0;
  if (directionSign == 1) p.x = 0;
  m_Content->SetAnchoredPosition(p);
  // Makes the next LateUpdate refresh the scrollbars and raise the change event even if nothing
  // moved.
  m_HasPrev = false;
}

// Sends the present cells their items again, keeping the scroll position. Starting at item 10 with
// 5 cells and a totalCount lowered to 12, items 10 and 11 are updated and three cells are
// recycled. The prefab delegate is not asked again, so use RefillCells when items change their
// kind.
void CellCarousel::RefreshCells() {
  if (!m_Content || !isActiveAndEnabled()) return;
  itemTypeEnd = itemTypeStart;
  std::vector<Kivra::Node*> children;
  for (auto& c : m_Content->node()->children()) children.push_back(c.Get());
  for (Kivra::Node* child : children) {
    if (totalCount < 0 || itemTypeEnd < totalCount) {
      SendMessageToNewObject(child->rectTransform(), itemTypeEnd);
      ++itemTypeEnd;
    } else {
      ReturnObjectAndSendMessage(child->rectTransform());
    }
  }
}

void CellCarousel::ClearCells() {
  itemTypeStart = itemTypeEnd = 0;
  totalCount = 0;
  if (!m_Content) return;
  while (m_Content->node()->childCount() > 0) {
    Kivra::Node* last = m_Content->node()->child(m_Content->node()->childCount() - 1);
    // The count shows whether recycling really removed the cell; without the fallback below, a
    // child the pool did not take would keep this loop running forever.
    const size_t before = m_Content->node()->childCount();
    ReturnObjectAndSendMessage(last->rectTransform());
    if (m_Content->node()->childCount() == before) last->SetParent(nullptr, true);  // not from a pool
  }
}

// ---- bounds and position ------------------------------------------------------

CellCarousel::Bounds CellCarousel::ContentBoundsNow() const {
  Kivra::RectTransform* view = viewRect();
  Bounds b;
  if (!view || !m_Content) return b;
  Vec3 corners[4];
  m_Content->GetWorldCorners(corners);
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (Vec3 c : corners) {
    const Vec2 p = Vec2(view->node()->InverseTransformPoint(c));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi};
}

void CellCarousel::UpdateBounds(bool updateItems) {
  Kivra::RectTransform* view = viewRect();
  if (!view) return;
  const Kivra::Rect vr = view->rect();
  m_ViewBounds = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  m_ContentBounds = ContentBoundsNow();
  // Rows are added or removed one at a time; going on until none is due
  // fills a fresh or far-moved view within the frame. The bound stops a list
  // whose cells have no size.
  for (int i = 0; updateItems && i < 256 && UpdateItems(m_ViewBounds, m_ContentBounds); ++i) {
    // New cells change the content's rectangle once the layout has run, so it must run before the
    // bounds are measured again.
    Kivra::UISystem::Get().UpdateLayout();
    m_ContentBounds = ContentBoundsNow();
  }
  if (!m_Content) return;
  // Done after the item pass, so UpdateItems judges the bounds as measured and not the ones
  // adjusted here.
  m_ContentBounds = Kivra::ScrollMotion::FillView(m_ContentBounds, m_ViewBounds, m_Content->pivot());
}

Kivra::ScrollMotion::Settings CellCarousel::Motion() const {
  return {
      Kivra::ScrollMotion::Edge(m_MovementType), m_Horizontal, m_Vertical, m_Inertia, m_Elasticity, m_DecelerationRate};
}

Vec2 CellCarousel::CalculateOffset(Vec2 delta) const {
  return Kivra::ScrollMotion::EdgeOffset(Motion(), m_ViewBounds, m_ContentBounds, delta);
}

// A locked axis keeps its present coordinate. When the content does move, cells are added and
// recycled at once, so the new stretch is not left empty.
void CellCarousel::SetContentAnchoredPosition(Vec2 p) {
  if (!m_Content) return;
  if (!m_Horizontal) p.x = m_Content->anchoredPosition().x;
  if (!m_Vertical) p.y = m_Content->anchoredPosition().y;
  if (p != m_Content->anchoredPosition()) {
    m_Content->SetAnchoredPosition(p);
    UpdateBounds(true);
  }
}

// Estimates the whole list from the cells present: their average size times totalCount. With a
// view of 0 to 100 and ten cells, items 5 to 14 of 50, spanning -20 to 180, an item takes 20 and
// the list 1000; item 0 would start at -120, giving 120 / 900, about 0.13. Overscrolling can take
// the result outside 0 to 1, and an empty or endless list gives 0.5.
float CellCarousel::horizontalNormalizedPosition() {
  UpdateBounds();
  const int n = itemTypeEnd - itemTypeStart;
  if (n <= 0 || totalCount < 1) return 0.5f;
  const float element = m_ContentBounds.size().x / float(n);
  const float total = element * float(totalCount);
  const float offset = m_ContentBounds.min.x - element * float(itemTypeStart);
  const float view = m_ViewBounds.size().x;
  if (total > view) return (m_ViewBounds.min.x - offset) / (total - view);
  return m_ViewBounds.min.x > offset ? 1.0f : 0.0f;
}

float CellCarousel::verticalNormalizedPosition() {
  UpdateBounds();
  const int n = itemTypeEnd - itemTypeStart;
  if (n <= 0 || totalCount < 1) return 0.5f;
  const float element = m_ContentBounds.size().y / float(n);
  const float total = element * float(totalCount);
  // The top edge item 0 would have; y grows upwards, so 0 is the top of the list and 1 its bottom.
  const float offset = m_ContentBounds.max.y + element * float(itemTypeStart);
  const float view = m_ViewBounds.size().y;
  if (total > view) return (offset - m_ViewBounds.max.y) / (total - view);
  return offset > m_ViewBounds.max.y ? 1.0f : 0.0f;
}

void CellCarousel::SetHorizontalNormalizedPosition(float value) {
  // A value equal to the one last written to a scrollbar asks for no move.
  if (value != m_CacheScrollBarValue) SetNormalizedPosition(value, 0);
}

void CellCarousel::SetVerticalNormalizedPosition(float value) {
  if (value != m_CacheScrollBarValue) SetNormalizedPosition(value, 1);
}

// Solves the formula of the normalized getters for the content's position, then refills the view.
// With the numbers given at the horizontal getter, 0.5 puts the list's start at -450; it stands at
// -120, so the content moves by -330.
void CellCarousel::SetNormalizedPosition(float value, int axis) {
  if (!m_Content) return;
  Kivra::UISystem::Get().UpdateLayout();
  UpdateBounds();
  const int n = itemTypeEnd - itemTypeStart;
  if (n <= 0 || totalCount < 1) return;
  const float element = m_ContentBounds.size()[axis] / float(n);
  const float total = element * float(totalCount);
  const float view = m_ViewBounds.size()[axis];
  float move = 0;
  if (axis == 0) {
    const float offset = m_ContentBounds.min.x - element * float(itemTypeStart);
    move = (m_ViewBounds.min.x - (total - view) * value) - offset;
  } else {
    const float offset = m_ContentBounds.max.y + element * float(itemTypeStart);
    move = -(offset - (total - view) * value - m_ViewBounds.max.y);
  }
  if (std::abs(move) > 0.01f) {
    Vec3 local = m_Content->node()->localPosition();
    local[axis] += move;
    m_Content->node()->SetLocalPosition(local);
    // Speed left from earlier coasting would carry the list off the position just set.
    m_Velocity[axis] = 0;
    UpdateBounds(true);
  }
}

bool CellCarousel::hScrollingNeeded() { return m_ContentBounds.size().x > m_ViewBounds.size().x + 0.01f; }
bool CellCarousel::vScrollingNeeded() { return m_ContentBounds.size().y > m_ViewBounds.size().y + 0.01f; }

// ---- scrollbars ---------------------------------------------------------------

void CellCarousel::ListenToScrollbars() {
  for (int a = 0; a < 2; ++a) {
    Kivra::Ref<Kivra::Scrollbar>& bar = a == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar;
    Kivra::Ref<Kivra::Scrollbar>& heard = a == 0 ? m_ListenedH : m_ListenedV;
    if (bar.Raw() == heard.Raw()) continue;
    if (heard) heard->onValueChanged.RemoveAll(this);
    heard = bar;
    if (bar) bar->onValueChanged.Add(this, [this, a](float v) { OnScrollbar(a, v); });
  }
}

void CellCarousel::OnScrollbar(int axis, float value) {
  if (axis == 0)
    SetHorizontalNormalizedPosition(value);
  else
    SetVerticalNormalizedPosition(value);
}

// Handle size is the share of the whole list in view, less what is pulled past an edge: a view of
// 100 over content of 200 holding 10 of 50 items gives 0.5 * 0.2 = 0.1. An empty or endless list
// gets a full handle.
void CellCarousel::UpdateScrollbars(Vec2 offset) {
  const int n = itemTypeEnd - itemTypeStart;
  for (int a = 0; a < 2; ++a) {
    Kivra::Scrollbar* bar = (a == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar).Get();
    if (!bar) continue;
    const float c = m_ContentBounds.size()[a];
    bar->size =
        c > 0 && totalCount > 0
            ? std::clamp((m_ViewBounds.size()[a] - std::abs(offset[a])) / c * float(n) / float(totalCount), 0.0f, 1.0f)
            : 1.0f;
    const float value = std::clamp(a == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition(), 0.0f, 1.0f);
    m_CacheScrollBarValue = value;
    // Notifying would come back through OnScrollbar and scroll the list to the clamped value.
    bar->SetValueWithoutNotify(value);
  }
}

void CellCarousel::UpdateScrollbarVisibility() {
  for (int a = 0; a < 2; ++a) {
    Kivra::Scrollbar* bar = (a == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar).Get();
    const ScrollbarVisibility mode = a == 0 ? m_HorizontalScrollbarVisibility : m_VerticalScrollbarVisibility;
    if (!bar || mode == ScrollbarVisibility::Permanent) continue;
    const bool needed = a == 0 ? hScrollingNeeded() : vScrollingNeeded();
    if (bar->node()->activeSelf() != needed) bar->node()->SetActive(needed);
    // The view takes the bar's room while the bar is hidden: a vertical bar
    // takes width, a horizontal one height.
    if (mode == ScrollbarVisibility::AutoHideAndExpandViewport && m_Viewport && bar->rectTransform()) {
      const int axis = a == 0 ? 1 : 0;
      const float room = (a == 0 ? bar->rectTransform()->rect().height : bar->rectTransform()->rect().width) +
                         (a == 0 ? m_HorizontalScrollbarSpacing : m_VerticalScrollbarSpacing);
      Kivra::Vec2 size = m_Viewport->sizeDelta();
      size[axis] = needed ? -room : 0;
      m_Viewport->SetSizeDelta(size);
    }
  }
}

// ---- input and motion ---------------------------------------------------------

bool CellCarousel::LocalCursor(Vec2 screen, Vec2& out) const {
  Kivra::RectTransform* view = viewRect();
  if (!view) return false;
  // Takes the screen point as a world point at z 0, so canvas units have to coincide with screen
  // pixels.
  out = Vec2(view->node()->InverseTransformPoint(Vec3(screen, 0)));
  return true;
}

// Pressing stops a coasting list even if no drag follows.
void CellCarousel::OnInitializePotentialDrag(Kivra::PointerEventData&) { m_Velocity = {0, 0}; }

// Records the start that OnDrag measures from. If it fails, m_Dragging stays unset and the drag is
// ignored.
void CellCarousel::OnBeginDrag(Kivra::PointerEventData& data) {
  if (!IsActive()) return;
  UpdateBounds();
  if (!LocalCursor(data.position, m_PointerStartLocalCursor)) return;
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

void CellCarousel::OnDrag(Kivra::PointerEventData& data) {
  if (!m_Dragging || !IsActive()) return;
  m_HasCustomDrag = true;
  Vec2 cursor;
  if (!LocalCursor(data.position, cursor)) return;
  UpdateBounds();
  // Works from the cursor's whole way since the start instead of adding up steps, so errors do not
  // build up.
  SetContentAnchoredPosition(
      Kivra::ScrollMotion::DragPosition(Motion(), m_ViewBounds, m_ContentBounds, m_Content->anchoredPosition(),
                                        m_ContentStartPosition + (cursor - m_PointerStartLocalCursor), rubberScale));
}

void CellCarousel::OnEndDrag(Kivra::PointerEventData&) { m_Dragging = false; }

void CellCarousel::OnScroll(Kivra::PointerEventData& data) {
  if (!IsActive()) return;
  UpdateBounds();
  const Vec2 delta = Kivra::ScrollMotion::WheelDelta(Motion(), data.scrollDelta);
  Vec2 position = m_Content->anchoredPosition() + delta * m_ScrollSensitivity;
  // Corrects the target before it is applied, so a clamped list does not show a step past its
  // edge.
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void CellCarousel::OnEnable() {
  m_HasPrev = false;
  ListenToScrollbars();
  SetDirty();
}

void CellCarousel::SetDirty() {
  if (!isActiveAndEnabled()) return;
  if (auto* ui = Kivra::UISystem::TryGet()) ui->RegisterForLayoutRebuild(*this, *this);
}

// Bounds are measured in the stages after Prelayout. Taking them as the previous values as well
// keeps the layout's own changes from looking like scrolling.
void CellCarousel::Rebuild(Kivra::CanvasUpdate stage) {
  if (stage == Kivra::CanvasUpdate::Prelayout) {
    ListenToScrollbars();
    return;
  }
  if (!m_Content) return;
  UpdateBounds();
  UpdateScrollbars({0, 0});
  m_PrevViewBounds = m_ViewBounds;
  m_PrevContentBounds = m_ContentBounds;
  m_PrevPosition = m_Content->anchoredPosition();
  m_HasRebuiltLayout = true;
}

void CellCarousel::OnDisable() {
  if (auto* ui = Kivra::UISystem::TryGet()) ui->UnregisterForLayoutRebuild(*this);
  m_HasRebuiltLayout = false;
  if (m_ListenedH) m_ListenedH->onValueChanged.RemoveAll(this);
  if (m_ListenedV) m_ListenedV->onValueChanged.RemoveAll(this);
  // Forgetting the bars makes ListenToScrollbars subscribe again on the next enable; it skips a
  // bar it still remembers.
  m_ListenedH.Reset();
  m_ListenedV.Reset();
  m_Dragging = false;
  m_Velocity = {0, 0};
}

void CellCarousel::OnDestroy() {
  if (m_PoolGroup) m_PoolGroup->RemoveAllPool(false);
  m_PoolGroup = {};
}

// The order matters: the layout settles first, bar visibility may then resize the viewport, and
// the bounds and cells follow from both. Motion comes after that, and the change event last, when
// positions are final.
void CellCarousel::LateUpdate() {
  ListenToScrollbars();
  if (!m_Content) return;
  Kivra::UISystem::Get().UpdateLayout();
  UpdateScrollbarVisibility();
  UpdateBounds(true);
  // Unscaled time keeps the list moving while the game's time is paused or slowed.
  const float dt = Kivra::Clock::Current().unscaledDeltaTime();
  const Vec2 offset = CalculateOffset({0, 0});
  Vec2 position = m_Content->anchoredPosition();
  if (!m_Dragging && Kivra::ScrollMotion::Coast(Motion(), offset, position, m_Velocity, dt)) {
    if (m_MovementType == MovementType::Clamped) {
      UpdateBounds();
      position += CalculateOffset(position - m_Content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
  }
  // Speed comes from the way covered since the last frame, so that letting go carries on at the
  // pace of the drag.
  if (m_Dragging)
    Kivra::ScrollMotion::TrackDrag(Motion(), m_Content->anchoredPosition() - m_PrevPosition, m_Velocity, dt);
  if (!m_HasPrev || m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
      m_Content->anchoredPosition() != m_PrevPosition) {
    UpdateScrollbars(offset);
    // A listener may destroy this component; the extra owner keeps it alive for the writes that
    // follow.
    Kivra::Own<CellCarousel> keep(this);
    m_OnValueChanged.InvokeSafe("CellCarousel.onValueChanged", normalizedPosition());
    // Stored after the listeners ran, so a scroll made by one of them does not by itself raise
    // another event next frame.
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_PrevPosition = m_Content->anchoredPosition();
    m_HasPrev = true;
  }
}

// ---- the list form ------------------------------------------------------------

void ListView::Awake() {
  directionSign = m_Direction == eDirection::kHorizontal ? 1 : -1;
  if (Kivra::GridLayoutGroup* grid = gridLayout()) {
    using C = Kivra::GridLayoutGroup::Constraint;
    if (m_Direction == eDirection::kHorizontal && grid->constraint != C::FixedRowCount)
      Kivra::Log::Error("[Horizontal Mode ListView] unsupported GridLayoutGroup constraint");
    if (m_Direction == eDirection::kVertical && grid->constraint != C::FixedColumnCount)
      Kivra::Log::Error("[Vertical Mode ListView] unsupported GridLayoutGroup constraint");
  }
}

// One line's step along the scroll axis, spacing included, which is what MoveBy needs: a cell of
// 80 with a spacing of 10 counts as 90.
float ListView::GetSize(Kivra::RectTransform* item) {
  if (!item) return 0;
  const bool h = m_Direction == eDirection::kHorizontal;
  float size = 0;
  if (Kivra::GridLayoutGroup* grid = gridLayout())
    size = h ? grid->cellSize.x : grid->cellSize.y;
  else
    size = h ? Kivra::LayoutUtility::GetPreferredWidth(item) : Kivra::LayoutUtility::GetPreferredHeight(item);
  return size + contentSpacing();
}

float ListView::GetDimension(Vec2 v) const { return m_Direction == eDirection::kHorizontal ? v.x : v.y; }

// The shift that makes room for a line added at the start: left in a horizontal list, up in a
// vertical one. Callers negate it for the opposite case.
Vec2 ListView::GetVector(float value) {
  m_TempVector = m_Direction == eDirection::kHorizontal ? Vec2(-value, 0) : Vec2(0, value);
  return m_TempVector;
}

// Handles at most one line per end and says whether anything changed, so UpdateBounds can lay out,
// measure and call again. Both ends are judged by the same bounds.
bool ListView::UpdateItems(const Bounds& view, const Bounds& content) {
  bool changed = false;
  auto grew = [this, &changed](float size) {
    if (size > 0) {
      changed = true;
      // Keeps removal from undoing an addition. With lines of 100 the threshold becomes 110: a
      // line goes once the content reaches more than 110 past the view, which leaves over 10
      // outside and does not call for a new line.
      if (threshold < size) threshold = size * 1.1f;
    }
  };
  auto shrank = [&changed](float size) { changed = changed || size > 0; };
  if (m_Direction == eDirection::kHorizontal) {
    if (view.max.x > content.max.x)
      grew(NewItemAtEnd());
    else if (view.max.x < content.max.x - threshold)
      shrank(DeleteItemAtEnd());
    if (view.min.x < content.min.x)
      grew(NewItemAtStart());
    else if (view.min.x > content.min.x + threshold)
      shrank(DeleteItemAtStart());
  } else {
    // The margin of 1 adds a line just before the content's edge comes into view.
    if (view.min.y < content.min.y + 1)
      grew(NewItemAtEnd());
    else if (view.min.y > content.min.y + threshold)
      shrank(DeleteItemAtEnd());
    if (view.max.y > content.max.y - 1)
      grew(NewItemAtStart());
    else if (view.max.y < content.max.y - threshold)
      shrank(DeleteItemAtStart());
  }
  return changed;
}

// Sets the range to the list's start; the cells themselves come with the carousel's next
// LateUpdate.
void InitOnStart::Start() {
  if (auto* carousel = GetComponent<CellCarousel>()) carousel->RefillCells(0);
}

}  // namespace ZorvFramework
