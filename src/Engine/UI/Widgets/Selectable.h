#pragma once
// Widgets a player presses. Every one shows its state (normal, highlighted,
// pressed, selected, disabled) by tinting its target graphic, by scaling, or
// both. A widget that is not interactable, or sits under a canvas group that
// forbids interaction, still receives pointer events; it just does not act.
#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

class Graphic;
class Node;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  KIVRA_FIELDS(ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier,
               fadeDuration)
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  KIVRA_COMPONENT(Selectable, Component, interactable, transition, targetGraphic, colors, pressedScale, scaleTarget)
 public:
  enum class Transition { None, ColorTint, Scale, ColorTintAndScale };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // default: the graphic on the widget's node
  ColorBlock colors;
  float pressedScale = 0.95f;
  Ref<Node> scaleTarget;  // default: the widget's node

  // Interactable here and allowed by every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return down_ && inside_; }
  State currentState() const { return state_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Shows the current state; `instant` skips the fade.
  void Refresh(bool instant);

 private:
  State Evaluate() const;
  Node* ScaleNode() const;
  State state_ = State::Normal;
  bool down_ = false, inside_ = false, selected_ = false;
  bool scaled_ = false;
  Vec3 restScale_{1};
};

KIVRA_ENUM_NAMES(Selectable::Transition, None, ColorTint, Scale, ColorTintAndScale)

class Button final : public Selectable, public IPointerClickHandler {
  KIVRA_COMPONENT(Button, Selectable)
 public:
  // Raised by a click on an interactable button; a listener that throws is
  // logged and the others still run.
  Event<> onClick;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Kivra
