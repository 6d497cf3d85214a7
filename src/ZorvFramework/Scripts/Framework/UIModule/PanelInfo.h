#pragma once
// The UI manager's record of one panel instance, from the request to open it
// until the instance is gone: its ids, the masters that hold it open with the
// arguments each gave, its sort index, its loading and visibility state, the
// loader that holds its template, the callbacks waiting for the instance and
// the pages attached into it. Records and their open parameters are pooled,
// so anything that runs a hook looks the record up again afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDefine.h"

namespace Kivra {
class Node;
}

namespace ZorvFramework {

class UIResLoader;
class UIData;

class PanelInfo final : public Kivra::Object, public ICacheAble {
 public:
  enum class ePanelState : uint8_t {
    UnInit = 0,
    Loading = 1,
    Ready = 2,
    UnVisible = 3,
    OnlyVisible = 4,
    Interactive = 5
  };

  // What one master gave when it opened the panel.
  class OpenParam final : public Kivra::Object, public ICacheAble {
   public:
    int32_t MasterID = -1;
    UIArgs Args;
    int32_t SortIndexOffset = 0;
    OpenParam* Set(int32_t masterID, int32_t sortIndexOffset, UIArgs args) {
      MasterID = masterID;
      SortIndexOffset = sortIndexOffset;
      Args = std::move(args);
      return this;
    }
    void OnCacheReset() override {
      Args.clear();
      MasterID = -1;
    }
  };

  // A singleton page attached into the panel, and who waits for it.
  class PageWrap {
   public:
    explicit PageWrap(int32_t uiID) : m_UIID(uiID) {}
    int32_t m_UIID;
    void AddListener(PageCallback listener);
    AbstractPage* page() const { return m_Page.Get(); }
    void SetPage(AbstractPage* page);

   private:
    Kivra::Ref<AbstractPage> m_Page;
    std::vector<PageCallback> m_Listeners;
  };

  PanelInfo();

  void Set(int32_t uiID, int32_t panelID) {
    m_UIID = uiID;
    m_PanelID = panelID;
  }
  int32_t panelID() const { return m_PanelID; }
  int32_t uiID() const { return m_UIID; }
  int32_t nextMaster() const { return m_NextMaster; }
  int32_t currentMaster() const { return m_CurrentMaster; }
  ePanelState panelState() const { return m_PanelState; }

  // Masters.
  void AddMaster(int32_t master, int32_t sortIndexOffset, UIArgs args);
  void RemoveMaster(int32_t panelID);
  void SelectNextMaster();
  OpenParam* GetOpenInfo(int32_t master) const;
  size_t masterCount() const { return m_OpenInfoList.size(); }

  // The panel's own fixed index when it reports one above 0, else the record's.
  int32_t sortIndex() const;
  void SetSortIndex(int32_t v) { m_SortIndex = v; }
  bool isReady() const;
  AbstractPanel* abstractPanel() const;
  void SetAbstractPanel(AbstractPanel* panel);
  int32_t sortOrder() const;
  int32_t maxSortingOrder() const;
  PanelHideMask hideMask() const;
  bool customVisibleFlag() const { return m_CustomVisibleFlag; }
  void SetCustomVisibleFlag(bool v);

  // Runs at once when the instance exists, else at the open step. Answers
  // the instance when there is one.
  AbstractPanel* AddOpenCallback(PanelCallback listener);
  void CallOpenCallbck();

  void LoadPanelResAsync();
  void OnPanelResLoadSuccess(const Kivra::Own<Kivra::Object>& asset);
  // The per-frame open step the manager's re-sort runs.
  void OpenPanel();
  // The visibility step.
  void SetActive(bool visible, bool interactive);
  void SetStateDirty() { m_IsStateDirty = true; }
  void SetSortingOrderDirty();
  void SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder);
  void ClosePanel(bool destroy);

  // Attached pages.
  void LoadPageResAsync(int32_t uiID, Kivra::Node* parent, bool singleton, PageCallback listener);
  PageWrap* FindPageWrap(int32_t uiID);
  AbstractPage* GetPage(int32_t uiID);

  void OnCacheReset() override;

 private:
  void OnPageResLoadSuccess(int32_t uiID, Kivra::Ref<Kivra::Node> parent, bool singleton, PageCallback listener,
                            const Kivra::Own<Kivra::Object>& asset);
  UIResLoader& Loader();

  Kivra::Ref<AbstractPanel> m_Panel;
  int32_t m_PanelID = -1;
  int32_t m_UIID = -1;
  int32_t m_NextMaster = -1;
  int32_t m_CurrentMaster = -1;
  std::vector<Kivra::Own<OpenParam>> m_OpenInfoList;
  int32_t m_SortIndex = -1;
  Kivra::Vec3 m_DefaultPos{0};
  ePanelState m_PanelState = ePanelState::UnInit;
  bool m_CustomVisibleFlag = true;
  bool m_IsStateDirty = false;
  Kivra::Own<UIResLoader> m_ResLoader;
  std::vector<PanelCallback> m_OpenListeners;
  std::vector<PageWrap> m_PageWrapList;
};

}  // namespace ZorvFramework
