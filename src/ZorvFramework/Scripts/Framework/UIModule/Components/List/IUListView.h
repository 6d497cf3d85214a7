#pragma once
// Recycling list views: lstCount data items shown in a scroll view by a few
// cells made from one cell template and reused as the list scrolls. The view
// knows no data: for each cell it places it calls the render callback with
// the cell's root and the data index, and the caller fills the cell.
//
// Cells are placed by their centre's offset from the content's centre, y up;
// the content hangs from the view's top-left corner. A cell whose data index
// is negative is free and inactive; cells are never destroyed by the view.
#include <functional>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/ScrollRect.h"

namespace ZorvFramework {

// The cell template carries one. A cell of its own kind overrides the size
// per index, or shows a record (UListItemView<T>).
class IUListItemView : public Kivra::Component {
  KIVRA_COMPONENT(IUListItemView, Kivra::Component)
 public:
  Kivra::RectTransform* rectTransform();
  // The cell's own rectangle, whatever the index.
  virtual Kivra::Vec2 GetItemSize(int index);

 private:
  Kivra::Ref<Kivra::RectTransform> m_RectTransform;
};

template <class T>
class UListItemView : public IUListItemView {
 public:
  virtual void RefreshState(T t) {}
  virtual void RefreshState(T t, T s) {}
};

class CellHandler {
 public:
  explicit CellHandler(Kivra::Node* cell);
  int dataIndex() const { return m_DataIndex; }
  void SetDataIndex(int index) { m_DataIndex = index; }
  Kivra::RectTransform* root() const { return m_Root.Get(); }
  Kivra::Node* handlerObject() const { return m_HandlerObject.Get(); }
  void UpdatePosition(Kivra::Vec3 position);
  void UpdateActivityState();

 private:
  Kivra::Ref<Kivra::Node> m_HandlerObject;
  Kivra::Ref<Kivra::RectTransform> m_Root;
  int32_t m_DataIndex = -1;
};

class IUListView : public Kivra::Component, public Kivra::IPointerClickHandler {
 public:
  enum class Layout : int32_t { Vertical = 0, Horizontal = 1 };
  enum class Alignment : int32_t { Left = 0, Mid = 1, Right = 2, Top = 3, Bottom = 4 };
  using CellRenderAction = std::function<void(Kivra::RectTransform* root, int index)>;

  KIVRA_COMPONENT(IUListView, Kivra::Component, itemPrefab, layout, center, padding, spacing, moveTime, m_ScrollRect,
                  content, viewPort)
 public:
  Kivra::Ref<Kivra::Node> itemPrefab;
  Layout layout = Layout::Vertical;
  bool center = false;
  Kivra::Vec4 padding{0};  // left, top, right, bottom
  Kivra::Vec2 spacing{0, 0};
  float moveTime = 0.25f;
  Kivra::Ref<Kivra::ScrollRect> m_ScrollRect;
  Kivra::Ref<Kivra::RectTransform> content;
  Kivra::Ref<Kivra::RectTransform> viewPort;

  bool initialized = false;
  Kivra::Vec2 scrollRectSize{0, 0};
  int32_t lastStartInex = -1;
  int32_t lstCount = 0;
  Kivra::Vec2 leftTopCorner{0, 0};

  void SetCellRenderAction(CellRenderAction action) { m_CellRenderer = std::move(action); }
  void SetDataCount(int count);
  virtual void Init();
  void RefreshListView();
  void ForceRefreshView();
  void ForceUpdateList(Kivra::Vec2 rect);
  void CalcContentSize();
  void OnValueChanged(Kivra::Vec2 pos);
  void ResetCellHandle();
  void ResetUnUsedCell(int startindex, int endIndex);
  CellHandler& GetUnUseCell();
  void UpdateCellActivityState();
  Kivra::RectTransform* GetCellRootByIndex(int index);
  CellHandler* GetItemHandler(int index);
  int GetCurrentShowItemNum();
  static bool IsIntInRange(int v, int startIndex, int endIndex) { return startIndex <= v && v < endIndex; }
  Kivra::Vec2 normalizedPosition() const;
  void Jump2Index(int index);
  void MoveByIndex(int index);
  void Move2Target(float percent);
  void MoveToTarget(float precent) { Move2Target(precent); }
  void Move2Next();
  void Move2Pre();
  // For a template to bind to its scroll view's drag events.
  void OnBeginDrag(Kivra::PointerEventData& eventData);
  void OnEndDrag(Kivra::PointerEventData& eventData);
  void SetItemClickAction(std::function<void(int)> action);
  void SetProgressAction(std::function<void(float)> action) { m_ProgressAction = std::move(action); }
  float GetScrollViewNormalizedPositionOnlyOne(Kivra::ScrollRect* scroll, int currentChildIndex, bool inverse);
  Kivra::Vec2 GetTopLeftCornerScreenPoint();
  void OnPointerClick(Kivra::PointerEventData& eventData) override;
  // A tap at a screen point: the index of the cell under it, or -1.
  int IndexAt(Kivra::Vec2 screen);

