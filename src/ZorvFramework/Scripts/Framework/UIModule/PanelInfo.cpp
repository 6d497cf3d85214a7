/*
 * Keeps one panel's record from the open request to its close: the masters that asked for it, its
 * sort index, load state, live object and pages. AddMaster and RemoveMaster edit the master list,
 * and SelectNextMaster picks the one that counts. Loading creates the panel inactive, SetActive
 * shows or parks it, and OpenPanel runs its open hooks once per selection. A record can be reset
 * and take another ID, so load callbacks compare m_PanelID first. Hooks may close the panel, so
 * code that continues after one checks again.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/PanelInfo.h"

#include <fmt/format.h>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"
#include "ZorvFramework/Scripts/Tools/LayerDefine.h"

namespace ZorvFramework {

namespace {
void RecycleParam(const Kivra::Own<PanelInfo::OpenParam>& p) { ObjectPool<PanelInfo::OpenParam>::S().Recycle(p.Get()); }
}  // namespace

// A page that already exists is passed on at once; otherwise the listener waits for SetPage.
void PanelInfo::PageWrap::AddListener(PageCallback listener) {
  if (!listener) return;
  if (AbstractPage* p = m_Page.Get()) {
    listener(p);
    return;
  }
  m_Listeners.push_back(std::move(listener));
}

void PanelInfo::PageWrap::SetPage(AbstractPage* page) {
  m_Page = page;
  if (!page || m_Listeners.empty()) return;
  // Moved to a local first, so a listener that adds another, or causes this wrap to be removed,
  // can't disturb the loop.
  auto waiting = std::move(m_Listeners);
  m_Listeners.clear();
  for (auto& l : waiting) l(page);
}

PanelInfo::PanelInfo() = default;

// A repeated request replaces the master's earlier entry and goes to the end. The list thus holds
// one entry per master, newest last, which SelectNextMaster relies on for ties.
void PanelInfo::AddMaster(int32_t master, int32_t sortIndexOffset, UIArgs args) {
  if (master <= 0) return;
  for (size_t i = m_OpenInfoList.size(); i-- > 0;)
    if (m_OpenInfoList[i]->MasterID == master) {
      RecycleParam(m_OpenInfoList[i]);
      m_OpenInfoList.erase(m_OpenInfoList.begin() + long(i));
      break;
    }
  Kivra::Own<OpenParam> param = ObjectPool<OpenParam>::S().Allocate();
  param->Set(master, sortIndexOffset, std::move(args));
  m_OpenInfoList.push_back(std::move(param));
  SelectNextMaster();
}

// The ID may be a master's or this panel's own. With panel 7 shown by master 3, RemoveMaster(3)
// drops that entry, while RemoveMaster(7) drops it and also 7's own entry, if there is one.
void PanelInfo::RemoveMaster(int32_t panelID) {
  if (panelID <= 0) return;
  auto removeParam = [this](int32_t master) {
    for (size_t i = m_OpenInfoList.size(); i-- > 0;)
      if (m_OpenInfoList[i]->MasterID == master) {
        RecycleParam(m_OpenInfoList[i]);
        m_OpenInfoList.erase(m_OpenInfoList.begin() + long(i));
        return;
      }
  };
  // Closing a panel also takes it from the master that shows it now.
  if (panelID == m_PanelID && m_NextMaster > 0 && m_NextMaster != m_PanelID) removeParam(m_NextMaster);
  const bool wasNext = panelID == m_NextMaster;
  removeParam(panelID);
  // Losing a master that wasn't chosen changes neither the choice nor the sort index, so the open
  // hooks don't run again.
  if (wasNext || panelID == m_PanelID) SelectNextMaster();
}

// Chooses the active master with the highest sort index and drops entries whose master is no
// longer active. Resetting m_CurrentMaster makes the next OpenPanel run the hooks even if the same
// master wins again. If none is left, m_NextMaster stays -1, which the load callbacks read as
// closed.
void PanelInfo::SelectNextMaster() {
  m_NextMaster = -1;
  m_CurrentMaster = -1;
  // Starting at -1 with a strict comparison means that a master needs an index of 0 or more to be
  // chosen.
  int32_t best = -1;
  int32_t offset = 0;
  UIMgr* mgr = UIMgr::Existing();
  // From the end with a strict comparison: of equal masters the newest wins.
  for (size_t i = m_OpenInfoList.size(); i-- > 0;) {
    const int32_t master = m_OpenInfoList[i]->MasterID;
    PanelInfo* record = mgr ? mgr->FindActivePanelInfo(master) : nullptr;
    if (!record) {
      RecycleParam(m_OpenInfoList[i]);
      m_OpenInfoList.erase(m_OpenInfoList.begin() + long(i));
      continue;
    }
    if (const int32_t index = record->sortIndex(); index > best) {
      best = index;
      m_NextMaster = master;
      offset = m_OpenInfoList[i]->SortIndexOffset;
    }
  }
  // A dependent panel sits relative to its master: a master at 12 with an offset of -1 gives 11. A
  // panel that is its own master takes no offset.
  if (m_NextMaster > 0 && m_NextMaster != m_PanelID) best += offset;
  m_SortIndex = best;
}

PanelInfo::OpenParam* PanelInfo::GetOpenInfo(int32_t master) const {
  for (size_t i = m_OpenInfoList.size(); i-- > 0;)
    if (m_OpenInfoList[i]->MasterID == master) return m_OpenInfoList[i].Get();
  return nullptr;
}

int32_t PanelInfo::sortIndex() const {
  // Once the live panel has an index above 0 it overrides the one worked out from the masters.
  if (AbstractPanel* p = m_Panel.Get(); p && p->sortIndex() > 0) return p->sortIndex();
  return m_SortIndex;
}

bool PanelInfo::isReady() const { return m_Panel.IsAlive(); }
AbstractPanel* PanelInfo::abstractPanel() const { return m_Panel.Get(); }

void PanelInfo::SetAbstractPanel(AbstractPanel* panel) {
  m_Panel = panel;
  if (!panel) return;
  panel->SetPanelID(m_PanelID);
  panel->SetUIID(m_UIID);
  // Remembered because hiding moves the node to a parking position; SetActive puts it back here.
  m_DefaultPos = panel->node()->localPosition();
}

int32_t PanelInfo::sortOrder() const {
  AbstractPanel* p = m_Panel.Get();
  return p ? p->sortOrder() : 0;
}

int32_t PanelInfo::maxSortingOrder() const {
  AbstractPanel* p = m_Panel.Get();
  return p ? p->maxSortingOrder() : -1;
}

PanelHideMask PanelInfo::hideMask() const {
  AbstractPanel* p = m_Panel.Get();
  // A panel switched off by its custom flag reports no mask, so it asks for nothing else to be
  // hidden.
  return p && m_CustomVisibleFlag ? p->hideMask() : PanelHideMask::None;
}

void PanelInfo::SetCustomVisibleFlag(bool v) {
  // Kept here as well, so that a value set before the panel has loaded reaches it in
  // OnPanelResLoadSuccess.
  m_CustomVisibleFlag = v;
  if (AbstractPanel* p = m_Panel.Get()) p->SetCustomVisibleFlag(v);
}

// Calls the listener at once if the panel exists, or else queues it for CallOpenCallbck and
// returns null. After an immediate call the panel is read again, since the listener may have
// closed it.
AbstractPanel* PanelInfo::AddOpenCallback(PanelCallback listener) {
  if (!listener) return m_Panel.Get();
  if (AbstractPanel* p = m_Panel.Get()) {
    listener(p);
    return m_Panel.Get();
  }
  m_OpenListeners.push_back(std::move(listener));
  return nullptr;
}

void PanelInfo::CallOpenCallbck() {
  // Every waiting listener runs, even after one of them closed the panel:
  // some wait to learn just that.
  auto waiting = std::move(m_OpenListeners);
  m_OpenListeners.clear();
  // A local reference, so a listener that resets this record doesn't change what the others get;
  // they receive null only once the object itself is gone.
  Kivra::Ref<AbstractPanel> panel = m_Panel;
  for (auto& l : waiting) l(panel.Get());
}

ResLoader& PanelInfo::Loader() {
  if (!m_ResLoader) m_ResLoader = ResLoader::Allocate("PanelInfo");
  return *m_ResLoader;
}

void PanelInfo::LoadPanelResAsync() {
  // Leaving UnInit at once makes a repeated call do nothing while the load runs or after the panel
  // is there.
  if (m_PanelState != ePanelState::UnInit) return;
  m_PanelState = ePanelState::Loading;
  const UIData* data = UIDataTable::GetById(m_UIID);
  if (!data) return;
  // No registration names a panel class, so no class adds resources of its own.
  Kivra::Ref<PanelInfo> self(this);
  // The ID is captured by value because the record may serve another panel by the time the load
  // ends; the callback then finds a different m_PanelID and gives up.
  const int32_t panelID = m_PanelID;
  const bool queued = Loader().Add2Load(data->name(), ResListener::Bind(this, [self, panelID](bool ok, IRes* res) {
                                          PanelInfo* info = self.Get();
                                          if (!info || info->m_PanelID != panelID) return;
                                          if (ok && res && res->asset())
                                            info->OnPanelResLoadSuccess(res->asset());
                                          else
                                            info->ReportLoadFailed();
                                        }));
  if (!queued) {  // a name nothing can load (the loader said why)
    ReportLoadFailed();
    return;
  }
  Loader().LoadAsync();
}

void PanelInfo::ReportLoadFailed() {
  // A frame later: a load may fail inside the open call that started it,
  // which still uses this record.
  UIMgr* mgr = UIMgr::Existing();
  if (!mgr) return;
  CustomExtensions::CallWithDelay(mgr, 0, [self = Kivra::Ref<PanelInfo>(this), panelID = m_PanelID] {
    PanelInfo* info = self.Get();
    UIMgr* m = UIMgr::Existing();
    if (info && m && info->m_PanelID == panelID) m->OnPanelLoadFailed(info);
  });
}

void PanelInfo::OnPanelResLoadSuccess(const Kivra::Own<Kivra::Object>& asset) {
  // With no master left the panel was closed while it loaded. Going back to UnInit lets a later
  // open start the load again.
  if (m_NextMaster < 0) {
    Log::log("PanelInfo Already Close，But Still Call OnPanelResLoadSuccess", Log::LogFlag::Normal);
    m_PanelState = ePanelState::UnInit;
    return;
  }
  UIMgr* mgr = UIMgr::Existing();
  const UIData* data = UIDataTable::GetById(m_UIID);
  auto tmpl = Kivra::AssetCast<Kivra::Template>(asset);
  UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
  if (!tmpl || !root) {
    Kivra::Log::Error(
        fmt::format("Failed to load UI template: UIID {}, name \"{}\"", m_UIID, data ? data->name() : ""));
    ReportLoadFailed();
    return;
  }
  m_PanelState = ePanelState::Ready;
  Kivra::Own<Kivra::Node> obj = tmpl->Instantiate(root->hideRoot());
  if (!obj) {
    Kivra::Log::Error(fmt::format("Failed to instantiate UI: UIID {}", m_UIID));
    ReportLoadFailed();
    return;
  }
  // Made inactive before AttachUI moves it from the hidden root to the panel root, so it stays
  // asleep until SetActive first shows it.
  obj->SetActive(false);
  UIHelper::AttachUI(obj.Get(), root->panelRoot());
  AbstractPanel* panel = obj->GetComponent<AbstractPanel>();
  if (!panel) {
    obj->SetActive(true);
    Kivra::Log::Error(fmt::format("Not Find AbstractPanel In UI: {}", m_UIID));
    ReportLoadFailed();
    return;
  }
  if (!panel->GetComponent<Kivra::Canvas>()) obj->AddComponent<Kivra::Canvas>();
  panel->SetCustomVisibleFlag(m_CustomVisibleFlag);
  // A mismatch is only logged; the panel component found on the node is used all the same.
  if (data && data->panelClassType() && &panel->Type() != data->panelClassType())
    Kivra::Log::Error("UI class does not match its registration: " + data->name());
  SetAbstractPanel(panel);
  // Nothing is shown or opened at this point: that is left to SetActive and OpenPanel.
  mgr->SetPanelSortingOrderDirty();
}

// Runs the waiting listeners and then OnPanelOpen for a newly selected master. Equal master IDs
// mean that this was already done or that there is no master.
void PanelInfo::OpenPanel() {
  if (m_NextMaster == m_CurrentMaster) return;
  if (m_NextMaster < 0) {
    m_CurrentMaster = m_NextMaster;
    return;
  }
  AbstractPanel* panel = m_Panel.Get();
  if (!panel || !panel->node()->activeInHierarchy()) return;  // tried again at the next re-sort
  // Recorded before the hooks run, so a nested OpenPanel returns at the top unless a new selection
  // has been made meanwhile.
  m_CurrentMaster = m_NextMaster;
  OpenParam* param = GetOpenInfo(m_CurrentMaster);
  if (!param) {
    m_NextMaster = m_CurrentMaster = -1;
    return;
  }
  const UIArgs args = param->Args;  // a hook may recycle the parameter
  // Holds the record until this method ends, because a hook may close the panel and release it.
  Kivra::Own<PanelInfo> keep(this);
  Kivra::Ref<AbstractPanel> ref(panel);
  const int32_t id = m_PanelID;
  // True only while this record is still the active one for its ID and holds the same live panel.
  // It is asked after each hook, as either may have changed.
  auto stillOpen = [this, id, &ref] {
    UIMgr* mgr = UIMgr::Existing();
    return ref && mgr && mgr->FindActivePanelInfo(id) == this && m_Panel == ref;
  };
  CallOpenCallbck();
  if (!stillOpen()) return;
  ref->OnPanelOpen(false, args);
  if (!stillOpen()) return;
  Log::Log_FrameWork("打开界面: " + ref->name());
}

// Turns the two flags into one state and acts only if it differs from the last or is marked dirty.
// The custom flag can veto: visible = true with the flag off still gives UnVisible.
void PanelInfo::SetActive(bool visible, bool interactive) {
  AbstractPanel* panel = m_Panel.Get();
  if (!panel) return;
  const bool shows = visible && m_CustomVisibleFlag;
  const ePanelState state =
      shows ? (interactive ? ePanelState::Interactive : ePanelState::OnlyVisible) : ePanelState::UnVisible;
  if (state == m_PanelState && !m_IsStateDirty) return;
  m_PanelState = state;
  m_IsStateDirty = false;
  Kivra::Ref<AbstractPanel> ref(panel);
  Kivra::Node* n = panel->node();
  UIMgr* mgr = UIMgr::Existing();
  UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
  if (shows) {
    if (!n->activeSelf()) n->SetActive(true);  // the first time wakes the panel
    if (!ref || m_Panel != ref) return;        // its wake closed it
    UITools::SetGameObjectLayer(n, LayerDefine::LAYER_UI);
    UITools::SetGraphicRaycasterState(n, interactive);
    // A y equal to the parking height marks a node parked by the hide path below. Its slot must be
    // released before the next line overwrites the position that identifies it.
    if (root && n->localPosition().y == root->parkingHeight()) root->ReleaseFreePos(n->localPosition());
    n->SetLocalPosition(m_DefaultPos);
    ref->OnBecomeVisible();
    return;
  }
  if (!n->activeSelf()) return;  // never shown: stays asleep and unopened
  // Hiding changes the layer and parks the node but leaves it active, so showing it again doesn't
  // wake it a second time.
  UITools::SetGameObjectLayer(n, LayerDefine::LAYER_HIDE_UI);
  if (root) n->SetLocalPosition(root->RequireNextFreePos());
  ref->OnBecomeHide();
}

void PanelInfo::SetSortingOrderDirty() {
  if (AbstractPanel* p = m_Panel.Get()) p->SetSortingOrderDirty();
}

void PanelInfo::SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder) {
  if (AbstractPanel* p = m_Panel.Get()) p->SetSiblingIndexAndSortingOrder(siblingIndex, sortingOrder);
}

// The close hook runs before the panel is hidden or destroyed. Without `destroy` the object is
// only parked and m_Panel is kept, so it can be shown again without a load. The master list isn't
// touched here; that is RemoveMaster's part.
void PanelInfo::ClosePanel(bool destroy) {
  Kivra::Ref<AbstractPanel> panel = m_Panel;
  if (panel) {
    Kivra::Own<PanelInfo> keep(this);
    panel->OnPanelClose(destroy);
  }
  if (destroy) {
    if (panel) {
      // Gone from the screen now; the object itself goes at the end of the frame.
      panel->node()->SetActive(false);
      panel->node()->Destroy();
    }
    m_Panel.Reset();
  } else {
    SetActive(false, false);
  }
}

PanelInfo::PageWrap* PanelInfo::FindPageWrap(int32_t uiID) {
  for (auto& w : m_PageWrapList)
    if (w.m_UIID == uiID) return &w;
  return nullptr;
}

AbstractPage* PanelInfo::GetPage(int32_t uiID) {
  PageWrap* w = FindPageWrap(uiID);
  return w ? w->page() : nullptr;
}

// Loads a page's template and attaches an instance under `parent`. A singleton page has one wrap
// per UI ID: the first request loads it, and later ones only add their listener. Other requests
// each make a page of their own. The loader is run with LoadSync, so the listener may be called
// before this returns.
void PanelInfo::LoadPageResAsync(int32_t uiID, Kivra::Node* parent, bool singleton, PageCallback listener) {
  const UIData* data = UIDataTable::GetById(uiID);
  if (!data) {
    Kivra::Log::Error("Failed to load UI, Not Find UIData For:" + std::to_string(uiID));
    return;
  }
  if (singleton) {
    if (PageWrap* w = FindPageWrap(uiID)) {
      w->AddListener(std::move(listener));
      return;
    }
    // The wrap goes in before the load starts, because OnPageResLoadSuccess looks it up to deliver
    // the page.
    m_PageWrapList.emplace_back(uiID);
    m_PageWrapList.back().AddListener(std::move(listener));
    listener = PageCallback();
  }
  Kivra::Ref<PanelInfo> self(this);
  const int32_t panelID = m_PanelID;
  Loader().Add2Load(data->name(),
                    ResListener::Bind(this, [self, panelID, uiID, parent = Kivra::Ref<Kivra::Node>(parent), singleton,
                                             listener](bool ok, IRes* res) mutable {
                      // The parent is held as a Ref too, so one destroyed in the meantime reads as
                      // null and is turned down in OnPageResLoadSuccess.
                      PanelInfo* info = self.Get();
                      if (!info || info->m_PanelID != panelID || !ok || !res) return;
                      info->OnPageResLoadSuccess(uiID, parent, singleton, std::move(listener), res->asset());
                    }));
  Loader().LoadSync();
}

void PanelInfo::OnPageResLoadSuccess(int32_t uiID, Kivra::Ref<Kivra::Node> parent, bool singleton,
                                     PageCallback listener, const Kivra::Own<Kivra::Object>& asset) {
  if (m_NextMaster < 0) {
    Log::log("PanelInfo Already Close，But Still Call OnPageResLoadSuccess", Log::LogFlag::Normal);
    return;
  }
  auto tmpl = Kivra::AssetCast<Kivra::Template>(asset);
  UIMgr* mgr = UIMgr::Existing();
  if (!tmpl || !mgr || !mgr->uiRoot() || !parent) {
    Kivra::Log::Error("Failed to Attach Page!");
    return;
  }
  Kivra::Own<Kivra::Node> obj = tmpl->Instantiate(mgr->uiRoot()->hideRoot());
  if (!obj) {
    Kivra::Log::Error("Failed to Attach Page!");
    return;
  }
  obj->SetActive(false);
  UIHelper::AttachUI(obj.Get(), parent.Get());
  const int32_t panelID = m_PanelID;
  Kivra::Own<PanelInfo> keep(this);
  AbstractPage* page = mgr->ProcessAttachPage(panelID, uiID, obj.Get());
  if (singleton) {
    // Looked up only now, since attaching the page may have reset the record and emptied the list.
    // Singleton listeners are called from SetPage, others directly below.
    if (PageWrap* w = FindPageWrap(uiID)) w->SetPage(page);
  } else if (listener) {
    listener(page);
  }
}

// Blanks the record for its next use. Setting m_PanelID to -1 is also what stops late load
// callbacks and delayed failure reports, as they compare it with the ID they captured.
void PanelInfo::OnCacheReset() {
  m_Panel.Reset();
  m_PanelState = ePanelState::UnInit;
  m_NextMaster = m_CurrentMaster = -1;
  m_PanelID = m_UIID = m_SortIndex = -1;
  m_OpenListeners.clear();
  m_CustomVisibleFlag = true;
  m_IsStateDirty = false;
  m_DefaultPos = Kivra::Vec3(0);
  if (m_ResLoader) {
    m_ResLoader->Recycle2Cache();
    m_ResLoader.Reset();
  }
  m_PageWrapList.clear();
  m_OpenInfoList.clear();
}

}  // namespace ZorvFramework
