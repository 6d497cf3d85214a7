#pragma once
// A switch with a check graphic, and a group in which at most one is on.
#include <vector>

#include "Engine/UI/Widgets/Selectable.h"

namespace Kivra {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
  KIVRA_COMPONENT(Toggle, Selectable, isOn, toggleTransition, graphic, group)
 public:
  enum class ToggleTransition { None, Fade };
  bool isOn = true;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;  // shown while on
  Ref<ToggleGroup> group;

  Event<bool> onValueChanged;

  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void OnPointerClick(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic(bool instant);
  bool shown_ = false;
  bool everShown_ = false;
  Ref<ToggleGroup> registered_;
};

KIVRA_ENUM_NAMES(Toggle::ToggleTransition, None, Fade)

class ToggleGroup final : public Component {
  KIVRA_COMPONENT(ToggleGroup, Component, allowSwitchOff)
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  // Called by a toggle that turned on: the others turn off.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Kivra
