#pragma once
// A scroll view over a long or endless list through a few cells: while the
// content scrolls, cells are added at the edge that comes into view and
// those that leave it go back to a pool, so the content holds only the
// cells around the view. It scrolls by itself (drag, inertia, elastic or
// clamped ends, wheel, scrollbars); its position and scrollbars count items,
// one item's size estimated from the cells present. The vertical position is
// 0 at the top.
//
// The children of the content, in order, are the cells of the indexes
// itemTypeStart .. itemTypeEnd - 1.
#include <functional>
#include <string>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/Widgets/ScrollMotion.h"
#include "Engine/UI/Widgets/Slider.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"

namespace ZorvFramework {

class CellCarousel : public Kivra::Component,
                     public Kivra::IInitializePotentialDragHandler,
                     public Kivra::IBeginDragHandler,
                     public Kivra::IDragHandler,
                     public Kivra::IEndDragHandler,
                     public Kivra::IScrollHandler,
                     public Kivra::ILayoutRebuildTarget {
 public:
  enum class eDirection : int32_t { kVertical = 0, kHorizontal = 1 };
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility : int32_t { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
  // The pool and template of the cell for an index.
  using CellPrefabDelegate = std::function<void(int index, std::string& prefabName, Kivra::Node*& prefab)>;
  using CellUpdateDelegate = std::function<void(Kivra::RectTransform* root, int index)>;
  using Bounds = Kivra::ScrollMotion::Bounds;

  KIVRA_COMPONENT(CellCarousel, Kivra::Component, m_PrefabGameObject, totalCount, threshold, reverseDirection,
                  rubberScale, m_Content, m_Direction, m_Horizontal, m_Vertical, m_MovementType, m_Elasticity,
                  m_Inertia, m_DecelerationRate, m_ScrollSensitivity, m_Viewport, m_HorizontalScrollbar,
                  m_VerticalScrollbar, m_HorizontalScrollbarVisibility, m_VerticalScrollbarVisibility,
                  m_HorizontalScrollbarSpacing, m_VerticalScrollbarSpacing)
 public:
  Kivra::Ref<Kivra::Node> m_PrefabGameObject;
  CellPrefabDelegate cellPrefabDelegate;
  CellUpdateDelegate cellUpdateDelegate;
  int32_t totalCount = 0;  // negative: endless
  float threshold = 100;
  bool reverseDirection = false;
  float rubberScale = 1;
  int32_t itemTypeStart = 0;
  int32_t itemTypeEnd = 0;
  Kivra::Ref<Kivra::RectTransform> m_Content;
  eDirection m_Direction = eDirection::kVertical;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 1;
  Kivra::Ref<Kivra::RectTransform> m_Viewport;
  Kivra::Ref<Kivra::Scrollbar> m_HorizontalScrollbar;
  Kivra::Ref<Kivra::Scrollbar> m_VerticalScrollbar;
  ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  // Gaps between the view and a scrollbar that takes room from it.
  float m_HorizontalScrollbarSpacing = 0;
  float m_VerticalScrollbarSpacing = 0;
  Kivra::Event<Kivra::Vec2> m_OnValueChanged;
  Kivra::Vec2 m_Velocity{0, 0};

  void RefillCells(int startIdx = 0);
  void RefreshCells();
  void ClearCells();
  Kivra::RectTransform* GetCellAtIndex(int index) const;
  void SendMessageToNewObject(Kivra::RectTransform* t, int idx);
  void ReturnObjectAndSendMessage(Kivra::RectTransform* t);
  Kivra::RectTransform* InstantiateNextItem(int itemIdx);
  bool GetCellInfo(int itemIdx, std::string& poolName, Kivra::Node*& prefab) const;

  Kivra::RectTransform* content() const { return m_Content.Get(); }
  Kivra::RectTransform* viewRect() const;
  bool hasCustomDrag() const { return m_HasCustomDrag; }
  int contentConstraintCount();
  float contentSpacing();
  Kivra::Vec2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  void SetNormalizedPosition(float value, int axis);
  bool hScrollingNeeded();
  bool vScrollingNeeded();
  void StopMovement() { m_Velocity = {0, 0}; }
  bool IsActive() const { return isActiveAndEnabled() && m_Content; }
  const Bounds& contentBounds() const { return m_ContentBounds; }
  const Bounds& viewBounds() const { return m_ViewBounds; }

  void OnInitializePotentialDrag(Kivra::PointerEventData& data) override;
  void OnBeginDrag(Kivra::PointerEventData& data) override;
  void OnDrag(Kivra::PointerEventData& data) override;
  void OnEndDrag(Kivra::PointerEventData& data) override;
  void OnScroll(Kivra::PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Around a layout pass it is queued for: the bars followed are refreshed
  // before; the bounds and bars are read after, and kept as the last seen.
  void Rebuild(Kivra::CanvasUpdate stage) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() {}
  // Queues the view for the next layout pass.
  void SetDirty();
  void SetDirtyCaching() { SetDirty(); }
  bool hasRebuiltLayout() const { return m_HasRebuiltLayout; }

  // What the list form supplies.
  virtual float GetSize(Kivra::RectTransform* item) = 0;
  virtual float GetDimension(Kivra::Vec2 vector) const = 0;
  virtual Kivra::Vec2 GetVector(float value) = 0;
  virtual bool UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) { return false; }

 protected:
  float NewItemAtStart();
  float DeleteItemAtStart();
  float NewItemAtEnd();
  float DeleteItemAtEnd();
  void UpdateBounds(bool updateItems = false);
  int32_t directionSign = 0;
  Kivra::GridLayoutGroup* gridLayout();

 private:
  void ReadContentLayout();
  Bounds ContentBoundsNow() const;
  Kivra::ScrollMotion::Settings Motion() const;
  Kivra::Vec2 CalculateOffset(Kivra::Vec2 delta) const;
  void SetContentAnchoredPosition(Kivra::Vec2 position);
  void MoveBy(Kivra::Vec2 d);
  void UpdateScrollbars(Kivra::Vec2 offset);
  void UpdateScrollbarVisibility();
  void ListenToScrollbars();
  void OnScrollbar(int axis, float value);
  bool LocalCursor(Kivra::Vec2 screen, Kivra::Vec2& out) const;

  Kivra::Own<GameObjectPoolGroup> m_PoolGroup;
  float m_ContentSpacing = -1;
  Kivra::Ref<Kivra::GridLayoutGroup> m_GridLayout;
  bool m_LayoutRead = false;
  bool m_HasCustomDrag = false;
  int32_t m_ContentConstraintCount = 0;
  Kivra::Vec2 m_PointerStartLocalCursor{0, 0}, m_ContentStartPosition{0, 0};
  Bounds m_ContentBounds, m_ViewBounds;
  bool m_Dragging = false;
  Kivra::Vec2 m_PrevPosition{0, 0};
  Bounds m_PrevContentBounds, m_PrevViewBounds;
  bool m_HasPrev = false;
  bool m_HasRebuiltLayout = false;
  float m_CacheScrollBarValue = -1;
  Kivra::Ref<Kivra::Scrollbar> m_ListenedH, m_ListenedV;
};

KIVRA_ENUM_NAMES(CellCarousel::eDirection, kVertical, kHorizontal)
KIVRA_ENUM_NAMES(CellCarousel::MovementType, Unrestricted, Elastic, Clamped)
static_assert(int(CellCarousel::MovementType::Clamped) == int(Kivra::ScrollMotion::Edge::Clamped));
KIVRA_ENUM_NAMES(CellCarousel::ScrollbarVisibility, Permanent, AutoHide, AutoHideAndExpandViewport)

// The carousel as a vertical or horizontal list.
class ListView final : public CellCarousel {
  KIVRA_COMPONENT(ListView, CellCarousel)
 public:
  void Awake() override;
  float GetSize(Kivra::RectTransform* item) override;
  float GetDimension(Kivra::Vec2 vector) const override;
  Kivra::Vec2 GetVector(float value) override;
  bool UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) override;

 private:
  Kivra::Vec2 m_TempVector{0, 0};
};

// Fills the carousel on its node once, before its first frame.
class InitOnStart final : public Kivra::Component {
  KIVRA_COMPONENT(InitOnStart, Kivra::Component)
 public:
  void Start() override;
};

}  // namespace ZorvFramework
