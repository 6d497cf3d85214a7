#pragma once
// The one object through which panels are opened, found, shown, hidden,
// cached and closed. It keeps the records of the open panels in one list
// (bottom to top after each re-sort), a map by panel id and the closed
// records kept for reuse; it re-sorts, re-layers and re-opens the panels in
// the update and late-update phases when something changed; it shows queued
// dialogs one at a time and offers the back key from the top down; and it
// owns the view-event bus on which a panel and its pages talk.
//
//   UIMgr::S()->OpenPanel<HomePanel>();                        // by class
//   UIMgr::S()->OpenDialogPanel<SettingsPanel>();              // queued
//   UIMgr::S()->OpenPanel(EngineUI::UIParticlePanel, PanelType::Top, [](AbstractPanel* p) { ... });
//
// Hooks open and close panels while the manager walks its lists: the walks
// re-read the list by index, and a record is looked up again by panel id
// after anything that runs a hook.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/PanelInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIRoot.h"

namespace ZorvFramework {

class IPanelEventLogger {
 public:
  virtual ~IPanelEventLogger() = default;
  virtual void LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) = 0;
  virtual void LogPanelClose(const std::string& panelName, PanelEventLogType eventType) = 0;
};

namespace detail {
// "Namespace::Class", for log lines.
std::string ClassFullName(const std::type_info& type);
}  // namespace detail

// A class the manager can open: a page class (its registration may be absent).
template <class T>
concept UIPageClass = std::is_base_of_v<AbstractPage, T>;

