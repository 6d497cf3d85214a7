// Dialogs shown one at a time from a queue, and the back key offered from
// the top panel down.
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyCodeTracker.h"

namespace ZorvFramework {

AbstractPanel* UIMgr::OpenDialogAsUIID(int32_t uiID, DialogShowType showType, bool showAnim, PanelCallback openAction,
                                       UIArgs args) {
  if (showType == DialogShowType::ShowNew) {
    // Outside the queue: its close does not advance it.
    return OpenPanelAsUIID(uiID, PanelType::Top,
                           PanelCallback([action = std::move(openAction)](AbstractPanel* p) mutable {
                             if (action) action(p);
                           }),
                           std::move(args));
  }
  if (showType != DialogShowType::Normal) return nullptr;
  // The dialog showing now is not compared: asking for it again queues it again.
  for (auto& c : m_OpenDialogCommands)
    if (c->uiId == uiID) return nullptr;
  auto command = std::make_shared<OpenDialogCommand>();
  command->uiId = uiID;
  command->showAnim = showAnim;
  command->openAction = std::move(openAction);
  command->args = std::move(args);
  m_OpenDialogCommands.push_back(std::move(command));
  return TryDoCommand();
}

AbstractPanel* UIMgr::TryDoCommand() {
  while (!m_DoingCommand && !m_OpenDialogCommands.empty()) {
    std::shared_ptr<OpenDialogCommand> command = m_OpenDialogCommands.front();
    m_OpenDialogCommands.pop_front();
    m_DoingCommand = command;
    std::weak_ptr<OpenDialogCommand> weak = command;
    PanelCallback listener = PanelCallback::Bind(this, [weak](AbstractPanel* panel) {
      std::shared_ptr<OpenDialogCommand> c = weak.lock();
      UIMgr* mgr = UIMgr::Existing();
      if (!c || !mgr) return;
      c->opened = true;
      if (c->openAction) c->openAction(panel);
      if (!panel || !mgr->IsPanelOpen(panel)) {
        mgr->FinishCommand(c.get());  // closed by its own open action
        return;
      }
      panel->RegisterCloseAction(UIAction([weak] {
        if (auto done = weak.lock())
          if (UIMgr* m = UIMgr::Existing()) m->FinishCommand(done.get());
      }));
    });
    Kivra::Own<PanelInfo> info = OpenPanelInfo(command->uiId, PanelType::Top, std::move(listener), command->args);
    if (!info) {
      // Unregistered (the open logged it): it could never show, so the next one does.
      if (m_DoingCommand == command) m_DoingCommand.reset();
      continue;
    }
    if (m_DoingCommand == command) command->panelID = info->panelID();
    return info->abstractPanel();
  }
  return nullptr;
}

void UIMgr::FinishCommand(const OpenDialogCommand* command) {
  if (m_DoingCommand.get() != command) return;  // cleared meanwhile
  OnDialogPanelClose();
}

void UIMgr::FinishDialogOf(int32_t panelID, bool unopenedOnly) {
  if (!m_DoingCommand || m_DoingCommand->panelID != panelID) return;
  if (unopenedOnly && m_DoingCommand->opened) return;  // its close action does it
  OnDialogPanelClose();
}

void UIMgr::OnDialogPanelClose() {
  m_DoingCommand.reset();
  TryDoCommand();
}

void UIMgr::ClearAllDialogPanel() {
  m_OpenDialogCommands.clear();
  m_DoingCommand.reset();
}

void UIMgr::OnPanelLoadFailed(PanelInfo* info) {
  if (!info) return;
  if (!m_DoingCommand || m_DoingCommand->panelID != info->panelID()) {
    // A plain panel: whoever waits for it hears null, then its record goes.
    Kivra::Own<PanelInfo> keep(info);
    info->CallOpenCallbck();
    if (FindActivePanelInfo(info->panelID()) == info) {
      ClosePanelInfo(info);
      m_PanelSortingOrderDirty = true;
    }
    return;
  }
  const UIData* data = UIDataTable::GetById(info->uiID());
  Kivra::Log::Error("Dialog dropped, its UI could not be loaded: " +
                    (data ? data->name() : std::to_string(info->uiID())));
  m_DoingCommand.reset();
  if (FindActivePanelInfo(info->panelID()) == info) {
    ClosePanelInfo(info);
    m_PanelSortingOrderDirty = true;
  }
  TryDoCommand();
}

void UIMgr::OnBackKeyDownEvent(int key, const EventParams& args) {
  if (args.empty()) return;
  KeyCodeEventInfo* const* press = std::any_cast<KeyCodeEventInfo*>(&args[0]);
  if (!press || !*press) return;
  const std::vector<Kivra::Own<PanelInfo>> records = m_ActivePanelInfoList;
  for (size_t i = records.size(); i-- > 0;) {
    AbstractPanel* panel = records[i]->abstractPanel();
    if (!panel) continue;  // still loading
    const int32_t result = int32_t(panel->OnBackKeyDown());
    if (result & int32_t(BackKeyCodeResult::PROCESS)) (*press)->Process();
    if (result & int32_t(BackKeyCodeResult::BLOCK)) break;
  }
}

}  // namespace ZorvFramework
