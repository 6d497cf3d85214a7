/*
 * Compares the UI root's current rectangle with the canvas scaler's reference resolution and
 * applies the quotients to a bare scale or to a whole rectangle. Both scaling calls go through
 * Factors, which also finds the scaler and root on demand.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Widgets/ResolutionHelper.h"

#include <algorithm>

#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIRoot.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(ResolutionHelper)

void ResolutionHelper::OnSingletonInit() {
  UIMgr* mgr = UIMgr::S();
  UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
  if (!root || !root->rootCanvas()) return;
  m_CanvasScaler = root->canvasScaler();
  m_CanvasRoot = root->rootCanvas()->rectTransform();
}

Kivra::Vec2 ResolutionHelper::Factors(ResolutionMode mode) {
  // The lookup is repeated while either reference is missing; until both exist, factors of 1
  // change nothing.
  if (!m_CanvasScaler || !m_CanvasRoot) OnSingletonInit();
  if (!m_CanvasScaler || !m_CanvasRoot) return {1, 1};
  const Kivra::Rect r = m_CanvasRoot->rect();
  const Kivra::Vec2 ref = m_CanvasScaler->referenceResolution;
  // A 2400 x 1080 root against a 1920 x 1080 reference gives (1.25, 1), which KeepRatio lowers to
  // (1, 1).
  Kivra::Vec2 f{r.width / ref.x, r.height / ref.y};
  if (mode == ResolutionMode::KeepRatio) f.x = f.y = std::min(f.x, f.y);
  return f;
}

Kivra::Vec3 ResolutionHelper::TranslateScale(Kivra::Vec3 standardScale, ResolutionMode mode) {
  const Kivra::Vec2 f = Factors(mode);
  return {standardScale.x * f.x, standardScale.y * f.y, 0};
}

// Works from the target's current scale and position, so a second call multiplies them again.
void ResolutionHelper::AdapterResolution(Kivra::RectTransform* target, ResolutionMode mode) {
  if (!target) return;
  const Kivra::Vec2 f = Factors(mode);
  Kivra::Node* n = target->node();
  const Kivra::Vec3 s = n->localScale();
  n->SetLocalScale({s.x * f.x, s.y * f.y, s.z});
  target->SetAnchoredPosition(target->anchoredPosition() * f);
}

}  // namespace ZorvFramework
