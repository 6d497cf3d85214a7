/*
 * Implements the runtime side of small widgets that work independently of each other. Toggle state
 * objects follow the toggle's change event, the pop-up placer works from a screen point, and the
 * fitters take their size from corner points or from another rectangle. The pop-up and the count
 * label animate their scale, and both kill the earlier animation first so that two never drive the
 * same scale.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Widgets/SmallComponents.h"

#include <cmath>

#include "Engine/App/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Tools/LayerDefine.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(PopButton)
KIVRA_REGISTER_COMPONENT(ToggleExtend)
KIVRA_REGISTER_COMPONENT(UIClickSoundComponent)
KIVRA_REGISTER_COMPONENT(RaycastArea)
KIVRA_REGISTER_COMPONENT(RaycastTarget)
KIVRA_REGISTER_COMPONENT(PositionAdjuster)
KIVRA_REGISTER_COMPONENT(RectTransformModify)
KIVRA_REGISTER_COMPONENT(SizeAdjuster)
KIVRA_REGISTER_COMPONENT(TextCountChanger)

using Kivra::Vec2;
using Kivra::Vec3;

void ToggleExtend::Awake() {
  if (!m_Toggle) m_Toggle = GetComponent<Kivra::Toggle>();
  if (!m_Toggle) return;
  m_Toggle->onValueChanged.Add(this, &ToggleExtend::OnToggleValueChange);
  // Applied once by hand so that both state objects match the toggle before it first changes.
  OnToggleValueChange(m_Toggle->isOn);
}

void ToggleExtend::OnToggleValueChange(bool value) {
  if (m_EnableStateRoot) m_EnableStateRoot->SetActive(value);
  if (m_DisableStateRoot) m_DisableStateRoot->SetActive(!value);
}

// The old object is switched off before it is let go, since nothing here would update it
// afterwards. Null just empties the slot.
void ToggleExtend::SetEnableStateRoot(Kivra::Node* go) {
  if (m_EnableStateRoot) m_EnableStateRoot->SetActive(false);
  if (go) go->SetActive(isOn());
  m_EnableStateRoot = go;
}

void ToggleExtend::SetDisableStateRoot(Kivra::Node* go) {
  if (m_DisableStateRoot) m_DisableStateRoot->SetActive(false);
  if (go) go->SetActive(!isOn());
  m_DisableStateRoot = go;
}

void UIClickSoundComponent::PlaySound() {
  // The widget's own name wins; an empty one falls back to the default shared by every instance.
  const std::string& name = !soundName.empty() ? soundName : defaultSoundName;
  if (name.empty()) {
    Kivra::Log::Error("sound name is null!!!");
    return;
  }
  if (AudioMgr* audio = AudioMgr::S()) audio->PlaySound(name, false, nullptr, -1);
}

void RaycastArea::OnPopulateMesh(Kivra::VertexHelper& vh) {
  vh.Clear();
  node()->SetLayer(LayerDefine::LAYER_HIDE_UI);
}

void PositionAdjuster::Awake() {
  // Measured once on waking, from this component's own rectangle; AdjustPositionAt uses it as the
  // left and lower bounds.
  if (auto* rt = rectTransform()) m_ParentRect = rt->rect();
}

void PositionAdjuster::AdjustPosition() { AdjustPositionAt(Kivra::Input::pointerPosition()); }

void PositionAdjuster::AdjustPositionAt(Vec2 screen) {
  if (!m_Root) return;
  Kivra::Node* root = m_Root->node();
  // A tween left from the previous call would go on changing the scale that is reset below.
  Kivra::Tween::KillTarget(root);
  root->SetLocalScale({1, 1, 1});
  m_Root->SetPivot(m_CenterVec);
  // Screen-space canvases put world units on screen pixels.
  const Vec2 size = Kivra::UISystem::Get().screenSize();
  const Vec2 v{screen.x / size.x, screen.y / size.y};
  root->SetPosition(Vec3(screen, 0));
  Vec3 local = root->localPosition() + Vec3(m_Offset, 0);
  local.z = 0;
  root->SetLocalPosition(local);
  const Kivra::Rect r = m_Root->rect();
  // Pivot 0 lets the pop-up extend right and 1 left. With local x -350, width 200 and a bound of
  // -400, the left edge would be -450, so 0 is chosen. Otherwise the pointer's half of the screen
  // decides: 0.8 across gives 1.
  const float px = local.x - r.width / 2 < m_ParentRect.x ? 0.0f : (v.x > 0.5f ? 1.0f : 0.0f);
  const float py = local.y - r.height / 2 < m_ParentRect.y ? 0.0f : (v.y > 0.5f ? 1.0f : 0.0f);
  m_Root->SetPivot({px, py});
  // Set again after the pivot change, so that the new pivot rests on the pointer's point plus the
  // offset.
  root->SetLocalPosition(local);
  if (m_AnimTime > 0) {
    root->SetLocalScale({0, 0, 0});
    Kivra::Tween::Scale(root, 1.0f, m_AnimTime).SetEase(m_AnimEase);
  }
}

void RectTransformModify::Awake() {
  m_RectTransform = rectTransform();
  if (!m_RectTransform) m_RectTransform = node()->AddComponent<Kivra::RectTransform>();
}

void RectTransformModify::SetLocatingPoints(const std::vector<Vec3>& vec, Vec2 sizeOffset, Vec2 positionOffset) {
  if (vec.size() < 4) return;
  UpdateRectTransform(vec, sizeOffset, positionOffset);
}

void RectTransformModify::UpdateRectTransform(const std::vector<Vec3>& vec, Vec2 sizeOffset, Vec2 positionOffset) {
  if (!m_RectTransform) return;
  // Opposite corners give both centre and size: (0, 0) and (100, 40) make position (50, 20) and
  // size 100 x 40. The absolute difference lets the corners come in either order.
  const Vec3 mid = (vec[0] + vec[2]) / 2.0f;
  node()->SetLocalPosition({mid.x + positionOffset.x, mid.y + positionOffset.y, 0});
  m_RectTransform->SetSizeDelta(
      {std::abs(vec[2].x - vec[0].x) + sizeOffset.x, std::abs(vec[2].y - vec[0].y) + sizeOffset.y});
}

void SizeAdjuster::Update() {
  if (!m_Target || !m_SelfTransform) return;
  const Kivra::Rect r = m_Target->rect();
  m_SelfTransform->SetSizeDelta(Vec2(r.width, r.height) + m_Offset);
}

void TextCountChanger::Awake() {
  if (!m_Label) m_Label = GetComponent<Kivra::Text>();
}

void TextCountChanger::SetCount(int count, bool anim) {
  // Tests the count before the change: with `anim` set, going from -1 or 0 to 5 doesn't pop, but
  // setting 5 over 5 does.
  if (m_Count > 0 && anim) PlayPopAnim();
  m_Count = count;
  if (m_Label) m_Label->text = std::to_string(count);
}

void TextCountChanger::PlayPopAnim() {
  m_Tweener.Kill();
  m_Tweener = Kivra::Sequence::Create();
  m_Tweener.Append(Kivra::Tween::Scale(node(), 1.2f, 0.3f))
      .Append(Kivra::Tween::Scale(node(), 1.0f, 0.2f))
      .OnComplete(this, [this] { m_Tweener = {}; });
}

void UICenterHelper::CenterImageWithText(Kivra::UIImage* img, Kivra::Text* text, float offset) {
  if (!img || !text || !img->rectTransform()) return;
  const float t = text->preferredWidth();
  const float w = img->rectTransform()->rect().width;
  // A text of 100, an image of 40 and an offset of 10 span 150, so left is -75, the image goes to
  // -55 and the text to -25. The sums fit an image pivoted at its centre and a text pivoted at its
  // left edge.
  const float left = -(t + w + offset) / 2;
  Vec3 ip = img->node()->localPosition();
  img->node()->SetLocalPosition({left + w / 2, ip.y, ip.z});
  Vec3 tp = text->node()->localPosition();
  text->node()->SetLocalPosition({left + w + offset, tp.y, tp.z});
}

}  // namespace ZorvFramework