  bool autoAdjustPosition() const { return m_IsAutoAdjustPosition; }
  void SetAutoAdjustPosition(bool on) { m_IsAutoAdjustPosition = on; }
  float cellPrecent() const { return m_CellPrecent; }
  const std::vector<CellHandler>& cells() const { return m_CellHandlerList; }

  virtual void AdjustViewportSize(Kivra::Vec2 contentSize) {}
  virtual void OnClick(int index);
  virtual void OnProgress(float progress);
  virtual int GetDataCount() { return lstCount; }
  virtual int GetMaxShowItemNum() = 0;
  virtual Kivra::Vec2 GetContentSize() = 0;
  virtual Kivra::Vec2 GetItemAnchorPos(int index) = 0;
  virtual int GetStartIndex() = 0;
  virtual void HideNonUsableItems() = 0;
  virtual Kivra::Vec2 GetItemSize(int index) = 0;

 protected:
  IUListItemView* TemplateItemView() const;
  Kivra::Vec2 ContentSize() const { return content ? content->sizeDelta() : Kivra::Vec2(0, 0); }
  Kivra::Vec2 ContentPosition() const { return content ? content->anchoredPosition() : Kivra::Vec2(0, 0); }
  float AxisPosition() const;

 private:
  void Refresh(bool force);

  std::vector<CellHandler> m_CellHandlerList;
  CellRenderAction m_CellRenderer;
  int32_t m_PreDataIndexMin = 2147483647;
  int32_t m_PreDataIndexMax = -2147483647 - 1;
  Kivra::Tween m_AdjustTween;
  bool m_IsAutoAdjustPosition = false;
  float m_CellPrecent = 0;
  std::function<void(int)> m_ClickAction;
  std::function<void(float)> m_ProgressAction;
};

// One row or one column of cells of one size.
class USimpleListView final : public IUListView {
  KIVRA_COMPONENT(USimpleListView, IUListView, alignment)
 public:
  Alignment alignment = Alignment::Left;
  std::vector<Kivra::Ref<Kivra::Node>> lstItems;  // never made or filled by the view
  Kivra::Vec2 itemSize{0, 0};

  void Init() override;
  void ForceRefreshListView() { ForceRefreshView(); }
  void AdjustViewportSize(Kivra::Vec2 contentSize) override;
  int GetMaxShowItemNum() override;
  Kivra::Vec2 GetContentSize() override;
  Kivra::Vec2 GetItemAnchorPos(int index) override;
  int GetStartIndex() override;
  void HideNonUsableItems() override;
  Kivra::Vec2 GetItemSize(int index) override { return itemSize; }
};

// A grid of cells of one size, so many a row (vertical) or a column.
class UGridListView final : public IUListView {
  KIVRA_COMPONENT(UGridListView, IUListView, m_MaxRow, m_MaxCol)
 public:
  int32_t m_MaxRow = 0;
  int32_t m_MaxCol = 0;
  int32_t numPerRow = 0;
  int32_t numPerColumn = 0;
  Kivra::Vec2 itemSize{0, 0};

  void Init() override;
  int GetMaxShowItemNum() override;
  Kivra::Vec2 GetContentSize() override;
  Kivra::Vec2 GetItemAnchorPos(int index) override;
  int GetStartIndex() override;
  void HideNonUsableItems() override {}
  Kivra::Vec2 GetItemSize(int index) override { return itemSize; }
};

// One row or one column of cells whose sizes are asked per index.
class USimpleDiffSizeListView final : public IUListView {
  KIVRA_COMPONENT(USimpleDiffSizeListView, IUListView, alignment)
 public:
  Alignment alignment = Alignment::Left;
  std::vector<Kivra::Ref<Kivra::Node>> lstItems;
  Kivra::Ref<IUListItemView> itemView;

  void Init() override;
  int GetMaxShowItemNum() override;
  Kivra::Vec2 GetContentSize() override;
  Kivra::Vec2 GetItemAnchorPos(int index) override;
  int GetStartIndex() override;
  void HideNonUsableItems() override;
  Kivra::Vec2 GetItemSize(int index) override;

 private:
  float Length(int index);
};

// Keeps a scroll view's normalised position inside 0..1.
class ScrollRectProtect final : public Kivra::Component {
  KIVRA_COMPONENT(ScrollRectProtect, Kivra::Component, m_Rect)
 public:
  Kivra::Ref<Kivra::ScrollRect> m_Rect;
  void Awake() override;
  void Update() override;
};

KIVRA_ENUM_NAMES(IUListView::Layout, Vertical, Horizontal)
KIVRA_ENUM_NAMES(IUListView::Alignment, Left, Mid, Right, Top, Bottom)

}  // namespace ZorvFramework
