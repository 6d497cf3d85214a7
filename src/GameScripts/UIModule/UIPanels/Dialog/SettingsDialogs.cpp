/*
 * Adds click actions to buttons, with a sound for the plain kind, and maps an opener's number to
 * its analytics name.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"

#include "GameScripts/Helper/AudioHelper.h"

namespace MainGame {

void OnButtonClick(Kivra::Button* button, Kivra::Object* owner, std::function<void()> action) {
  // A panel may pass an unbound button: nothing is wired then, and the action is dropped.
  if (!button) return;
  button->onClick.Add(owner, [action = std::move(action)] {
    AudioHelper::S().PlaySoundShoot("button");
    action();
  });
}

void OnButtonClick(MyButton* button, Kivra::Object* owner, std::function<void()> action) {
  if (button) button->onClick.Add(owner, std::move(action));
}

std::string SettingsFromName(int from) {
  switch (from) {
    case 1:
      return "home";
    case 2:
      return "game";
    case 3:
      return "ending";
    default:
      return "None";
  }
}

}  // namespace MainGame
