#pragma once
// Turns the pointer events of one element into a tap, the start of a long
// press and its end. A long press never also gives a tap.
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"

namespace MainGame {

class BaseTouch : public Kivra::Component,
                  public Kivra::IPointerDownHandler,
                  public Kivra::IPointerUpHandler,
                  public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(BaseTouch, Kivra::Component)
 public:
  static constexpr float LongPressThreshold = 0.5f;

  void OnPointerDown(Kivra::PointerEventData& eventData) override;
  void OnPointerUp(Kivra::PointerEventData& eventData) override;
  void OnPointerClick(Kivra::PointerEventData& eventData) override;

  // Hooks; empty here. Overrides call the base first.
  virtual void OnTouchClick() {}
  virtual void OnLongTouchClick() {}
  virtual void OnLongTouchEnd() {}

  void Update() override;

  bool isPointerDown() const { return _isPointerDown; }
  bool longPressTriggered() const { return _longPressTriggered; }

 protected:
  bool _isPointerDown = false;
  float _pointerDownTimer = 0;
  bool _longPressTriggered = false;
};

}  // namespace MainGame
