#pragma once
// A page that the UI manager opens, sorts, shows, hides and closes as a unit.
// Its object carries a canvas; every canvas in its tree is renumbered by the
// manager unless marked with FixCanvas.skip.
//
// The open entry, in order: the safe area, OnOpen of every page in the panel
// (once per open), the panel's OnPanelOpen(args), its one-shot open actions,
// OnParamUpdate of every page. It stops as soon as a hook has closed the panel.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPage.h"

namespace ZorvFramework {

class AbstractPanel : public AbstractPage {
  KIVRA_COMPONENT(AbstractPanel, AbstractPage, m_HideMask, m_CustomVisibleFlag, m_SortingOrder, m_SortingLayerName,
                  m_SafeArea, m_SafeAreaTopOffset, m_SafeAreaBottomOffset)
 public:
  float safeAreaTopOffset() const { return m_SafeAreaTopOffset; }
  float safeAreaBottomOffset() const { return m_SafeAreaBottomOffset; }
  Kivra::RectTransform* safeArea() const { return m_SafeArea.Get(); }
  Kivra::Canvas* canvas() const { return m_Canvas.Get(); }
  Kivra::Animator* animator() const { return m_Animator.Get(); }
  int64_t lastOpenFrame() const { return m_LastOpenFrame; }
  bool isOrderDirty() const { return m_IsOrderDirty; }
  bool hasStart() const { return m_HasStart; }
  PanelHideMask hideMask() const { return m_HideMask; }
  void SetHideMask(PanelHideMask mask);
  bool customVisibleFlag() const { return m_CustomVisibleFlag; }
  void SetCustomVisibleFlag(bool visible);
  int32_t maxSortingOrder() const { return m_MaxSortingOrder; }
  void SetMaxSortingOrder(int32_t v) { m_MaxSortingOrder = v; }
  int32_t sortOrder() const { return m_SortingOrder; }
  const std::string& sortingLayerName() const { return m_SortingLayerName; }
  void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }

  void RegisterOpenAction(UIAction action) { m_OnOpenAction.push_back(std::move(action)); }
  void RegisterCloseAction(UIAction action) { m_OnCloseAction.push_back(std::move(action)); }
  void SetSortingOrderDirty() { m_IsOrderDirty = true; }
  void SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder);
  void UpdateCanvasSortingOrder();
  void InitViewSafeArea();

  // The entries the UI manager calls; neither flag is read.
  void OnPanelOpen(bool firstOpen, const UIArgs& args);
  void OnPanelClose(bool destroy);

  using AbstractPage::CloseSelfPanel;
  // Plays an animator state, then closes the panel after `delayTime` seconds
  // (the state's length when 0 or less); at once without an animator.
  void CloseSelfPanel(std::string animatorName, float delayTime);

  // Hooks added by the panel, in slot order.
  // A value above 0 fixes the panel's sort index whatever its open call gave.
  virtual int32_t sortIndex() const { return -1; }
  virtual void OnBecomeHide() {}
  virtual void OnBecomeVisible() {}
  virtual BackKeyCodeResult OnBackKeyDown() { return BackKeyCodeResult::NONE; }
  virtual void OnTransitionFinish(bool mode) {}
  virtual void OnPanelOpen(const UIArgs& args) {}

  void BeforeDestroy() override;
  // Subclasses that override it call it first.
  void OnUIInit() override;
  void OnViewEvent(ViewEvent e, const UIArgs& args) override;
  // A root panel's first frame: its canvases are renumbered once more.
  void Start() override;

 private:
  Kivra::Routine CloseAfterAnimator(std::string animatorName, float delayTime);

  PanelHideMask m_HideMask = PanelHideMask::None;
  bool m_CustomVisibleFlag = true;
  int32_t m_SortingOrder = -1;
  std::string m_SortingLayerName;
  Kivra::Ref<Kivra::RectTransform> m_SafeArea;
  float m_SafeAreaTopOffset = 0;
  float m_SafeAreaBottomOffset = 0;
  bool m_HasStart = false;
  int32_t m_MaxSortingOrder = -1;
  bool m_IsOrderDirty = false;
  int64_t m_LastOpenFrame = -1;
  Kivra::Ref<Kivra::Canvas> m_Canvas;
  Kivra::Ref<Kivra::Animator> m_Animator;
  std::vector<UIAction> m_OnOpenAction;
  std::vector<UIAction> m_OnCloseAction;
};

}  // namespace ZorvFramework
