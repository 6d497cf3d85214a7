/*
 * Finds the left and right edge points of a UI rectangle and fits an orthographic camera to the
 * screen. Awake takes the camera on the same node if none was set, then Adjust derives size and
 * aspect from the screen size, or from 1080 by 1920 without a UI system.
 */
#include "ZorvFramework/Scripts/Tools/Helpers/UGUIHelper.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/UISystem.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(CameraSizeAdjuster)

Kivra::Vec2 UGUIHelper::GetLeftEdge(const Kivra::RectTransform* rect) {
  const Kivra::Vec3 p = rect->node()->position();
  return {p.x - 0.5f * rect->sizeDelta().x, p.y};
}

Kivra::Vec2 UGUIHelper::GetRightEdge(const Kivra::RectTransform* rect) {
  const Kivra::Vec3 p = rect->node()->position();
  return {p.x + 0.5f * rect->sizeDelta().x, p.y};
}

void CameraSizeAdjuster::Awake() {
  if (!m_Camera) m_Camera = GetComponent<Kivra::Camera>();
  Adjust();
}

void CameraSizeAdjuster::Adjust() {
  const auto* ui = Kivra::UISystem::TryGet();
  Adjust(ui ? ui->screenSize() : Kivra::Vec2(1080, 1920));
}

void CameraSizeAdjuster::Adjust(Kivra::Vec2 screen) {
  // A zero height would divide by zero in the aspect.
  if (!m_Camera || screen.y <= 0) return;
  const float ppu = m_ReferencePixelsPerUnit;
  const float refW = m_ReferenceResolution.x / ppu, refH = m_ReferenceResolution.y / ppu;
  const float aspect = screen.x / screen.y;
  float size = 0;
  if (m_MatchMode == MatchMode::Height) {
    size = refH * 0.5f;
    // With the default reference, the size starts at 9.6. A 1080 by 2400 screen has aspect 0.45
    // and shows 8.64 units of the needed 10.8, so the size grows to 12.
    if (m_NeedFit && 2 * size * aspect < refW) size = refW / (2 * aspect);
  } else {
    size = screen.x / (aspect * 2 * ppu);
    if (m_NeedFit && 2 * size < refH) size = refH * 0.5f;
  }
  m_Camera->orthographicSize = size;
  m_Camera->aspect = aspect;
}

}  // namespace ZorvFramework
