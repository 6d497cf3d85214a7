/*
 * Keeps the records of active panels in a list and an id map, and runs opening, closing, caching
 * and lookup through them. An open call takes a record from LoadPanelInfo, gives it a master, and
 * either starts loading its resources or marks the order dirty; Update and LateUpdate then run
 * ReSortPanel to apply what changed. A close takes masters away, and once none is left the record
 * leaves both containers and is either destroyed and recycled or kept in the cache. Dependents
 * left without a master are then closed as well. OnSingletonInit has to supply the UI root before
 * panels can get a sort index from it.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(UIMgr)

namespace {
Kivra::Ref<UIMgr> g_live;
// The engine generation g_live woke in. Existing compares it before reading g_live, so a manager
// left from an earlier engine run is answered as null.
uint64_t g_liveGeneration = ~0ull;
}  // namespace

std::string detail::ClassFullName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into out and then freed. On
  // failure the pointer is null, the mangled name is returned instead, and freeing null does
  // nothing.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

UIMgr* UIMgr::Existing() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  if (!e || e->generation() != g_liveGeneration) return nullptr;
  return g_live.Get();
}

UIMgr::UIMgr() : m_UIEventSystem(ObjectPool<EnumEventSystem>::S().Allocate()) {}

void UIMgr::Awake() {
  g_live = this;
  if (Kivra::Engine* e = Kivra::Engine::TryGet()) g_liveGeneration = e->generation();
}

void UIMgr::OnSingletonInit() {
  if (m_UIRoot) return;
  // Called by hand so that Existing already answers during the set-up below; running it twice just
  // repeats the same assignments.
  Awake();
  if (UIRoot* found = Kivra::Scene::Current().FindObjectOfType<UIRoot>())
    m_UIRoot = found;
  else
    LoadUIRoot();
  if (!m_UIRoot) Kivra::Log::Error("Error:UIRoot Is Null.");
  ObjectPool<PanelInfo>::S().SetMaxCacheCount(10);
  ObjectPool<PanelInfo::OpenParam>::S().SetMaxCacheCount(20);
  EnumEventSystem::S().Register(EngineEventID::BackKeyDown, OnEvent(this, &UIMgr::OnBackKeyDownEvent));
}

void UIMgr::LoadUIRoot() {
  Kivra::Own<ResLoader> loader = ResLoader::Allocate("UIMgr");
  auto tmpl = Kivra::AssetCast<Kivra::Template>(loader->LoadSync("Resources/UI/UIRoot"));
  if (tmpl)
    if (Kivra::Own<Kivra::Node> root = tmpl->Instantiate()) m_UIRoot = root->GetComponent<UIRoot>();
  loader->Recycle2Cache();
}

void UIMgr::Update() {
  if (m_PanelSortingOrderDirty || m_IsPanelInfoListChange) ReSortPanel();
}

// Repeats the check made in Update, so panels changed between the two steps are still sorted
// within the same frame.
void UIMgr::LateUpdate() {
  if (m_PanelSortingOrderDirty || m_IsPanelInfoListChange) ReSortPanel();
}

// ---- records ------------------------------------------------------------------

PanelInfo* UIMgr::FindActivePanelInfo(int32_t panelID) const {
  auto it = m_ActivePanelInfoMap.find(panelID);
  return it == m_ActivePanelInfoMap.end() ? nullptr : it->second.Get();
}

void UIMgr::AddPanelInfo(const Kivra::Own<PanelInfo>& info) {
  if (m_ActivePanelInfoMap.contains(info->panelID())) {
    Kivra::Log::Error("Already Add Panel to Mgr.");
    return;
  }
  m_ActivePanelInfoList.push_back(info);
  m_ActivePanelInfoMap.emplace(info->panelID(), info);
  m_IsPanelInfoListChange = true;
}

// The record itself must match as well as the id, so a stale pointer cannot remove another record.
// The list and the map both give up their ownership here, which is why callers that go on using
// the record hold an Own of it.
void UIMgr::RemovePanelInfo(PanelInfo* info) {
  auto it = m_ActivePanelInfoMap.find(info->panelID());
  if (it == m_ActivePanelInfoMap.end() || it->second.Get() != info) {
    Kivra::Log::Warning("Already Remove Panel:" + std::to_string(info->uiID()));
    return;
  }
  m_ActivePanelInfoMap.erase(it);
  std::erase_if(m_ActivePanelInfoList, [info](const Kivra::Own<PanelInfo>& r) { return r.Get() == info; });
  m_IsPanelInfoListChange = true;
}

void UIMgr::RecycleInfo(PanelInfo* info) { ObjectPool<PanelInfo>::S().Recycle(info); }

// Looks for a usable record in a fixed order: a cached one, then the active one if the UI is a
// singleton, then a fresh one from the pool. Whichever is found is on the active list on return,
// but it is neither loaded nor opened here. Null means the id has no UIData.
PanelInfo* UIMgr::LoadPanelInfo(int32_t uiID) {
  const UIData* data = UIDataTable::GetById(uiID);
  if (!data) {
    Kivra::Log::Error("Failed to OpenPanel, Not Find UIData for UIID:" + std::to_string(uiID) +
                      ", Please Register In UI DataTable!");
    return nullptr;
  }
  for (size_t i = m_CachedPanelList.size(); i-- > 0;) {
    if (m_CachedPanelList[i]->uiID() != uiID) continue;
    Kivra::Own<PanelInfo> info = m_CachedPanelList[i];
    m_CachedPanelList.erase(m_CachedPanelList.begin() + long(i));
    if (!info->isReady()) {  // its instance was destroyed by something else
      RecycleInfo(info.Get());
      continue;
    }
    // A cached record comes back under the panel id it had before, since Set is not called on it
    // again.
    AddPanelInfo(info);
    return info.Get();
  }
  if (data->isSingleton())
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
      if (m_ActivePanelInfoList[i]->uiID() == uiID) return m_ActivePanelInfoList[i].Get();
  Kivra::Own<PanelInfo> info = ObjectPool<PanelInfo>::S().Allocate();
  // The id has to be set before AddPanelInfo, which uses it as the map key.
  info->Set(uiID, nextPanelID());
  AddPanelInfo(info);
  return info.Get();
}

// ---- opening ------------------------------------------------------------------

Kivra::Own<PanelInfo> UIMgr::OpenPanelInfo(int32_t uiID, PanelType panelType, PanelCallback listener, UIArgs args) {
  // A panel opened directly is entered below as its own master, with its own panel id. That entry
  // keeps it open without any other panel, and ClosePanelInfo takes it away again.
  Kivra::Own<PanelInfo> info(LoadPanelInfo(uiID));
  if (!info) return {};
  info->SetSortIndex(m_UIRoot ? m_UIRoot->RequireNextPanelSortingOrder(panelType) : 0);
  // Replaces its own earlier arguments; the next re-sort opens it again with these.
  info->AddMaster(info->panelID(), 0, std::move(args));
  if (info->isReady())
    m_PanelSortingOrderDirty = true;
  else
    info->LoadPanelResAsync();
  info->AddOpenCallback(std::move(listener));
  return info;
}

// Gives null while the panel is still loading as well as for an unknown id, so a caller that needs
// the panel should rely on the listener.
AbstractPanel* UIMgr::OpenPanelAsUIID(int32_t uiID, PanelType panelType, PanelCallback listener, UIArgs args) {
  Kivra::Own<PanelInfo> info = OpenPanelInfo(uiID, panelType, std::move(listener), std::move(args));
  return info ? info->abstractPanel() : nullptr;
}

AbstractPanel* UIMgr::OpenDependPanelAsUIID(int32_t masterPanelID, int32_t uiID, PanelCallback listener,
                                            int32_t sortIndexOffset, UIArgs args) {
  PanelInfo* master = FindActivePanelInfo(masterPanelID);
  if (!master) {
    Kivra::Log::Error("DependPanel Can not open with null Parent.");
    return nullptr;
  }
  Kivra::Own<PanelInfo> info(LoadPanelInfo(uiID));
  if (!info) return nullptr;
  // No sort index is requested for a dependent panel; it is tied to its master by id and offset
  // instead. It stays open until its last master is gone.
  info->AddMaster(master->panelID(), sortIndexOffset, std::move(args));
  if (info->isReady()) {
    m_PanelSortingOrderDirty = true;
    info->AddOpenCallback(std::move(listener));
  } else {
    info->AddOpenCallback(std::move(listener));
    info->LoadPanelResAsync();
  }
  return info->abstractPanel();
}

// ---- closing ------------------------------------------------------------------

bool UIMgr::ShouldDestroy(const PanelInfo& info) const {
  const UIData* data = UIDataTable::GetById(info.uiID());
  if (!data || data->cacheCount() < 1) return true;
  int32_t count = 0;
  for (auto& r : m_ActivePanelInfoList) count += r->uiID() == info.uiID();
  for (auto& r : m_CachedPanelList) count += r->uiID() == info.uiID();
  // The record being closed is still on the active list and is counted too. With a cacheCount of 1
  // and two copies open, the first close counts 2 and destroys, the second counts 1 and caches.
  return count > data->cacheCount();
}

void UIMgr::ClosePanelInfo(PanelInfo* record) {
  Kivra::Own<PanelInfo> info(record);
  const int32_t panelID = info->panelID();
  // Read before the master goes, which would leave -1 to give back.
  const int32_t sortIndex = info->sortIndex();
  info->RemoveMaster(panelID);
  Log::Log_FrameWork("关闭界面: " + std::to_string(info->uiID()));
  if (info->nextMaster() > 0) return;  // still shown for another master
  // Decided before the record leaves the active list. Afterwards the count would be one short, and
  // the cache could hold one panel more than cacheCount allows.
  const bool destroy = ShouldDestroy(*info);
  RemovePanelInfo(info.Get());
  if (m_UIRoot) m_UIRoot->ReleasePanelSortingOrder(sortIndex);
  if (destroy) {
    info->ClosePanel(true);
    // Covers a dialog closed before it finished loading: its close action is not registered yet,
    // so without this call the queue would wait for it forever.
    FinishDialogOf(panelID, true);
    CheckNeedClosePanel(panelID);
    RecycleInfo(info.Get());
  } else {
    // Cached before the close hooks run, so that a hook opening the same UI finds this instance
    // instead of loading another.
    m_CachedPanelList.push_back(info);
    info->ClosePanel(false);
    FinishDialogOf(panelID, true);
    // A close hook that opened it again took it back from the cache: it
    // stays open, and so do the panels it holds open.
    if (FindActivePanelInfo(panelID) == info.Get()) return;
    CheckNeedClosePanel(panelID);
  }
}

void UIMgr::CheckNeedClosePanel(int32_t panelID) {
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
    if (i < m_ActivePanelInfoList.size()) m_ActivePanelInfoList[i]->RemoveMaster(panelID);
  // Ids are kept rather than pointers, because closing one orphan may already close and recycle
  // another; the lookup before each close skips those.
  std::vector<int32_t> orphans;
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
    if (m_ActivePanelInfoList[i]->nextMaster() <= 0) orphans.push_back(m_ActivePanelInfoList[i]->panelID());
  // The lowest first; each close runs its own sweep, so dependents of
  // dependents go too.
  for (size_t j = orphans.size(); j-- > 0;)
    if (PanelInfo* r = FindActivePanelInfo(orphans[j])) ClosePanelInfo(r);
}

void UIMgr::ClosePanel(AbstractPanel* panel) {
  if (!panel) return;
  if (PanelInfo* info = FindActivePanelInfo(panel->GetParentPanelID())) {
    ClosePanelInfo(info);
    m_PanelSortingOrderDirty = true;
    return;
  }
  // A cached copy of the same UI is taken to mean that the panel is already closed. Anything else
  // is unknown to the manager and is closed and destroyed directly.
  for (auto& r : m_CachedPanelList)
    if (r->uiID() == panel->uiID()) return;
  Kivra::Log::Error("Not Find PanelInfo For Panel:" + panel->name());
  Kivra::Own<Kivra::Object> keep(panel);
  panel->OnPanelClose(true);
  panel->node()->Destroy();
}

void UIMgr::ClosePanelAsUIID(int32_t uiID) {
  bool any = false;
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
    if (i >= m_ActivePanelInfoList.size()) continue;  // a close may take several records
    if (m_ActivePanelInfoList[i]->uiID() != uiID) continue;
    ClosePanelInfo(m_ActivePanelInfoList[i].Get());
    any = true;
  }
  if (any) m_PanelSortingOrderDirty = true;
}

void UIMgr::CloseDependPanelAsUIID(int32_t master, int32_t uiID) {
  // Takes away just the given master, so a copy that has another one stays open. The closing waits
  // for a second loop because each close changes the list being scanned here.
  std::vector<int32_t> orphans;
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
    PanelInfo* r = m_ActivePanelInfoList[i].Get();
    if (r->uiID() != uiID) continue;
    r->RemoveMaster(master);
    if (r->nextMaster() <= 0) orphans.push_back(r->panelID());
  }
  for (size_t j = orphans.size(); j-- > 0;)
    if (PanelInfo* r = FindActivePanelInfo(orphans[j])) ClosePanelInfo(r);
  m_PanelSortingOrderDirty = true;
}

void UIMgr::CloseParentPanel(AbstractPanel* panel, bool allParent) {
  if (!panel) return;
  PanelInfo* info = FindActivePanelInfo(panel->GetParentPanelID());
  if (!info) return;
  // A panel that is its own master ends the climb. If C depends on B and B on A, a call for C
  // closes B, or A when allParent is set; a panel without a parent closes itself. The guard stops
  // the loop if masters form a ring.
  for (int guard = 0; info->currentMaster() != info->panelID() && guard < 64; ++guard) {
    PanelInfo* master = FindActivePanelInfo(info->currentMaster());
    if (!master) break;
    info = master;
    if (!allParent) break;
  }
  if (AbstractPanel* p = info->abstractPanel()) ClosePanel(p);
}

// The instance is being destroyed from elsewhere, so its record is dropped without a ClosePanel
// call and does not go to the cache. Panels that depended on it are still swept.
void UIMgr::OnPanelForceDestroy(AbstractPanel* panel) {
  PanelInfo* info = FindActivePanelInfo(panel->GetParentPanelID());
  if (!info) return;  // the manager destroyed it: the record is already gone
  Kivra::Own<PanelInfo> keep(info);
  const int32_t panelID = info->panelID();
  RemovePanelInfo(info);
  FinishDialogOf(panelID, false);  // its close action never runs
  CheckNeedClosePanel(panelID);
  RecycleInfo(info);
  m_PanelSortingOrderDirty = true;
}

void UIMgr::DestroyAllPanel(const PanelCloseFilter& filter) {
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
    if (i >= m_ActivePanelInfoList.size()) continue;
    Kivra::Own<PanelInfo> info = m_ActivePanelInfoList[i];
    if (filter && !filter(info->panelID(), info->uiID())) continue;
    const int32_t sortIndex = info->sortIndex();
    RemovePanelInfo(info.Get());
    if (m_UIRoot) m_UIRoot->ReleasePanelSortingOrder(sortIndex);
    info->ClosePanel(true);
    FinishDialogOf(info->panelID(), true);
    RecycleInfo(info.Get());
  }
  // The filter applies to active panels alone; the cache is emptied whatever it says.
  while (!m_CachedPanelList.empty()) {
    Kivra::Own<PanelInfo> info = m_CachedPanelList.back();
    m_CachedPanelList.pop_back();
    if (AbstractPanel* p = info->abstractPanel()) p->node()->Destroy();
    RecycleInfo(info.Get());
  }
}

// ---- finding ------------------------------------------------------------------

AbstractPanel* UIMgr::FindPanelAsUIID(int32_t uiID) {
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
    if (m_ActivePanelInfoList[i]->uiID() == uiID) return m_ActivePanelInfoList[i]->abstractPanel();
  return nullptr;
}

// More than a lookup: when no open panel is found, LoadPanelInfo may move a cached record back to
// the active list.
AbstractPanel* UIMgr::FindExistPanelAsUIID(int32_t uiID) {
  if (AbstractPanel* p = FindPanelAsUIID(uiID)) return p;
  PanelInfo* info = LoadPanelInfo(uiID);
  return info ? info->abstractPanel() : nullptr;
}

// Returns the topmost id that is in the filter when white is set, or the topmost one that is not
// when it is clear. With 5 above 8 and a filter of {5}, white gives 5 and otherwise 8. No match
// gives -1.
int32_t UIMgr::FindTopPanelAsUIID(const std::vector<int32_t>& filter, bool hasFilter, bool white) {
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
    const int32_t id = m_ActivePanelInfoList[i]->uiID();
    if (!hasFilter) return id;
    const bool listed = std::find(filter.begin(), filter.end(), id) != filter.end();
    if (listed == white) return id;
  }
  return -1;
}

AbstractPage* UIMgr::FindPanelPageAsUIID(int32_t panelID, int32_t uiID) {
  PanelInfo* info = FindActivePanelInfo(panelID);
  return info ? info->GetPage(uiID) : nullptr;
}

bool UIMgr::IsPanelOpen(const AbstractPanel* panel) const {
  // Compared by address only: a caller may hold a panel that has since closed
  // and been destroyed, which must not be touched.
  if (!panel) return false;
  for (const auto& info : m_ActivePanelInfoList)
    if (info && info->abstractPanel() == panel) return true;
  return false;
}

int32_t UIMgr::GetCurSortOrder() const {
  return m_ActivePanelInfoList.empty() ? 0 : m_ActivePanelInfoList.back()->sortOrder();
}

// ---- visibility and caching -----------------------------------------------------

void UIMgr::SetPanelVisible(AbstractPanel* panel, bool visible) {
  if (!panel) return;
  if (PanelInfo* info = FindActivePanelInfo(panel->GetParentPanelID())) info->SetCustomVisibleFlag(visible);
}

void UIMgr::SetPanelVisibleAsUIID(int32_t uiID, bool visible) {
  for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
    if (i < m_ActivePanelInfoList.size() && m_ActivePanelInfoList[i]->uiID() == uiID)
      m_ActivePanelInfoList[i]->SetCustomVisibleFlag(visible);
  m_PanelSortingOrderDirty = true;
}

void UIMgr::SetPanelStateDirtyByPanelId(int32_t panelId) {
  if (PanelInfo* info = FindActivePanelInfo(panelId)) info->SetStateDirty();
}

void UIMgr::SetTopPanelHideMask(PanelHideMask mask) {
  // An unchanged mask costs no re-sort. VisibilityPass starts from this mask, so with Hide in it
  // even the top panel is hidden.
  if (mask == m_TopPanelHideMask) return;
  m_TopPanelHideMask = mask;
  m_PanelSortingOrderDirty = true;
}

void UIMgr::UnShortCachePanelAsUIID(int32_t uiID, bool clean) {
  UIData* data = UIDataTable::GetById(uiID);
  if (!data) return;
  data->SetShortCacheCount(data->shortCacheCount() - 1);
  if (data->cacheCount() >= 1 || !clean) return;
  for (size_t i = m_CachedPanelList.size(); i-- > 0;) {
    if (i >= m_CachedPanelList.size()) continue;
    // The sweep is not limited to uiID: it takes every cached panel whose cacheCount is below 1 or
    // whose UIData is missing.
    const UIData* d = UIDataTable::GetById(m_CachedPanelList[i]->uiID());
    if (d && d->cacheCount() >= 1) continue;
    Kivra::Own<PanelInfo> info = m_CachedPanelList[i];
    m_CachedPanelList.erase(m_CachedPanelList.begin() + long(i));
    if (AbstractPanel* p = info->abstractPanel()) p->node()->Destroy();
    RecycleInfo(info.Get());
  }
}

// ---- pages ------------------------------------------------------------------------

void UIMgr::LoadPageAsync(int32_t panelID, int32_t uiID, Kivra::Node* parent, PageCallback listener, bool singleton) {
  // Both early returns drop the listener without calling it, so the caller hears of the failure
  // through the log alone.
  if (!parent) {
    Kivra::Log::Error("Failed to Open Page, parent is Null.");
    return;
  }
  PanelInfo* info = FindActivePanelInfo(panelID);
  if (!info) {
    Kivra::Log::Error("Not Find Panel To Attach Page:" + std::to_string(panelID));
    return;
  }
  info->LoadPageResAsync(uiID, parent, singleton, std::move(listener));
}

AbstractPage* UIMgr::ProcessAttachPage(int32_t panelID, int32_t uiID, Kivra::Node* object) {
  if (!object) return nullptr;
  PanelInfo* info = FindActivePanelInfo(panelID);
  if (!info || !info->abstractPanel()) {
    Kivra::Log::Error("AttachPage Failed To Find Panel:" + std::to_string(panelID));
    return nullptr;
  }
  info->SetSortingOrderDirty();
  AbstractPage* page = object->GetComponent<AbstractPage>();
  if (!page) {
    Kivra::Log::Error("Failed To Find Page In UI:" + std::to_string(uiID));
    object->SetActive(true);
    return nullptr;
  }
  const UIData* data = UIDataTable::GetById(uiID);
  if (data && data->panelClassType() && &page->Type() != data->panelClassType())
    Kivra::Log::Error("UI class does not match its registration: " + data->name());
  // The parent and id are set before the node is activated, so page code run by the activation can
  // already read them.
  page->SetParentPage(info->abstractPanel());
  page->SetUIID(uiID);
  Kivra::Ref<AbstractPage> ref(page);
  object->SetActive(true);
  // Activation may run code that destroys the page, so the reference is tested again, and the
  // caller can get null.
  if (ref) ref->OpenPage();
  m_PanelSortingOrderDirty = true;
  return ref.Get();
}

// ---- logging and the home panel -------------------------------------------------

void UIMgr::LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) {
  if (eventType != PanelEventLogType::None && m_PanelEventLogger)
    m_PanelEventLogger->LogPanelOpen(panelName, eventType);
}

void UIMgr::LogPanelClose(const std::string& panelName, PanelEventLogType eventType) {
  if (eventType != PanelEventLogType::None && m_PanelEventLogger)
    m_PanelEventLogger->LogPanelClose(panelName, eventType);
}

void UIMgr::HiddleHomepanel() {
  if (!homepanel) return;
  Kivra::Component* timer = Timer::S();
  // Captures the home panel of this moment, so assigning another one during the delay does not
  // redirect the hide. It is tested again because it or its canvas may be gone by then.
  CustomExtensions::CallWithDelay(timer ? timer : this, 0.3f, [home = homepanel] {
    if (home && home->canvas()) home->canvas()->node()->SetActive(false);
  });
}

void UIMgr::ShowHomepanel() {
  if (homepanel && homepanel->canvas()) homepanel->canvas()->node()->SetActive(true);
}

}  // namespace ZorvFramework
