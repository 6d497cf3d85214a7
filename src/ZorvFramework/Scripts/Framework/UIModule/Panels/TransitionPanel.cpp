/*
 * Runs a transition between panels as a chain of steps passed back and forth between the panel and
 * an action. The action prepares, covers and uncovers, and reports each end through the handler's
 * finish methods; the panel loads and opens the next panel in between. Normally the order is
 * prepare, in, load, open, out; in same-time mode loading and opening come first, then in and out
 * start together. The action is either supplied with the open parameter or the panel itself.
 * Closing the panel drops all state of the run.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/TransitionPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(TransitionPanel)
KIVRA_REGISTER_COMPONENT(ColorFadeTransition)
KIVRA_REGISTER_COMPONENT(SwitchAnimShaderEffect)

void TransitionHelper::OpenParam::Open() {
  // The shared pointer in the arguments keeps the parameter alive until the panel takes it, so
  // this object must itself be owned by a shared_ptr.
  if (UIMgr* mgr = UIMgr::S()) mgr->OpenTopPanel(TransitionPanel::kUIID, PanelCallback(), UIArgs{shared_from_this()});
}

// ---- the steps ----------------------------------------------------------------
// Each step holds its own copies of the builder and the action: with covers
// that finish at once the whole transition, its close included, runs inside
// one step.

void TransitionPanel::OnPanelOpen(const UIArgs& args) {
  m_OpenParam = nullptr;
  if (!args.empty())
    if (auto* p = std::any_cast<std::shared_ptr<TransitionHelper::OpenParam>>(&args[0])) m_OpenParam = *p;
  if (!m_OpenParam) {
    CloseSelfPanel();
    return;
  }
  m_ActionOwner = m_OpenParam->action();
  // Without a supplied action the panel plays that role itself, and m_ActionOwner stays empty so
  // that the panel does not own itself.
  m_Action = m_ActionOwner ? m_ActionOwner.get() : static_cast<ITransitionAction*>(this);
  const ActionHold hold = Action();
  // The handler must be known before preparation starts: FadeInOutAction binds its load listener
  // to the handler's panel and reports back through it.
  hold.action->SetTransitionHandler(this);
  hold.action->PrepareTransition();
}

void TransitionPanel::OnTransitionPrepareFinish() {
  const ActionHold hold = Action();
  auto param = m_OpenParam;
  if (!hold.action || !param) return;
  if (hold.action->transitionSameTime())
    LoadNextPanelRes();
  else
    hold.action->TransitionIn(param->prePanel());
}

void TransitionPanel::OnTransitionInFinish() {
  const ActionHold hold = Action();
  auto param = m_OpenParam;
  if (!hold.action || !param) return;
  // In the normal order the next panel is loaded only now, behind the finished cover. This call
  // can run the transition to its end and clear m_OpenParam, which is why the lines below read the
  // local copy.
  if (!hold.action->transitionSameTime()) LoadNextPanelRes();
  if (param->needClosePrePanel() && param->prePanel())
    if (UIMgr* mgr = UIMgr::S()) mgr->ClosePanel(param->prePanel());
}

void TransitionPanel::LoadNextPanelRes() {
  auto param = m_OpenParam;
  if (!param) return;
  if (m_NextPanelResLoader)
    m_NextPanelResLoader->ReleaseAllRes();
  else
    m_NextPanelResLoader = ResLoader::Allocate("SwitchAnimPanel");
  const int32_t next = param->nextPanelUIID();
  // A transition without a next panel skips loading and carries on with a null panel.
  if (next == TransitionHelper::kNoNextPanel) {
    OnNextPanelResLoadFinish();
    return;
  }
  UIData* data = UIDataTable::GetById(next);
  if (!data) {
    // Nothing to open: the cover goes out rather than staying up.
    Kivra::Log::Error("TransitionPanel: no panel registered under UI id " + std::to_string(next));
    OnNextPanelOpen(nullptr);
    return;
  }
  m_NextPanelResLoader->Add2Load(data->name());
  Kivra::Ref<TransitionPanel> self(this);
  // Loading may outlast the panel, so the completion checks the reference before it continues.
  m_NextPanelResLoader->LoadAsync([self] {
    if (self) self->OnNextPanelResLoadFinish();
  });
}

void TransitionPanel::OnNextPanelResLoadFinish() {
  const ActionHold hold = Action();
  auto param = m_OpenParam;
  if (!hold.action || !param) return;
  if (param->nextPanelUIID() != TransitionHelper::kNoNextPanel) {
    if (UIMgr* mgr = UIMgr::S())
      mgr->OpenPanel(param->nextPanelUIID(), PanelCallback(this, &TransitionPanel::OnNextPanelOpen), param->args());
  } else {
    OnNextPanelOpen(nullptr);
  }
  // The open answer may already have arrived inside OpenPanel and even closed this panel; the hold
  // keeps the action usable here.
  hold.action->OnNextPanelReady();
}

void TransitionPanel::OnNextPanelOpen(AbstractPanel* panel) {
  const ActionHold hold = Action();
  auto param = m_OpenParam;
  ReleaseLoader();  // the next panel's own record holds its resources now
  if (!hold.action || !param) return;
  m_NextPanel = panel;
  // In same-time mode the cover has not started yet, so both halves are launched here back to
  // back.
  if (hold.action->transitionSameTime()) hold.action->TransitionIn(param->prePanel());
  hold.action->TransitionOut(panel);
}

void TransitionPanel::OnTransitionOutFinish() {
  // Copied first, since the hook on the next panel runs outside code and OnClose clears
  // m_NextPanel.
  Kivra::Ref<AbstractPanel> next = m_NextPanel;
  if (next) next->OnTransitionFinish(true);
  CloseSelfPanel();
}

void TransitionPanel::OnClose() {
  const ActionHold hold = Action();
  // The action is told before its owner is released, so it can still give back what it loaded.
  if (hold.action) hold.action->OnTransitionDestroy();
  m_OpenParam = nullptr;
  m_Action = nullptr;
  m_ActionOwner = nullptr;
  m_NextPanel = nullptr;
  ReleaseLoader();
}

void TransitionPanel::ReleaseLoader() {
  // Reached both when the next panel opens and on close, so a second call finds nothing and
  // returns.
  if (!m_NextPanelResLoader) return;
  m_NextPanelResLoader->Recycle2Cache();
  m_NextPanelResLoader = {};
}

// ---- colour fade --------------------------------------------------------------

void ColorFadeTransition::TransitionIn(AbstractPanel*) {
  // With no image to fade, the half reports its end at once; otherwise the transition would wait
  // forever.
  if (!m_FadeImage) {
    OnTransitionInFinish();
    return;
  }
  Kivra::Color c = m_FadeImage->color;
  c.a = 0;
  m_FadeImage->color = c;
  Kivra::Tween::Fade(m_FadeImage.Get(), 1, m_FadeInDuration).SetEase(Kivra::Ease::Linear).OnComplete(this, [this] {
    OnTransitionInFinish();
  });
}

void ColorFadeTransition::TransitionOut(AbstractPanel*) {
  if (!m_FadeImage) {
    OnTransitionOutFinish();
    return;
  }
  Kivra::Tween fade = Kivra::Tween::Fade(m_FadeImage.Get(), 0, m_FadeOutDuration).SetEase(Kivra::Ease::Linear);
  if (m_FadeOutDelayTime > 0) {
    // The delay holds the cover before the fade starts: a delay of 0.2 and a fade of 0.5 report
    // the end after 0.7. Only the sequence reports in this branch, so the finish step runs once.
    Kivra::Sequence::Create().AppendInterval(m_FadeOutDelayTime).Append(fade).OnComplete(this, [this] {
      OnTransitionOutFinish();
    });
  } else {
    fade.OnComplete(this, [this] { OnTransitionOutFinish(); });
  }
}

// ---- iris ---------------------------------------------------------------------

void SwitchAnimShaderEffect::Init() {
  // Awake and both fades call this, so a fade works whichever comes first.
  if (m_HasInit) return;
  m_HasInit = true;
  if (!m_Image) m_Image = GetComponent<Kivra::RawImage>();
}

void SwitchAnimShaderEffect::Awake() {
  Init();
  Update();
}

void SwitchAnimShaderEffect::Update() {
  // The tweens change only m_Radium; this step carries the value to the image's material each
  // frame.
  m_Material.params.x = m_Radium;
  if (m_Image) m_Image->material = m_Material;
}

void SwitchAnimShaderEffect::FadeIn(std::function<void()> callBack) {
  Init();
  m_Radium = 0.46f;
  Kivra::Tween::To<float>([this] { return m_Radium; }, [this](float v) { m_Radium = v; }, -0.1f, m_FadeInDuration)
      .SetTarget(this)
      .OnComplete(std::move(callBack));
}

void SwitchAnimShaderEffect::FadeOut(std::function<void()> callBack) {
  Init();
  // Set before the tween is created, since the getter supplies its starting value. InQuad starts
  // slowly: at half time the value is -0.1 + 0.56 * 0.25 = 0.04.
  m_Radium = -0.1f;
  Kivra::Tween::To<float>([this] { return m_Radium; }, [this](float v) { m_Radium = v; }, 0.46f, m_FadeOutDuration)
      .SetEase(Kivra::Ease::InQuad)
      .SetTarget(this)
      .OnComplete(std::move(callBack));
}

void FadeInOutAction::SetTransitionHandler(ITransitionHandler* handler) {
  m_Handler = handler;
  m_HandlerPanel = handler ? handler->transitionPanel() : nullptr;
}

void FadeInOutAction::PrepareTransition() {
  if (m_ResLoader)
    m_ResLoader->ReleaseAllRes();
  else
    m_ResLoader = ResLoader::Allocate("FadeInOutAnim");
  // The weak reference lets a pending load outlive the action without calling into it. It needs a
  // shared_ptr owner; otherwise the lock fails and preparation never reports its end.
  std::weak_ptr<FadeInOutAction> weak = weak_from_this();
  m_ResLoader->Add2Load(kEffectName, ResListener::Bind(m_HandlerPanel.Get(), [weak](bool ok, IRes*) {
                          if (auto self = weak.lock()) self->OnResLoadFinish(ok);
                        }));
  m_ResLoader->LoadAsync();
}

void FadeInOutAction::OnResLoadFinish(bool result) {
  ITransitionHandler* handler = Handler();
  if (!handler) return;
  Kivra::Own<Kivra::Node> effect;
  // A failed load, a missing asset and an asset that is no template all leave the effect empty,
  // and preparation is still reported as finished.
  if (result)
    if (auto tpl = m_ResLoader->LoadSync(kEffectName))
      if (auto* t = dynamic_cast<Kivra::Template*>(tpl.Get()))
        effect = t->Instantiate(handler->transitionPanel()->node());
  if (effect) {
    UIHelper::AttachUI(effect.Get(), handler->transitionPanel()->node());
    m_Effect = effect->GetComponent<SwitchAnimShaderEffect>();
  }
  // Without the effect the halves pass at once rather than leave a cover up.
  if (!m_Effect) Kivra::Log::Error(std::string("FadeInOutAction: no effect from \"") + kEffectName + "\"");
  handler->OnTransitionPrepareFinish();
}

void FadeInOutAction::TransitionIn(AbstractPanel*) {
  std::weak_ptr<FadeInOutAction> weak = weak_from_this();
  auto done = [weak] {
    // The handler is looked up when the fade ends, not when it starts, as the panel may have gone
    // in between.
    if (auto self = weak.lock())
      if (ITransitionHandler* h = self->Handler()) h->OnTransitionInFinish();
  };
  if (m_Effect)
    m_Effect->FadeIn(done);
  else
    done();
}

void FadeInOutAction::TransitionOut(AbstractPanel*) {
  std::weak_ptr<FadeInOutAction> weak = weak_from_this();
  auto done = [weak] {
    if (auto self = weak.lock())
      if (ITransitionHandler* h = self->Handler()) h->OnTransitionOutFinish();
  };
  if (m_Effect)
    m_Effect->FadeOut(done);
  else
    done();
}

void FadeInOutAction::OnTransitionDestroy() {
  if (!m_ResLoader) return;
  m_ResLoader->Recycle2Cache();
  m_ResLoader = {};
}

}  // namespace ZorvFramework
