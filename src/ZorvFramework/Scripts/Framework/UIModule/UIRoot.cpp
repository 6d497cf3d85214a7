#include "ZorvFramework/Scripts/Framework/UIModule/UIRoot.h"

#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/UISystem.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(UIRoot)

int32_t UIRoot::RequireNextPanelSortingOrder(PanelType panelType) {
  switch (panelType) {
    case PanelType::Bottom:
      return 0;
    case PanelType::Auto:
      return m_AutoPanelOrder += 10;
    case PanelType::Top:
      return m_TopPanelOrder += 10;
  }
  return m_AutoPanelOrder;
}

void UIRoot::ReleasePanelSortingOrder(int32_t sortingIndex) {
  // Only the newest index of a range comes back, so reopening always lands
  // above the panels opened before.
  if (sortingIndex == m_AutoPanelOrder)
    m_AutoPanelOrder = sortingIndex - 10;
  else if (sortingIndex == m_TopPanelOrder)
    m_TopPanelOrder = sortingIndex - 10;
}

Kivra::Vec3 UIRoot::RequireNextFreePos() {
  m_NextFreePos.y += 1000;
  return m_NextFreePos;
}

void UIRoot::ReleaseFreePos(Kivra::Vec3 position) {
  if (position.y == m_NextFreePos.y) m_NextFreePos.y -= 1000;
}

void UIRoot::Awake() {
  if (!node()->parent()) node()->DontDestroyOnLoad();
  if (Kivra::EventSystem::current()) return;
  if (m_UIEventSystem) m_UIEventSystem->SetActive(true);
  if (m_AutoDragThreshold)
    if (Kivra::EventSystem* events = Kivra::EventSystem::current())
      events->pixelDragThreshold = int(std::ceil(Kivra::UISystem::Get().dpi() / m_DragValue));
}

}  // namespace ZorvFramework
