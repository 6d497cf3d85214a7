#pragma once
// The button of every screen: a press squeeze, an optional idle pulse that
// draws the eye while it is not held, and a click sound. It adds no debounce:
// callers that must not run twice guard themselves.
#include <functional>
#include <string>

#include "Engine/Core/Delegate.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace MainGame {

class MyButtonIdle;

class MyButton : public Kivra::Selectable, public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(MyButton, Kivra::Selectable, playAnimator, buttonIdle, playSound, soundName)
 public:
  bool playAnimator = true;
  bool buttonIdle = false;
  bool playSound = true;
  std::string soundName = "button";

  // Raised by a primary click on an active, interactable button, in the order added.
  Kivra::Event<> onClick;
  // Listeners stay for the button's life; a lambda is tied to the button.
  void AddListener(std::function<void()> action);
  template <class T>
  void AddListener(T* owner, void (T::*method)()) {
    onClick.Add(Kivra::Delegate<void()>(owner, method));
  }

  void Awake() override;
  void OnPointerDown(Kivra::PointerEventData& data) override;
  void OnPointerUp(Kivra::PointerEventData& data) override;
  void OnPointerClick(Kivra::PointerEventData& data) override;

 private:
  void AddIdle();
  void RemoveIdle();

  // The scale back to 1 after a release; the pulse restarts when it ends.
  Kivra::Tween _release;
};

// The endless "breathing" of a button: 0.95 and back, 0.7 s each way.
class MyButtonIdle : public Kivra::Component {
  KIVRA_COMPONENT(MyButtonIdle, Kivra::Component)
 public:
  Kivra::Sequence seq;
  void Awake() override;
  void OnDestroy() override;
  void PlayIdle();
  void Stop();
};

}  // namespace MainGame
