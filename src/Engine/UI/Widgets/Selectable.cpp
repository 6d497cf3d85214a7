/*
 * Boils pointer, selection and interactability down to one state and shows it by tint, scale or
 * both. The pointer handlers set a flag and refresh at once, while selection only sets its flag;
 * Update sees that a fresh evaluation differs from the state last shown and refreshes then. A
 * press scales from a remembered rest scale, which release or disabling puts back.
 */
#include "Engine/UI/Widgets/Selectable.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Selectable)
KIVRA_REGISTER_COMPONENT(Button)

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(node()); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

Node* Selectable::ScaleNode() const { return scaleTarget ? scaleTarget.Get() : node(); }

// The order of the tests is the priority: a selected widget shows pressed while held. Sliding off
// it while holding ends the pressed look, because IsPressed also needs the pointer inside.
Selectable::State Selectable::Evaluate() const {
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  if (selected_) return State::Selected;
  if (inside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Refresh(bool instant) {
  state_ = Evaluate();
  const bool tint = transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
  const bool scale = transition == Transition::Scale || transition == Transition::ColorTintAndScale;
  if (tint && targetGraphic) {
    Color c = colors.normalColor;
    switch (state_) {
      case State::Highlighted:
        c = colors.highlightedColor;
        break;
      case State::Pressed:
        c = colors.pressedColor;
        break;
      case State::Selected:
        c = colors.selectedColor;
        break;
      case State::Disabled:
        c = colors.disabledColor;
        break;
      case State::Normal:
        break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha as well, so a disabled alpha of 0.5 with a multiplier of 2
    // becomes 1.
    targetGraphic->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0 : colors.fadeDuration);
  }
  if (Node* n = ScaleNode(); scale && n) {
    const bool want = state_ == State::Pressed;
    // Saves the rest scale once per press. Without the flag, a second refresh while held would
    // take 0.95 as the rest scale and shrink to 0.9025.
    if (want && !scaled_) {
      restScale_ = n->localScale();
      n->SetLocalScale(restScale_ * pressedScale);
      scaled_ = true;
    } else if (!want && scaled_) {
      // Any scale set by other code during the press is replaced by the one saved at its start.
      n->SetLocalScale(restScale_);
      scaled_ = false;
    }
  }
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
  // Cleared so that the widget does not come back pressed or highlighted from events before it was
  // disabled.
  down_ = inside_ = selected_ = false;
  if (scaled_)
    if (Node* n = ScaleNode()) n->SetLocalScale(restScale_);
  scaled_ = false;
  // Drops the tint at once; OnEnable applies the right one again, also without a fade.
  if (targetGraphic) targetGraphic->CrossFadeColor(Color::White(), 0);
}

void Selectable::Update() {
  // Interactability can change under the widget (a canvas group above it).
  if (Evaluate() != state_) Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
  down_ = true;
  Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  down_ = false;
  Refresh(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  Refresh(false);
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Keeps the button alive if a listener drops it during the click.
  Own<Button> keep(this);
  onClick.InvokeSafe("Button.onClick");
}

}  // namespace Kivra
