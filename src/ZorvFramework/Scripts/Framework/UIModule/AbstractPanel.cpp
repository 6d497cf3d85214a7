/*
 * Carries out what the UI manager asks of a panel and turns view-event requests from its pages
 * into manager calls. Opening and closing reach the pages as view events that the panel sends
 * under its root id. A change of visibility or hide mask marks the manager's order dirty; new
 * numbers come in through SetSiblingIndexAndSortingOrder, which renumbers the canvases. A panel
 * embedded in another page leaves the manager calls to the root panel.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/SceneClocks.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(AbstractPanel)

void AbstractPanel::SetHideMask(PanelHideMask mask) {
  if (mask == m_HideMask) return;
  m_HideMask = mask;
  if (!parentPage())
    if (UIMgr* mgr = UIMgr::Existing()) mgr->SetPanelSortingOrderDirty();
}

void AbstractPanel::SetCustomVisibleFlag(bool visible) {
  if (visible == m_CustomVisibleFlag) return;
  m_CustomVisibleFlag = visible;
  if (parentPage()) return;
  if (UIMgr* mgr = UIMgr::Existing()) {
    mgr->SetPanelVisible(this, visible);
    mgr->SetPanelSortingOrderDirty();
  }
}

void AbstractPanel::SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder) {
  // The sibling index is applied only together with a renumbering: with a clean flag and an
  // unchanged order, a new index is ignored.
  if (!m_IsOrderDirty && sortingOrder == m_SortingOrder) return;
  m_SortingOrder = sortingOrder;
  node()->SetSiblingIndex(siblingIndex);
  UpdateCanvasSortingOrder();
}

namespace {
// Tree order, inactive nodes included, as GetComponentsInChildren.
void CollectSorted(const Kivra::Node* n, std::vector<Kivra::Canvas*>& canvases,
                   std::vector<SortingOrderObserver*>& observers) {
  const Kivra::ComponentType& canvasType = Kivra::Canvas::StaticType();
  const Kivra::ComponentType& observerType = SortingOrderObserver::StaticType();
  for (auto& c : n->components()) {
    if (!c->IsAlive()) continue;
    const Kivra::ComponentType& type = c->Type();
    if (type.Is(canvasType)) canvases.push_back(static_cast<Kivra::Canvas*>(c.Get()));
    if (type.Is(observerType)) observers.push_back(static_cast<SortingOrderObserver*>(c.Get()));
  }
  // Parents are collected before their children, so a nested canvas gets a higher order than the
  // canvas around it.
  for (auto& ch : n->children()) CollectSorted(ch.Get(), canvases, observers);
}
}  // namespace

// Numbers the canvases upward from the panel's order in steps of CANVAS_OFFSET. With order 100 and
// three canvases they get 100, 100 + CANVAS_OFFSET and 100 + 2 * CANVAS_OFFSET, and the maximum
// becomes 100 + 3 * CANVAS_OFFSET, one step past the last.
void AbstractPanel::UpdateCanvasSortingOrder() {
  m_MaxSortingOrder = m_SortingOrder;
  UIMgr* mgr = UIMgr::Existing();
  // The panel's own layer wins, then the root canvas's, then "Default".
  std::string layer = m_SortingLayerName;
  if (layer.empty() && mgr && mgr->uiRoot() && mgr->uiRoot()->rootCanvas())
    layer = mgr->uiRoot()->rootCanvas()->sortingLayerName;
  if (layer.empty()) layer = "Default";

  // One walk for both lists, by class record rather than a cast per
  // component: the game screen holds every tile, the pooled ones too.
  std::vector<Kivra::Canvas*> canvases;
  std::vector<SortingOrderObserver*> observers;
  CollectSorted(node(), canvases, observers);
  int32_t k = 0;
  for (Kivra::Canvas* c : canvases) {
    // A skipped canvas keeps its own settings and uses up no step.
    if (FixCanvas* fix = c->node()->GetComponent<FixCanvas>(); fix && fix->skip) continue;
    c->overrideSorting = true;
    c->pixelPerfect = false;
    c->sortingOrder = m_SortingOrder + k;
    c->sortingLayerName = layer;
    k += UIMgr::CANVAS_OFFSET;
  }
  m_MaxSortingOrder += k;
  // The lists hold plain pointers, so this stamp is taken before the hooks run, to tell afterwards
  // whether the tree has changed under them.
  const uint64_t tree = Kivra::SceneClocks::Tree();
  SendViewEvent(ViewEvent::OnSortingLayerUpdate);
  // The pages' hooks may add or remove observers: then look again.
  if (Kivra::SceneClocks::Tree() != tree) {
    observers.clear();
    node()->GetComponentsInChildren(observers, true);
  }
  for (SortingOrderObserver* o : observers) o->OnSortingOrderUpdate();
  m_IsOrderDirty = false;
}

// Insets the top by the unsafe strip, converted from screen pixels to canvas units, plus the
// panel's own offset. For a screen 2000 high, a safe area with y 100 and height 1800, scale 2 and
// top offset 10, the strip is 100 pixels, or 50 units, and the top moves down by 60. The bottom
// uses the panel's offset alone.
void AbstractPanel::InitViewSafeArea() {
  UIMgr* mgr = UIMgr::Existing();
  if (!m_SafeArea || !mgr || !mgr->uiRoot() || !mgr->uiRoot()->rootCanvas()) return;
  const float s = mgr->uiRoot()->rootCanvas()->scaleFactor();
  const Kivra::UISystem& ui = Kivra::UISystem::Get();
  const float H = ui.screenSize().y;
  const Kivra::Rect area = ui.safeArea();
  m_SafeArea->SetOffsetMax({0, -(H - (area.height + area.y)) / s - m_SafeAreaTopOffset});
  m_SafeArea->SetOffsetMin({0, m_SafeAreaBottomOffset});
}

void AbstractPanel::OnPanelOpen(bool firstOpen, const UIArgs& args) {
  UIMgr* mgr = UIMgr::Existing();
  if (m_SafeArea && mgr && mgr->uiRoot() && mgr->uiRoot()->IsFitWidth()) InitViewSafeArea();
  m_LastOpenFrame = Kivra::Clock::Current().frameCount();
  // Keeps the object's memory valid while hooks run that may destroy the panel; closed() could not
  // read its members otherwise.
  Kivra::Own<Kivra::Object> keep(this);
  // Each step may close the panel; once closed it is not used any more.
  auto closed = [this] {
    UIMgr* m = UIMgr::Existing();
    return !IsAlive() || !m || !m->IsPanelOpen(this);
  };
  SendViewEvent(ViewEvent::OnPanelOpen);
  if (closed()) return;
  OnPanelOpen(args);
  if (closed()) return;
  // Moved out first, so an action that registers another one does not disturb this loop; the new
  // one waits for the next open. If an action closes the panel, the rest are dropped.
  auto actions = std::move(m_OnOpenAction);
  m_OnOpenAction.clear();
  for (auto& a : actions) {
    a();
    if (closed()) return;
  }
  SendViewEvent(ViewEvent::OnParamUpdate);
}

void AbstractPanel::OnPanelClose(bool destroy) {
  Kivra::Own<Kivra::Object> keep(this);
  SendViewEvent(ViewEvent::OnPanelClose);
  auto actions = std::move(m_OnCloseAction);
  m_OnCloseAction.clear();
  // Unlike the open actions, these all run, whatever an earlier one does to the panel.
  for (auto& a : actions) a();
}

void AbstractPanel::CloseSelfPanel(std::string animatorName, float delayTime) {
  if (!m_Animator) {
    AbstractPage::CloseSelfPanel();
    return;
  }
  CloseAfterAnimator(std::move(animatorName), delayTime);
}

// The name is taken by value because the coroutine outlives the call that started it.
Kivra::Routine AbstractPanel::CloseAfterAnimator(std::string animatorName, float delayTime) {
  m_Animator->Play(animatorName);
  co_await Kivra::NextFrame();
  // Read a frame after Play, so that the length is that of the state just started. A delay of 0
  // with a state of 0.5 seconds closes after 0.5; if the animator has gone meanwhile, the delay
  // stays 0 or less.
  if (delayTime <= 0) delayTime = m_Animator ? m_Animator->GetCurrentStateInfo().length : 0;
  Kivra::Component* timer = Timer::S();
  CustomExtensions::CallWithDelay(timer ? timer : this, delayTime, [self = Kivra::Ref<AbstractPanel>(this)] {
    // Always the page's own close, never a subclass's animated one.
    if (self) self->AbstractPage::SendViewEvent(ViewEvent::Action_ClosePanel);
  });
}

// Runs from OnDestroy before the parent link is cleared, so the test for a root panel still holds.
void AbstractPanel::BeforeDestroy() {
  if (parentPage()) return;
  if (UIMgr* mgr = UIMgr::Existing()) mgr->OnPanelForceDestroy(this);
}

void AbstractPanel::OnUIInit() {
  m_Canvas = GetComponent<Kivra::Canvas>();
  m_Animator = GetComponent<Kivra::Animator>();
  if (m_Animator)
    if (auto* group = GetComponent<Kivra::CanvasGroup>()) group->alpha = 0;  // the animator brings it in
}

void AbstractPanel::OnViewEvent(ViewEvent e, const UIArgs& args) {
  // Embedded panels listen under the same root id and get the same request. Only the root acts on
  // it, so one request makes one manager call.
  if (parentPage()) return;
  switch (e) {
    case ViewEvent::Action_ShowPanel:
      SetCustomVisibleFlag(true);
      break;
    case ViewEvent::Action_HidePanel:
      SetCustomVisibleFlag(false);
      break;
    case ViewEvent::Action_ClosePanel:
      if (UIMgr* mgr = UIMgr::Existing()) mgr->ClosePanel(this);
      break;
    default:
      break;
  }
}

void AbstractPanel::Start() {
  if (parentPage()) return;
  m_HasStart = true;
  // Makes the next SetSiblingIndexAndSortingOrder renumber even when the order it brings is
  // unchanged.
  m_IsOrderDirty = true;
  if (UIMgr* mgr = UIMgr::Existing()) mgr->SetPanelSortingOrderDirty();
}

}  // namespace ZorvFramework
