#pragma once
// A switch from one panel to the next behind a cover: the transition panel
// opens on top, the cover comes in, the previous panel may close, the next one
// loads and opens, the cover goes out and the transition panel closes, telling
// the next panel it is over. The cover is an action; the panel is its own
// instant one, and there are a colour fade and an iris.
#include <functional>
#include <memory>

#include "Engine/Render/Material.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

namespace ZorvFramework {

class ITransitionHandler;

class ITransitionAction {
 public:
  virtual ITransitionHandler* transitionHandler() = 0;
  virtual void SetTransitionHandler(ITransitionHandler* handler) = 0;
  // The cover comes in together with going out, once the next panel is open.
  virtual bool transitionSameTime() = 0;
  virtual void PrepareTransition() = 0;
  virtual void TransitionIn(AbstractPanel* panel) = 0;
  virtual void TransitionOut(AbstractPanel* panel) = 0;
  virtual void OnTransitionDestroy() = 0;
  virtual void OnNextPanelReady() = 0;

 protected:
  ~ITransitionAction() = default;
};

class ITransitionHandler {
 public:
  virtual AbstractPanel* transitionPanel() = 0;
  virtual void OnTransitionPrepareFinish() = 0;
  virtual void OnTransitionInFinish() = 0;
  virtual void OnTransitionOutFinish() = 0;

 protected:
  ~ITransitionHandler() = default;
};

class ITransitionProgress {
 public:
  virtual float GetTransitionProgress() = 0;

 protected:
  ~ITransitionProgress() = default;
};

class TransitionHelper {
 public:
  static constexpr int32_t kNoNextPanel = -1;

  // What a transition does; handed to the transition panel by Open().
  class OpenParam : public std::enable_shared_from_this<OpenParam> {
   public:
    template <UIKey K>
    OpenParam& SetNextPanelUIID(K uiid) {
      m_NextPanelUIID = UIIdOf(uiid);
      return *this;
    }
    OpenParam& SetTransitionAction(std::shared_ptr<ITransitionAction> action) {
      m_Action = std::move(action);
      return *this;
    }
    OpenParam& SetNeedClosePrePanel(bool needClose) {
      m_NeedClosePrePanel = needClose;
      return *this;
    }
    OpenParam& SetPrePanel(AbstractPanel* panel) {
      m_PrePanel = panel;
      return *this;
    }
    OpenParam& SetOpenParam(UIArgs args) {
      m_Args = std::move(args);
      return *this;
    }
    void Open();

    AbstractPanel* prePanel() const { return m_PrePanel.Get(); }
    int32_t nextPanelUIID() const { return m_NextPanelUIID; }
    bool needClosePrePanel() const { return m_NeedClosePrePanel; }
    const UIArgs& args() const { return m_Args; }
    const std::shared_ptr<ITransitionAction>& action() const { return m_Action; }

   private:
    Kivra::Ref<AbstractPanel> m_PrePanel;
    int32_t m_NextPanelUIID = kNoNextPanel;
    bool m_NeedClosePrePanel = false;
    UIArgs m_Args;
    std::shared_ptr<ITransitionAction> m_Action;
  };

  static std::shared_ptr<OpenParam> CreateBuilder() { return std::make_shared<OpenParam>(); }
};

class TransitionPanel : public AbstractPanel, public ITransitionAction, public ITransitionHandler {
  KIVRA_COMPONENT(TransitionPanel, AbstractPanel)
 public:
  static constexpr int32_t kUIID = int32_t(EngineUI::TransitionPanel);

  // The handler.
  AbstractPanel* transitionPanel() override { return this; }
  void OnTransitionPrepareFinish() override;
  void OnTransitionInFinish() override;
  void OnTransitionOutFinish() override;
  // Its own action: every half done at once.
  ITransitionHandler* transitionHandler() override { return this; }
  void SetTransitionHandler(ITransitionHandler*) override {}
  void OnTransitionDestroy() override {}
  void OnNextPanelReady() override {}
  bool transitionSameTime() override { return false; }
  void PrepareTransition() override { OnTransitionPrepareFinish(); }
  void TransitionIn(AbstractPanel*) override { OnTransitionInFinish(); }
  void TransitionOut(AbstractPanel*) override { OnTransitionOutFinish(); }

