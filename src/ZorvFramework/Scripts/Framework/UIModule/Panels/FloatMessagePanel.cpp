/*
 * Shows short texts on pooled items that move from a start to an end position and then fade. The
 * static entry uses the panel the manager finds, or requests one and delivers the text in the
 * answer. Both routes end in ShowMsg, which applies the send interval, takes an item and starts
 * its tweens. The count of animating items links those tweens to Update, which closes the panel
 * when the count is back to zero.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/FloatMessagePanel.h"

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(FloatMessageItem)
KIVRA_REGISTER_COMPONENT(FloatMessagePanel)

namespace {
float RealNow() { return Kivra::Clock::Current().unscaledTime(); }
}  // namespace

void FloatMessageItem::Awake() {
  if (m_Text && m_Text->rectTransform()) m_StartTextHeight = m_Text->rectTransform()->rect().height;
  if (m_Bg) m_BgStartHeight = m_Bg->rect().height;
}

// Growth is measured from the heights Awake stored, not the current ones, so a reused item does
// not grow cumulatively. With a start text height of 30 and a background of 50, a text that
// prefers 70 gives 50 + (70 - 30) = 90.
void FloatMessageItem::SetFloatMsg(const FloatMsg* msg) {
  if (!msg || !m_Text) return;
  m_Text->text = msg->message();
  const float preferred = m_Text->preferredHeight();
  if (m_Bg && preferred > m_StartTextHeight)
    m_Bg->SetSizeWithCurrentAnchors(Kivra::RectTransform::Axis::Vertical,
                                    m_BgStartHeight + (preferred - m_StartTextHeight));
}

void FloatMessagePanel::ShowFloatMsg(const std::string& msg) {
  UIMgr* mgr = UIMgr::S();
  if (!mgr) return;
  if (auto* open = dynamic_cast<FloatMessagePanel*>(mgr->FindPanel(kUIID))) {
    open->ShowMsg(msg);
    return;
  }
  // The text is captured by value because the answer may come after the caller's string is gone.
  // The arguments stay empty, so OnPanelOpen does not play it as well.
  mgr->OpenPanel(kUIID, PanelCallback([msg](AbstractPanel* p) {
                   if (auto* panel = dynamic_cast<FloatMessagePanel*>(p)) panel->ShowMsg(msg);
                 }),
                 UIArgs{});
}

void FloatMessagePanel::InitFloatMessage() {
  if (m_IsInit) return;
  m_MsgList.clear();
  if (GameObjectPoolMgr* pools = GameObjectPoolMgr::S())
    m_GameObjectPool =
        pools->CreatePool("FloatMessagePool", Kivra::Own<Kivra::Object>(m_Prefab.Get()), -1, 5, &UIPoolStrategy::S());
  if (m_Prefab) {
    m_Prefab->SetActive(false);
    if (auto* text = m_Prefab->GetComponentInChildren<Kivra::Text>(true)) m_InitColor = text->color;
  }
  m_IsInit = true;
}

void FloatMessagePanel::PlayFloatMessage(const std::string& msg) {
  if (MonoSingleton::isApplicationQuit()) return;
  ShowMsg(FloatMsg(msg), true);
}

// The comparison is strict and uses unscaled time. With an interval of 0.1 and a last send at
// 10.0, a message at 10.05 is refused and one at 10.2 passes.
bool FloatMessagePanel::CheckIsShowAble() const { return RealNow() - m_LastSendTime > m_SendOffsetTime; }

void FloatMessagePanel::ShowMsg(const FloatMsg& msgVo, bool check) {
  InitFloatMessage();
  if (check && !CheckIsShowAble()) return;
  Kivra::Node* item = m_GameObjectPool ? m_GameObjectPool->Allocate() : nullptr;
  if (!item) return;
  item->SetActive(true);
  // Counted only once an item was really obtained; the completion below takes it off again, and
  // Update relies on the balance.
  ++m_AnimItemCount;
  if (auto* view = item->GetComponent<FloatMessageItem>()) view->SetFloatMsg(&msgVo);
  item->SetParent(m_Root ? m_Root.Get() : node(), true);
  item->SetLocalPosition(m_StartPos);
  auto* bg = item->GetComponentInChildren<Kivra::UIImage>(true);
  auto* text = item->GetComponentInChildren<Kivra::Text>(true);
  if (bg) Kivra::Tween::Fade(bg, 1, 0.05f);
  // A recycled item comes back with its text faded to 0, so the template's colour is restored
  // here.
  if (text) text->color = m_InitColor;
  Kivra::Ref<FloatMessagePanel> self(this);
  Kivra::Ref<Kivra::Node> itemRef(item);
  Kivra::Ref<Kivra::UIImage> bgRef(bg);
  Kivra::Ref<Kivra::Text> textRef(text);
  Kivra::Tween::LocalMove(item, m_EndPos, m_AnimTime)
      .SetEase(Kivra::Ease::Linear)
      .OnComplete([self, itemRef, bgRef, textRef] {
        if (!self) return;
        if (bgRef) Kivra::Tween::Fade(bgRef.Get(), 0, self->m_FadeTime);
        auto done = [self, itemRef] {
          if (!self) return;
          if (itemRef && self->m_GameObjectPool) self->m_GameObjectPool->Recycle(itemRef.Get());
          --self->m_AnimItemCount;
        };
        if (textRef)
          Kivra::Tween::Fade(textRef.Get(), 0, self->m_FadeTime).OnComplete(std::move(done));
        else
          done();
      });
  m_LastSendTime = RealNow();
}

void FloatMessagePanel::OnPanelOpen(const UIArgs& args) {
  if (args.empty()) return;
  // The cast matches std::string exactly; an argument of another type, a character pointer
  // included, is ignored.
  if (auto* s = std::any_cast<std::string>(&args[0])) PlayFloatMessage(*s);
}

void FloatMessagePanel::Update() {
  if (!m_IsOpen) return;
  if (!m_MsgList.empty() && CheckIsShowAble()) {
    FloatMsg top = std::move(m_MsgList.back());
    m_MsgList.pop_back();
    ShowMsg(top, false);
  } else if (m_MsgList.empty() && m_AnimItemCount <= 0) {
    CloseSelfPanel();
  }
}

void FloatMessagePanel::BeforeDestroy() {
  if (m_GameObjectPool) m_GameObjectPool->RemoveAllObject(true, false);
  m_GameObjectPool = {};
}

}  // namespace ZorvFramework
