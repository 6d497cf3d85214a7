/*
 * Drives a stack of actions, each of which asks the manager for one panel and steers its
 * visibility. Requests may be answered later, so an action records being shown, hidden or closed
 * meanwhile, and OnPanelOpen applies that when the panel arrives.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/PanelChain.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(LuaPanel)

void PanelChain::OpenAsUIID(int32_t uiID, AbstractPanel* masterPanel, UIArgs args) {
  auto action = Kivra::Make<OpenAction>(uiID, masterPanel);
  action->SetParam(std::move(args));
  for (auto& a : m_Stack) a->Hide();
  m_Stack.push_back(action);
  action->Show();
}

void PanelChain::CloseTopPanel() {
  if (m_Stack.empty()) return;
  // The local owner keeps the action alive through Close after it has left the stack.
  Kivra::Own<OpenAction> top = std::move(m_Stack.back());
  m_Stack.pop_back();
  top->Close();
  if (!m_Stack.empty()) m_Stack.back()->Show();
}

void PanelChain::CloseRootPanel() {
  if (!m_RootPanel) return;
  if (UIMgr* mgr = UIMgr::S()) mgr->ClosePanel(m_RootPanel.Get());
}

void PanelChain::OpenAction::Show() {
  m_VisibleFlag = true;
  m_Closed = false;
  if (!m_Panel && !m_Requested) {
    UIMgr* mgr = UIMgr::S();
    if (!mgr) return;
    // Set before the request because the manager can answer inside the call, and OnPanelOpen
    // clears it. While it is set, another Show sends no second request.
    m_Requested = true;
    PanelCallback listener(this, &OpenAction::OnPanelOpen);
    if (m_MasterPanel)
      mgr->OpenDependPanel(m_MasterPanel->panelID(), m_UIID, std::move(listener), m_Args);
    else
      mgr->OpenPanel(m_UIID, std::move(listener), m_Args);
  }
  if (m_Panel) m_Panel->SetCustomVisibleFlag(true);
}

void PanelChain::OpenAction::Hide() {
  m_VisibleFlag = false;
  if (m_Panel) m_Panel->SetCustomVisibleFlag(false);
}

void PanelChain::OpenAction::Close() {
  if (!m_Panel) {
    // Still loading: it is closed when it arrives.
    m_Closed = true;
    return;
  }
  UIMgr* mgr = UIMgr::S();
  if (!mgr) return;
  if (m_MasterPanel)
    mgr->CloseDependPanel(m_MasterPanel->panelID(), m_UIID);
  else
    mgr->ClosePanel(m_Panel.Get());
}

void PanelChain::OpenAction::OnPanelOpen(AbstractPanel* panel) {
  m_Panel = panel;
  m_Requested = false;
  if (!panel) return;
  // What happened to the action while the panel loaded holds on arrival.
  if (m_Closed) {
    // m_Panel is set by now, so this Close reaches the manager instead of only marking the action
    // again.
    Close();
    return;
  }
  panel->SetCustomVisibleFlag(m_VisibleFlag);
}

}  // namespace ZorvFramework