  void OnPanelOpen(const UIArgs& args) override;
  void OnClose() override;
  AbstractPanel* nextPanel() const { return m_NextPanel.Get(); }

 protected:
  std::shared_ptr<TransitionHelper::OpenParam> m_OpenParam;

 private:
  // The action and what keeps it: the builder's, or none for the panel itself.
  struct ActionHold {
    ITransitionAction* action = nullptr;
    std::shared_ptr<ITransitionAction> owner;
  };
  ActionHold Action() const { return {m_Action, m_ActionOwner}; }
  void LoadNextPanelRes();
  void OnNextPanelResLoadFinish();
  void OnNextPanelOpen(AbstractPanel* panel);
  void ReleaseLoader();

  Kivra::Own<ResLoader> m_NextPanelResLoader;
  ITransitionAction* m_Action = nullptr;
  std::shared_ptr<ITransitionAction> m_ActionOwner;
  Kivra::Ref<AbstractPanel> m_NextPanel;
};

// Fades a full-screen picture in, and out after an optional pause.
class ColorFadeTransition final : public TransitionPanel {
  KIVRA_COMPONENT(ColorFadeTransition, TransitionPanel, m_FadeImage, m_FadeInDuration, m_FadeOutDelayTime,
                  m_FadeOutDuration)
 public:
  Kivra::Ref<Kivra::RawImage> m_FadeImage;
  float m_FadeInDuration = 0.5f;
  float m_FadeOutDelayTime = 0;
  float m_FadeOutDuration = 1;

  void TransitionIn(AbstractPanel* panel) override;
  void TransitionOut(AbstractPanel* panel) override;
};

// Drives an iris: the opening's radius runs through the picture's material.
class SwitchAnimShaderEffect final : public Kivra::Component {
  KIVRA_COMPONENT(SwitchAnimShaderEffect, Kivra::Component, m_Image, m_Material, m_FadeInDuration, m_FadeOutDuration)
 public:
  Kivra::Ref<Kivra::RawImage> m_Image;
  Kivra::Material m_Material = Kivra::Material::Iris(0.5f, 9.0f / 16.0f);
  float m_FadeInDuration = 1;
  float m_FadeOutDuration = 1;

  void Awake() override;
  void Update() override;
  void FadeIn(std::function<void()> callBack);
  void FadeOut(std::function<void()> callBack);
  float radius() const { return m_Radium; }

 private:
  void Init();
  float m_Radium = 0.5f;
  bool m_HasInit = false;
};

// The iris as a transition action: its template "SwitchAnimShaderAnim" is
// loaded into the transition panel.
class FadeInOutAction final : public ITransitionAction, public std::enable_shared_from_this<FadeInOutAction> {
 public:
  static constexpr const char* kEffectName = "SwitchAnimShaderAnim";
  ~FadeInOutAction() { OnTransitionDestroy(); }
  ITransitionHandler* transitionHandler() override { return Handler(); }
  void SetTransitionHandler(ITransitionHandler* handler) override;
  bool transitionSameTime() override { return false; }
  void PrepareTransition() override;
  void TransitionIn(AbstractPanel* panel) override;
  void TransitionOut(AbstractPanel* panel) override;
  void OnTransitionDestroy() override;
  void OnNextPanelReady() override {}
  SwitchAnimShaderEffect* effect() const { return m_Effect.Get(); }

 private:
  void OnResLoadFinish(bool result);
  // The handler is its panel, which may go first.
  ITransitionHandler* Handler() const { return m_HandlerPanel ? m_Handler : nullptr; }
  ITransitionHandler* m_Handler = nullptr;
  Kivra::Ref<AbstractPanel> m_HandlerPanel;
  Kivra::Own<ResLoader> m_ResLoader;
  Kivra::Ref<SwitchAnimShaderEffect> m_Effect;
};

}  // namespace ZorvFramework
