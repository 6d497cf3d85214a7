/*
 * Switches a toggle on clicks or calls, fades its graphic to match, and lets a group turn its
 * other members off. A toggle joins its group while enabled; when one turns on, Set has the group
 * switch off the rest before the toggle's own event is raised. isOn may also be written directly,
 * in which case Update only refreshes the graphic and the group isn't told.
 */
#include "Engine/UI/Widgets/Toggle.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Toggle)
KIVRA_REGISTER_COMPONENT(ToggleGroup)

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group) {
    group->Register(this);
    // Remembers the group actually joined, so OnDisable leaves that one even if group was changed
    // in between.
    registered_ = group;
  }
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  if (registered_) registered_->Unregister(this);
  registered_.Reset();
  Selectable::OnDisable();
}

void Toggle::Update() {
  Selectable::Update();
  // A template or code may set isOn directly: show it.
  if (isOn != shown_) ShowGraphic(false);
}

void Toggle::ShowGraphic(bool instant) {
  shown_ = isOn;
  if (!graphic) return;
  const bool fade = !instant && everShown_ && toggleTransition == ToggleTransition::Fade;
  graphic->CrossFadeColor({1, 1, 1, isOn ? 1.0f : 0.0f}, fade ? 0.1f : 0.0f);
  everShown_ = true;
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  // The last one on in a group that must keep one stays on.
  if (!on && group && group->isActiveAndEnabled() && !group->allowSwitchOff && isOn &&
      group->GetFirstActiveToggle() == this)
    return;
  isOn = on;
  if (on && group && group->isActiveAndEnabled()) group->NotifyToggleOn(this, notify);
  ShowGraphic(false);
  if (notify) onValueChanged.InvokeSafe("Toggle.onValueChanged", on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Holds the toggle during the call, since listeners run inside it and may drop other references.
  Own<Toggle> keep(this);
  SetIsOn(!isOn);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Raw() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Raw() == t; });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn && t->isActiveAndEnabled()) return t;
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Works on a copy because listeners may enable or disable toggles, which changes toggles_ during
  // the loop.
  auto list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.Get();
    if (!t || t == toggle || !t->isOn) continue;
    // Written directly rather than through Set, which could refuse: the new toggle is already on,
    // but an older one earlier in the list would still be found as the first active one.
    t->isOn = false;
    t->ShowGraphic(false);
    if (notify) t->onValueChanged.InvokeSafe("Toggle.onValueChanged", false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  // Lifted for the loop, or Set would keep the last active toggle on; restored afterwards.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.Get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::Start() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isActiveAndEnabled()) {
      t->SetIsOn(true);
      return;
    }
}

}  // namespace Kivra
