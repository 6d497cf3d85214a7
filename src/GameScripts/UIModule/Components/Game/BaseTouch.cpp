/*
 * Times a press frame by frame and reports a long one as soon as it reaches 0.5 s, without waiting
 * for release.
 */
#include "GameScripts/UIModule/Components/Game/BaseTouch.h"

#include "Engine/Core/Clock.h"

namespace MainGame {

KIVRA_REGISTER_ABSTRACT(BaseTouch)

void BaseTouch::OnPointerDown(Kivra::PointerEventData&) {
  // A second finger during a held long press changes nothing.
  if (_longPressTriggered && _isPointerDown) return;
  _pointerDownTimer = 0;
  _isPointerDown = true;
  _longPressTriggered = false;
}

void BaseTouch::OnPointerUp(Kivra::PointerEventData&) {
  // The flag stays set after the release so that OnPointerClick can still tell a long press from a
  // tap and then clear it.
  if (_longPressTriggered) OnLongTouchEnd();
  _isPointerDown = false;
}

void BaseTouch::OnPointerClick(Kivra::PointerEventData&) {
  if (!_longPressTriggered) OnTouchClick();
  _longPressTriggered = false;
}

void BaseTouch::Update() {
  if (!_isPointerDown || _longPressTriggered) return;
  _pointerDownTimer += Kivra::Clock::Current().deltaTime();
  if (_pointerDownTimer >= LongPressThreshold) {
    _longPressTriggered = true;
    OnLongTouchClick();
  }
}

}  // namespace MainGame