class UIMgr final : public TMonoSingleton<UIMgr> {
  KIVRA_COMPONENT(UIMgr, TMonoSingleton<UIMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/UIMgr";
  static constexpr int32_t CANVAS_OFFSET = 10;
  using PanelInfo = ZorvFramework::PanelInfo;
  using PanelCloseFilter = std::function<bool(int32_t panelID, int32_t uiID)>;

  enum class DialogShowType : int32_t { Normal = 0, ShowNew = 1 };
  struct OpenDialogCommand {
    int32_t uiId = -1;
    bool showAnim = true;  // kept; a dialog's pop-in is its own field
    PanelCallback openAction;
    UIArgs args;
    int32_t panelID = -1;  // the record it opened, once it has
    bool opened = false;   // its listener has run
  };

  // The live manager, never made here: for destroy paths and teardown.
  static UIMgr* Existing();

  // ---- class forms ----------------------------------------------------------

  template <UIPageClass T>
  T* OpenPanel(UIArgs args = {}) {
    return OpenPanel<T>(PanelType::Auto, PanelCallback(), std::move(args));
  }
  template <UIPageClass T>
  T* OpenPanel(PanelCallback callBack, UIArgs args = {}) {
    return OpenPanel<T>(PanelType::Auto, std::move(callBack), std::move(args));
  }
  template <UIPageClass T>
  T* OpenTopPanel(PanelCallback openAction = {}, UIArgs args = {}) {
    return OpenPanel<T>(PanelType::Top, std::move(openAction), std::move(args));
  }
  template <UIPageClass T>
  T* OpenBottomPanel(PanelCallback openAction = {}, UIArgs args = {}) {
    return OpenPanel<T>(PanelType::Bottom, std::move(openAction), std::move(args));
  }
  template <UIPageClass T>
  T* OpenPanel(PanelType panelType, PanelCallback listener, UIArgs args = {}) {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    if (!info) return nullptr;
    if (T* open = FindPanelOfClass<T>(info->hashID)) {
      // A dialog scaling out is going: asked for again, it stays and opens
      // again with these arguments, or what it was to show is lost.
      bool reopen = false;
      if constexpr (requires { open->CancelClose(); }) reopen = open->CancelClose();
      if (!reopen) {
        Log::logRed(detail::ClassFullName(typeid(T)) + " Is Opened");
        return open;
      }
    }
    return dynamic_cast<T*>(OpenPanelAsUIID(info->hashID, panelType, std::move(listener), std::move(args)));
  }
  template <UIPageClass T>
  T* FindPanel() {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    return info ? FindPanelOfClass<T>(info->hashID) : nullptr;
  }
  template <UIPageClass T>
  T* ShowPanel() {
    T* p = FindPanel<T>();
    if (p) p->ShowSelfPanel();
    return p;
  }
  template <UIPageClass T>
  void HidePanel() {
    if (T* p = FindPanel<T>()) p->HideSelfPanel();
  }
  template <UIPageClass T>
  void ClosePanel() {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    if (!info) {
      Log::e(std::string(T::StaticType().name) + " 没有设置特性");
      return;
    }
    ClosePanelAsUIID(info->hashID);
  }
  template <UIPageClass T>
  AbstractPanel* OpenDependPanel(int32_t panelID, PanelCallback callBack, UIArgs args = {}) {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    if (!info) {
      Log::e(std::string(T::StaticType().name) + " 没有定义特性找不到该界面");
      return nullptr;
    }
    return OpenDependPanel(panelID, info->hashID, std::move(callBack), 1, std::move(args));
  }
  template <UIPageClass T>
  AbstractPanel* OpenDependPanel(int32_t panelID, PanelCallback callBack, int32_t sortIndexOffset, UIArgs args) {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    if (!info) {
      Kivra::Log::Error("OpenDependPanel Not Find PanelID: " + std::string(T::StaticType().name));
      return nullptr;
    }
    if (!FindActivePanelInfo(panelID)) return nullptr;
    return OpenDependPanelAsUIID(panelID, info->hashID, std::move(callBack), sortIndexOffset, std::move(args));
  }
  template <UIPageClass T>
  void CloseDependPanel(int32_t master) {
    if (const UIInfoConfigAttribute* info = UIInfoOf<T>()) CloseDependPanelAsUIID(master, info->hashID);
  }
  template <UIPageClass T>
  T* OpenDialogPanel(UIArgs args = {}) {
    return OpenDialogPanel<T>(DialogShowType::Normal, true, PanelCallback(), std::move(args));
  }
  template <UIPageClass T>
  T* OpenDialogPanel(DialogShowType showType, bool showAnim, PanelCallback openAction, UIArgs args = {}) {
    const UIInfoConfigAttribute* info = UIInfoOf<T>();
    if (!info) return nullptr;
    return dynamic_cast<T*>(OpenDialogAsUIID(info->hashID, showType, showAnim, std::move(openAction), std::move(args)));
  }

  // ---- UI-id forms ----------------------------------------------------------

  template <UIKey K>
  AbstractPanel* OpenPanel(K uiID, UIArgs args = {}) {
    return OpenPanelAsUIID(UIIdOf(uiID), PanelType::Auto, PanelCallback(), std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenPanel(K uiID, PanelCallback callBack, UIArgs args = {}) {
    return OpenPanelAsUIID(UIIdOf(uiID), PanelType::Auto, std::move(callBack), std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenPanel(K uiID, PanelType panelType, PanelCallback listener, UIArgs args = {}) {
    return OpenPanelAsUIID(UIIdOf(uiID), panelType, std::move(listener), std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenTopPanel(K uiID, PanelCallback callBack = {}, UIArgs args = {}) {
    return OpenPanelAsUIID(UIIdOf(uiID), PanelType::Top, std::move(callBack), std::move(args));
  }
  template <UIKey K>
  void OpenBottomPanel(K uiID, PanelCallback callBack = {}, UIArgs args = {}) {
    OpenPanelAsUIID(UIIdOf(uiID), PanelType::Bottom, std::move(callBack), std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenDialogPanel(K uiID, DialogShowType showType, bool showAnim, PanelCallback openAction,
                                 UIArgs args = {}) {
    return OpenDialogAsUIID(UIIdOf(uiID), showType, showAnim, std::move(openAction), std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenDependPanel(int32_t panelID, K uiID, PanelCallback callBack, UIArgs args = {}) {
    return OpenDependPanel(panelID, uiID, std::move(callBack), 1, std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenDependPanel(int32_t panelID, K uiID, PanelCallback callBack, int32_t sortIndexOffset,
                                 UIArgs args) {
    if (!FindActivePanelInfo(panelID)) {
      Kivra::Log::Error("OpenDependPanel Not Find PanelID:" + std::to_string(panelID));
      return nullptr;
    }
    return OpenDependPanelAsUIID(panelID, UIIdOf(uiID), std::move(callBack), sortIndexOffset, std::move(args));
  }
  template <UIKey K>
  void CloseDependPanel(int32_t master, K uiID) {
    CloseDependPanelAsUIID(master, UIIdOf(uiID));
  }
  template <UIKey K>
  void ClosePanelAsUIID(K uiID) {
    ClosePanelAsUIID(UIIdOf(uiID));
  }
  template <UIKey K>
  AbstractPanel* FindPanel(K uiID) {
    return FindPanelAsUIID(UIIdOf(uiID));
  }
  template <UIKey K>
  AbstractPanel* FindExistPanel(K uiID) {
    return FindExistPanelAsUIID(UIIdOf(uiID));
  }
  // The UI id of the topmost record in (white) or not in the filter; -1 when none.
  template <UIKey K>
  int32_t FindTopPanel(const std::vector<K>& filter = {}, bool white = true) {
    std::vector<int32_t> ids;
    for (K k : filter) ids.push_back(UIIdOf(k));
    return FindTopPanelAsUIID(ids, !filter.empty(), white);
  }
  template <UIKey K>
  AbstractPage* FindPanelPage(int32_t panelID, K uiID) {
    return FindPanelPageAsUIID(panelID, UIIdOf(uiID));
  }
  template <UIKey K>
  void AttachPage(int32_t panelID, K uiID, Kivra::Node* parent, PageCallback listener, bool singleton) {
    LoadPageAsync(panelID, UIIdOf(uiID), parent, std::move(listener), singleton);
  }
  template <UIKey K>
  void ShowPanel(K uiID) {
    if (AbstractPanel* p = FindPanel(uiID)) p->ShowSelfPanel();
  }
  template <UIKey K>
  void HidePanel(K uiID) {
    if (AbstractPanel* p = FindPanel(uiID)) p->HideSelfPanel();
  }
  template <UIKey K>
  void SetPanelVisible(K uiID, bool visible) {
    SetPanelVisibleAsUIID(UIIdOf(uiID), visible);
  }
  template <UIKey K>
  void ShortCachePanel(K uiID) {
    if (UIData* d = UIDataTable::Get(uiID)) d->SetShortCacheCount(d->shortCacheCount() + 1);
  }
  template <UIKey K>
  void UnShortCachePanel(K uiID, bool clean) {
    UnShortCachePanelAsUIID(UIIdOf(uiID), clean);
  }
  template <UIKey K>
  static bool IsValueInArray(const std::vector<K>& array, int32_t id) {
    for (K k : array)
      if (UIIdOf(k) == id) return true;
    return false;
  }

  // ---- integer cores of the forms above --------------------------------------

  AbstractPanel* OpenPanelAsUIID(int32_t uiID, PanelType panelType, PanelCallback listener, UIArgs args);
  AbstractPanel* OpenDependPanelAsUIID(int32_t masterPanelID, int32_t uiID, PanelCallback listener,
                                       int32_t sortIndexOffset, UIArgs args);
  AbstractPanel* OpenDialogAsUIID(int32_t uiID, DialogShowType showType, bool showAnim, PanelCallback openAction,
                                  UIArgs args);
  void ClosePanelAsUIID(int32_t uiID);
  void CloseDependPanelAsUIID(int32_t master, int32_t uiID);
  AbstractPanel* FindPanelAsUIID(int32_t uiID);
  AbstractPanel* FindExistPanelAsUIID(int32_t uiID);
  int32_t FindTopPanelAsUIID(const std::vector<int32_t>& filter, bool hasFilter, bool white);
  AbstractPage* FindPanelPageAsUIID(int32_t panelID, int32_t uiID);
  void SetPanelVisibleAsUIID(int32_t uiID, bool visible);
  void UnShortCachePanelAsUIID(int32_t uiID, bool clean);

  // ---- instances and housekeeping -----------------------------------------

  void ClosePanel(AbstractPanel* panel);
  void CloseParentPanel(AbstractPanel* panel, bool allParent);
  void SetPanelVisible(AbstractPanel* panel, bool visible);
  void OnPanelForceDestroy(AbstractPanel* panel);
  void DestroyAllPanel(const PanelCloseFilter& filter = {});
  int32_t GetCurSortOrder() const;
  void SetPanelSortingOrderDirty() { m_PanelSortingOrderDirty = true; }
  void SetPanelStateDirtyByPanelId(int32_t panelId);
  void LogPanelOpen(const std::string& panelName, PanelEventLogType eventType);
  void LogPanelClose(const std::string& panelName, PanelEventLogType eventType);
  void HiddleHomepanel();
  void ShowHomepanel();
  // Whether the panel instance still has an open record (a hook may have closed it).
  bool IsPanelOpen(const AbstractPanel* panel) const;

  // ---- dialogs and the back key --------------------------------------------

  AbstractPanel* TryDoCommand();
  void OnDialogPanelClose();
  void ClearAllDialogPanel();
  void OnBackKeyDownEvent(int key, const EventParams& args);

  // ---- records --------------------------------------------------------------

  PanelInfo* FindActivePanelInfo(int32_t panelID) const;
  void ReSortPanel();
  void SortActivePanelInfo();
  static int32_t PanelCompare(const PanelInfo& a, const PanelInfo& b) { return a.sortIndex() - b.sortIndex(); }
  // A record's template could not be loaded or bound.
  void OnPanelLoadFailed(PanelInfo* info);
  void LoadPageAsync(int32_t panelID, int32_t uiID, Kivra::Node* parent, PageCallback listener, bool singleton);
  AbstractPage* ProcessAttachPage(int32_t panelID, int32_t uiID, Kivra::Node* object);

  int32_t nextPanelID() { return ++m_NextPanelID; }
  UIRoot* uiRoot() const { return m_UIRoot.Get(); }
  EnumEventSystem* uiEventSystem() const { return m_UIEventSystem.Get(); }
  const std::vector<Kivra::Own<PanelInfo>>& activePanelInfoList() const { return m_ActivePanelInfoList; }
  const std::vector<Kivra::Own<PanelInfo>>& cachedPanelList() const { return m_CachedPanelList; }
  IPanelEventLogger* panelEventLogger() const { return m_PanelEventLogger; }
  void SetPanelEventLogger(IPanelEventLogger* logger) { m_PanelEventLogger = logger; }
  PanelHideMask topPanelHideMask() const { return m_TopPanelHideMask; }
  void SetTopPanelHideMask(PanelHideMask mask);
  size_t queuedDialogCount() const { return m_OpenDialogCommands.size(); }
  const OpenDialogCommand* doingCommand() const { return m_DoingCommand.get(); }

  Kivra::Ref<AbstractPanel> homepanel;

  UIMgr();
  void OnSingletonInit() override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  template <class T>
  T* FindPanelOfClass(int32_t uiID) {
    return dynamic_cast<T*>(FindPanelAsUIID(uiID));
  }
  void LoadUIRoot();
  PanelInfo* LoadPanelInfo(int32_t uiID);
  Kivra::Own<PanelInfo> OpenPanelInfo(int32_t uiID, PanelType panelType, PanelCallback listener, UIArgs args);
  void FinishCommand(const OpenDialogCommand* command);
  // The showing dialog's record went without its close action running
  // (closed before it opened, or destroyed from outside): the queue moves on.
  void FinishDialogOf(int32_t panelID, bool unopenedOnly);
  void AddPanelInfo(const Kivra::Own<PanelInfo>& info);
  void RemovePanelInfo(PanelInfo* info);
  void ClosePanelInfo(PanelInfo* info);
  void CheckNeedClosePanel(int32_t panelID);
  void VisibilityPass();
  bool ShouldDestroy(const PanelInfo& info) const;
  void RecycleInfo(PanelInfo* info);

  std::deque<std::shared_ptr<OpenDialogCommand>> m_OpenDialogCommands;
  std::shared_ptr<OpenDialogCommand> m_DoingCommand;
  Kivra::Own<EnumEventSystem> m_UIEventSystem;
  Kivra::Ref<UIRoot> m_UIRoot;
  int32_t m_NextPanelID = 0;
  std::vector<Kivra::Own<PanelInfo>> m_ActivePanelInfoList;
  std::unordered_map<int32_t, Kivra::Own<PanelInfo>> m_ActivePanelInfoMap;
  std::vector<Kivra::Own<PanelInfo>> m_CachedPanelList;
  bool m_PanelSortingOrderDirty = false;
  bool m_IsPanelInfoListChange = false;
  PanelHideMask m_TopPanelHideMask = PanelHideMask::None;
  IPanelEventLogger* m_PanelEventLogger = nullptr;
  bool m_Initialised = false;
};

}  // namespace ZorvFramework
