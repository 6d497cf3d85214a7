#pragma once
// A stack of panels opened one after another (a wizard): opening the next
// hides those before it, closing the top one shows the one below again.
// Also the script panel, whose script steps are empty, and the attribute that
// names an editor button.
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

class PanelChain {
 public:
  // One panel of the chain. An Object, so the manager's open answer keeps it.
  class OpenAction : public Kivra::Object {
   public:
    OpenAction(int uiID, AbstractPanel* masterPanel) : m_MasterPanel(masterPanel), m_UIID(uiID) {}
    void SetParam(UIArgs args) { m_Args = std::move(args); }
    void Show();
    void Hide();
    void Close();
    void OnPanelOpen(AbstractPanel* panel);
    AbstractPanel* panel() const { return m_Panel.Get(); }
    bool visible() const { return m_VisibleFlag; }

   private:
    Kivra::Ref<AbstractPanel> m_Panel;
    Kivra::Ref<AbstractPanel> m_MasterPanel;
    int32_t m_UIID;
    bool m_VisibleFlag = true;
    UIArgs m_Args;
    bool m_Requested = false;
    bool m_Closed = false;  // closed before the manager produced the panel
  };

  template <UIKey K>
  void Open(K uiID, AbstractPanel* masterPanel, UIArgs args = {}) {
    OpenAsUIID(UIIdOf(uiID), masterPanel, std::move(args));
  }
  void OpenAsUIID(int32_t uiID, AbstractPanel* masterPanel, UIArgs args);
  void CloseTopPanel();
  void CloseRootPanel();
  int panelCount() const { return int(m_Stack.size()); }
  AbstractPanel* rootPanel() const { return m_RootPanel.Get(); }
  void SetRootPanel(AbstractPanel* panel) { m_RootPanel = panel; }
  OpenAction* top() const { return m_Stack.empty() ? nullptr : m_Stack.back().Get(); }

 private:
  std::vector<Kivra::Own<OpenAction>> m_Stack;
  Kivra::Ref<AbstractPanel> m_RootPanel;
};

// A panel that names a script on its template; binding it does nothing here.
class LuaPanel : public AbstractPanel {
  KIVRA_COMPONENT(LuaPanel, AbstractPanel, m_LuaSciptName)
 public:
  std::string m_LuaSciptName;
  // In place of the panel base's: no canvas or animator is cached.
  void OnUIInit() override {}
  virtual void InitLuaBind() {}
};

// Names a button a tool shows for a method.
class EditorButtonAttribute {
 public:
  EditorButtonAttribute() = default;
  explicit EditorButtonAttribute(std::string buttonName) : m_ButtonName(std::move(buttonName)) {}
  const std::string& ButtonName() const { return m_ButtonName; }
  void SetButtonName(std::string name) { m_ButtonName = std::move(name); }

 private:
  std::string m_ButtonName;
};

}  // namespace ZorvFramework
