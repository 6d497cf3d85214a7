// The frame step: order the open records, place and number their canvases,
// apply visibility from the top down, then run each record's open step.
#include <algorithm>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

void UIMgr::SortActivePanelInfo() {
  std::stable_sort(
      m_ActivePanelInfoList.begin(), m_ActivePanelInfoList.end(),
      [](const Kivra::Own<PanelInfo>& a, const Kivra::Own<PanelInfo>& b) { return PanelCompare(*a, *b) < 0; });
  // A page hook run by the renumbering may open or close panels: walk a copy.
  const std::vector<Kivra::Own<PanelInfo>> records = m_ActivePanelInfoList;
  int32_t sibling = 0, order = 0;
  for (const auto& r : records) {
    if (!r->isReady()) continue;
    r->SetSiblingIndexAndSortingOrder(sibling, order);
    order = r->maxSortingOrder();
    ++sibling;
  }
}

void UIMgr::VisibilityPass() {
  const std::vector<Kivra::Own<PanelInfo>> records = m_ActivePanelInfoList;
  PanelHideMask mask = m_TopPanelHideMask;
  for (size_t i = records.size(); i-- > 0;) {
    PanelInfo* r = records[i].Get();
    if (r->sortIndex() < 0) {
      r->SetActive(false, false);
      continue;
    }
    const bool visible = !HasMask(mask, PanelHideMask::Hide);
    r->SetActive(visible, visible && !HasMask(mask, PanelHideMask::UnInteractive));
    mask = mask | r->hideMask();
  }
}

void UIMgr::ReSortPanel() {
  // Open hooks may open and close panels: then the whole pass starts again,
  // so their effect shows within this re-sort.
  for (int pass = 0; pass < 100; ++pass) {
    m_PanelSortingOrderDirty = false;
    m_IsPanelInfoListChange = false;
    SortActivePanelInfo();
    VisibilityPass();
    bool restart = false;
    for (size_t i = 0; i < m_ActivePanelInfoList.size(); ++i) {
      Kivra::Own<PanelInfo> r = m_ActivePanelInfoList[i];
      r->OpenPanel();
      if (m_PanelSortingOrderDirty || m_IsPanelInfoListChange) {
        restart = true;
        break;
      }
    }
    if (!restart) {
      EnumEventSystem::S().Send(EngineEventID::OnPanelUpdate);
      return;
    }
  }
  Kivra::Log::Error("UI re-sort does not settle: hooks keep changing the panels");
}

}  // namespace ZorvFramework
