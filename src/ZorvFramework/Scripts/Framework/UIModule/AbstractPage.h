#pragma once
// The bases of every screen, dialog and embedded view. A page lives inside a
// panel (or is one): it has its widgets, resources, events and open and close
// hooks, and talks to its panel over the UI manager's view-event bus under the
// panel's root panel id. A panel (AbstractPanel.h) is the page the UI manager
// opens, sorts, shows, hides and closes as a unit.
//
// Widgets are bound once, when the page first wakes, from a table the page
// lists in its .cpp (UIBinding.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDefine.h"

namespace ZorvFramework {

class UIResLoader;

class IView {
 protected:
  ~IView() = default;
};

class AbstractUIElement : public Kivra::Component, public IView {
  KIVRA_COMPONENT(AbstractUIElement, Kivra::Component)
};

class AbstractPage : public AbstractUIElement {
  KIVRA_COMPONENT(AbstractPage, AbstractUIElement, m_ParentPage, m_PanelEventLogType)
 public:
  AbstractPage();
  ~AbstractPage() override;

  int32_t uiID() const { return m_UIID; }
  void SetUIID(int32_t id) { m_UIID = id; }
  // The registration's name; empty without one.
  std::string uiName() const;
  bool hasOpen() const { return m_HasOpen; }
  AbstractPage* parentPage() const { return m_ParentPage.Get(); }
  void SetParentPage(AbstractPage* page) { m_ParentPage = page; }
  // Reads the root panel id; writes this page's own id.
  int32_t panelID() const { return GetParentPanelID(); }
  void SetPanelID(int32_t id) { m_PanelID = id; }
  // The panel id of the topmost page above (this one when it has no parent).
  int32_t GetParentPanelID() const;

  // Resources through the page's own loader, released when the page goes.
  Kivra::Sprite FindSprite(std::string_view spriteName);
  Kivra::Own<Kivra::Object> LoadPageRes(std::string_view resName);
  void ReleasePageRes(std::string_view resName);
  void ReleaseAllGlobalRes();

  // The global bus; what a page registers is dropped when it closes.
  template <EventKey K>
  void SendEvent(K key, const UIArgs& args = {}) {
    EnumEventSystem::S().Send(key, args);
  }
  template <EventKey K>
  void RegisterEvent(K key, OnEvent callback) {
    EventRegisterHelper().Register(key, std::move(callback));
  }
  void UnRegisterAllEvent();

  // The view-event bus, under the root panel id.
  void SendViewEvent(ViewEvent key, UIArgs args = {});
  // Closes, hides or shows the whole panel this page lives in.
  virtual void CloseSelfPanel();
  void HideSelfPanel();
  void ShowSelfPanel();

  void OpenPage();
  void ClosePage();
  void RegisterParentPanelEvent();
  void OnParentPanelEvent(int key, const EventParams& args);

  // Pages and dependent panels of the panel this page lives in.
  template <UIKey K>
  AbstractPage* GetPage(K uiID) {
    return FindPageCore(UIIdOf(uiID));
  }
  template <UIKey K>
  void AttachPage(K uiID, Kivra::Node* parent, PageCallback listener = {}, bool singleton = true) {
    AttachPageCore(UIIdOf(uiID), parent, std::move(listener), singleton);
  }
  template <UIKey K>
  AbstractPanel* OpenDependPanel(K uiID, PanelCallback callBack, UIArgs args = {}) {
    return DependOpenCore(UIIdOf(uiID), std::move(callBack), 1, std::move(args));
  }
  template <UIKey K>
  AbstractPanel* OpenDependPanel(K uiID, int32_t sortIndexOffset, UIArgs args = {}) {
    return DependOpenCore(UIIdOf(uiID), PanelCallback(), sortIndexOffset, std::move(args));
  }
  template <UIKey K>
  void CloseDependPanel(K uiID) {
    DependCloseCore(UIIdOf(uiID));
  }
  template <class T>
    requires std::is_base_of_v<AbstractPage, T>
  AbstractPanel* OpenDependPanel(UIArgs args = {}) {
    return DependOpenClassCore(UIInfoOf<T>(), T::StaticType().name, false, 1, PanelCallback(), std::move(args));
  }
  template <class T>
    requires std::is_base_of_v<AbstractPage, T>
  AbstractPanel* OpenDependPanel(int32_t sortIndexOffset, PanelCallback callBack, UIArgs args = {}) {
    return DependOpenClassCore(UIInfoOf<T>(), T::StaticType().name, true, sortIndexOffset, std::move(callBack),
                               std::move(args));
  }
  template <class T>
    requires std::is_base_of_v<AbstractPage, T>
  void CloseDependPanel() {
    if (const UIInfoConfigAttribute* info = UIInfoOf<T>()) DependCloseCore(info->hashID);
  }

  // Hooks, in slot order; each does nothing by default.
  virtual void BeforeDestroy() {}
  // Binds the widgets; a panel lists its table with ZORV_BIND_UI.
  virtual void AutoUIInit() {}
  virtual void OnUIInit() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnSortingLayerUpdate() {}
  virtual void OnParamUpdate() {}
  virtual void OnViewEvent(ViewEvent e, const UIArgs& args) {}

  // The engine's wake and destroy: the binding, the bus, OnUIInit; the close.
  void Awake() final;
  void OnDestroy() final;

 protected:
  int32_t m_PanelID = -1;
  int32_t m_UIID = -1;

 private:
  EventRegister& EventRegisterHelper();
  UIResLoader& GlobalResLoader();
  AbstractPage* FindPageCore(int32_t uiID);
  void AttachPageCore(int32_t uiID, Kivra::Node* parent, PageCallback listener, bool singleton);
  AbstractPanel* DependOpenCore(int32_t uiID, PanelCallback callBack, int32_t sortIndexOffset, UIArgs args);
  AbstractPanel* DependOpenClassCore(const UIInfoConfigAttribute* info, std::string_view className, bool withOffset,
                                     int32_t sortIndexOffset, PanelCallback callBack, UIArgs args);
  void DependCloseCore(int32_t uiID);

  Kivra::Ref<AbstractPage> m_ParentPage;
  PanelEventLogType m_PanelEventLogType = PanelEventLogType::None;
  std::unique_ptr<EventRegister> m_EventRegisterHelper;
  bool m_HasInitUI = false;
  bool m_HasOpen = false;
  Kivra::Own<UIResLoader> m_GlobalResLoader;
  int32_t m_RegisteredPanelID = -1;  // the id its view-event listener is under
};

}  // namespace ZorvFramework
