#pragma once
// What the settings dialog and the dialogs it leads to (language, skin,
// notification permission, restore) share: button wiring with the click
// sound, and the analytics name of where settings was opened from.
#include <functional>
#include <string>

#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"

namespace MainGame {

// Wires a button of a panel: the click sound, then the action, while the
// owner lives. Panels are made anew at each opening, so wiring once per
// opening never doubles a listener.
void OnButtonClick(Kivra::Button* button, Kivra::Object* owner, std::function<void()> action);
// The game's button plays its own sound.
void OnButtonClick(MyButton* button, Kivra::Object* owner, std::function<void()> action);

// The analytics name of the settings dialog's opener: "home", "game",
// "ending", else "None".
std::string SettingsFromName(int from);

}  // namespace MainGame
