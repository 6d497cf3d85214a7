/*
 * Walks node trees to set layers, colours and enabled flags, works out sorting orders and a mask
 * rectangle for components, and re-parents or anchors UI nodes. The static helpers keep no state
 * between calls and return early when the node or rect they work on is null. SortingOrderObserver
 * gathers its child drawables once, in Awake or at the first order update, and reuses that list.
 * EffectMask reads the root canvas from UIMgr and leaves its bounds as they were while there is
 * none.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Graphics/UIDrawList.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(FixCanvas)
KIVRA_REGISTER_COMPONENT(SortingOrderObserver)
KIVRA_REGISTER_COMPONENT(EffectMask)

namespace {
template <class F>
void Walk(Kivra::Node* n, F&& f) {
  f(n);
  for (auto& c : n->children()) Walk(c.Get(), f);
}
}  // namespace

void UITools::SetGameObjectLayer(Kivra::Node* root, int layer) {
  if (root) Walk(root, [layer](Kivra::Node* n) { n->SetLayer(layer); });
}

void UITools::SetGraphicRaycasterState(Kivra::Node* root, bool state) {
  if (!root) return;
  std::vector<Kivra::GraphicRaycaster*> all;
  root->GetComponentsInChildren(all, true);
  for (auto* r : all) r->SetEnabled(state);
}

void UITools::SetCanvasState(Kivra::Node* root, bool state) {
  if (!root) return;
  std::vector<Kivra::Canvas*> all;
  root->GetComponentsInChildren(all, true);
  for (auto* c : all) c->SetEnabled(state);
}

void SortingOrderObserver::Collect() {
  m_Renderers.clear();
  std::vector<Kivra::Component*> all;
  node()->GetComponentsInChildren(all, true);
  for (auto* c : all)
    if (dynamic_cast<Kivra::SortedDrawable*>(c)) m_Renderers.emplace_back(c);
  // Set even when nothing was found, so the tree is searched once; drawables added later are not
  // picked up.
  m_Collected = true;
}

void SortingOrderObserver::Awake() {
  if (allChild) Collect();
}

void SortingOrderObserver::OnSortingOrderUpdate() {
  if (!m_Renderer || !m_TargetCanvas) return;
  // allChild is public and may be switched on after Awake, so the children may still have to be
  // gathered here.
  if (allChild && !m_Collected) Collect();
  // A canvas at 40 with an offset of 3 puts the drawables at 43.
  const int order = m_TargetCanvas->sortingOrder + m_OrderOffset;
  if (auto* d = dynamic_cast<Kivra::SortedDrawable*>(m_Renderer.Get())) d->SetSortingOrder(order);
  if (allChild)
    for (auto& r : m_Renderers)
      if (auto* d = dynamic_cast<Kivra::SortedDrawable*>(r.Get())) d->SetSortingOrder(order);
}

void EffectMask::Update() {
  UIMgr* mgr = UIMgr::Existing();
  Kivra::Canvas* root = mgr && mgr->uiRoot() ? mgr->uiRoot()->rootCanvas() : nullptr;
  Kivra::RectTransform* rt = rectTransform();
  if (!root || !rt) return;
  // Screen-space canvases put world units on screen pixels, so the screen
  // point is the world position itself.
  const Kivra::Vec3 local = root->node()->InverseTransformPoint(node()->position());
  const Kivra::Rect r = rt->rect();
  // The rect is only shifted by the node's position: r.x of -50, a width of 100 and local.x of 200
  // give minX 150 and maxX 250.
  minX = r.x + local.x;
  minY = r.y + local.y;
  maxX = minX + r.width;
  maxY = minY + r.height;
}

void UIHelper::AttachUI(Kivra::Node* go, Kivra::Node* parent) {
  if (!go) return;
  Kivra::RectTransform* rt = go->rectTransform();
  if (!rt) {
    go->SetParent(parent, false);
    return;
  }
  // Read before the move and written back after it, since changing the parent can alter them.
  const Kivra::Vec2 pos = rt->anchoredPosition(), size = rt->sizeDelta();
  const Kivra::Vec3 scale = go->localScale();
  const Kivra::Quat rotation = go->rotation();
  go->SetParent(parent, false);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  go->SetLocalScale(scale);
  go->SetRotation(rotation);
}

void UIHelper::SetUINodeColor(Kivra::Node* uiObj, Kivra::Color color) {
  if (!uiObj) return;
  Walk(uiObj, [color](Kivra::Node* n) {
    // The whole colour is replaced, alpha included, so a template's own tint is lost and
    // SetUINodeNormal gives plain white.
    if (auto* img = n->GetComponent<Kivra::UIImage>()) img->color = color;
    if (auto* text = n->GetComponent<Kivra::Text>()) text->color = color;
  });
}

bool UIHelper::IsPointOverGameObjectMobile() {
  Kivra::EventSystem* events = Kivra::EventSystem::current();
  if (!events || !events->pointer().pressed) return false;
  std::vector<Kivra::RaycastResult> hits;
  Kivra::EventSystem::RaycastAll(events->pointer().position, hits);
  return !hits.empty();
}

Kivra::Node* UIFinder::FindTransform(Kivra::Node* parent, std::string_view name) {
  if (!parent) return nullptr;
  Kivra::Node* n = parent->Find(name);
  if (!n) Kivra::Log::Error("Error Not Find Obj:" + std::string(name));
  return n;
}

void RectranformEX::SetAnchor(Kivra::RectTransform* rect, AnchorType anchor) {
  using Edge = Kivra::RectTransform::Edge;
  if (!rect) return;
  const Kivra::Vec2 s = rect->size();
  switch (anchor) {
    case AnchorType::TopRight:
      rect->SetPivot(pivotCenter);
      rect->SetInsetAndSizeFromParentEdge(Edge::Right, 0, s.x);
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, 0, s.y);
      // With the pivot centred, half a size inward keeps the corner flush: 200 by 80 gives (-100,
      // -40).
      rect->SetAnchoredPosition({-0.5f * s.x, -0.5f * s.y});
      break;
    case AnchorType::TopLeft:
      rect->SetPivot(pivotCenter);
      rect->SetInsetAndSizeFromParentEdge(Edge::Left, 0, s.x);
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, 0, s.y);
      rect->SetAnchoredPosition({0.5f * s.x, -0.5f * s.y});
      break;
    case AnchorType::Stretch:
    case AnchorType::StretchTop:
      if (anchor == AnchorType::StretchTop) rect->SetPivot(pivotTop);
      rect->SetInsetAndSizeFromParentEdge(Edge::Left, 0, 0);
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, 0, 0);
      rect->SetInsetAndSizeFromParentEdge(Edge::Right, 0, 0);
      rect->SetInsetAndSizeFromParentEdge(Edge::Bottom, 0, 0);
      // Written after the insets so that these anchors stand. Stretch spans the parent from (0, 0)
      // to (1, 1); StretchTop has 1 for both y values and so stretches sideways along the top.
      rect->SetAnchorMin({0, anchor == AnchorType::StretchTop ? 1.0f : 0.0f});
      rect->SetAnchorMax({1, 1});
      break;
    default:
      Kivra::Log::Info("未知的锚点类型");
      break;
  }
}

}  // namespace ZorvFramework
