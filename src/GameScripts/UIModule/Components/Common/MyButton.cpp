#include "GameScripts/UIModule/Components/Common/MyButton.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(MyButton)
KIVRA_REGISTER_COMPONENT(MyButtonIdle)

void MyButton::AddListener(std::function<void()> action) { onClick.Add(this, std::move(action)); }

void MyButton::Awake() {
  Selectable::Awake();
  if (buttonIdle) AddIdle();
}

void MyButton::AddIdle() {
  if (!GetComponent<MyButtonIdle>()) node()->AddComponent<MyButtonIdle>();
}

void MyButton::RemoveIdle() {
  if (MyButtonIdle* idle = GetComponent<MyButtonIdle>()) idle->DestroyImmediate();
}

void MyButton::OnPointerDown(Kivra::PointerEventData& data) {
  Selectable::OnPointerDown(data);
  RemoveIdle();
  // A press ends the last release, and the pulse it was about to restart.
  _release.Kill();
  if (!playAnimator) return;
  ZorvFramework::TweenHelper::DoScale(node(), 0.95f, 0.1f).SetEase(Kivra::Ease::InOutQuad);
}

void MyButton::OnPointerUp(Kivra::PointerEventData& data) {
  Selectable::OnPointerUp(data);
  if (!playAnimator) {
    if (buttonIdle) AddIdle();
    return;
  }
  // The pulse restarts once the button is back at 1: started from the pressed
  // scale, each of its loops would snap back to 0.95.
  _release = ZorvFramework::TweenHelper::DoScale(node(), 1.0f, 0.1f).SetEase(Kivra::Ease::InOutQuad);
  if (buttonIdle) _release.OnComplete(this, [this] { AddIdle(); });
}

void MyButton::OnPointerClick(Kivra::PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) {
    Kivra::Own<MyButton> keep(this);
    onClick.InvokeSafe("MyButton.onClick");
  }
  // The sound plays whether or not the listeners ran.
  if (playSound) AudioHelper::S().PlaySoundShoot(soundName.empty() ? "button" : soundName);
}

void MyButtonIdle::Awake() {
  seq = Kivra::Sequence::Create();
  seq.Append(Kivra::Tween::Scale(node(), 0.95f, 0.7f).SetEase(Kivra::Ease::InOutQuad))
      .Append(Kivra::Tween::Scale(node(), 1.0f, 0.7f).SetEase(Kivra::Ease::InOutQuad))
      .SetLoops(-1, Kivra::LoopType::Restart)
      .SetLink(this);
  PlayIdle();
}

void MyButtonIdle::PlayIdle() {
  if (seq) seq.Play();
}

void MyButtonIdle::Stop() { seq.Kill(); }

void MyButtonIdle::OnDestroy() {
  seq.Kill();
  Kivra::Tween::KillTarget(node());
  node()->SetLocalScale(Kivra::Vec3(1));
}

}  // namespace MainGame
