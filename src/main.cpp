// The game's entry: no arguments, no environment of its own.
#include <cstdio>
#include <string>

#include "Engine/App/App.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "Host/Paths.h"
#include "Host/SingleInstance.h"

namespace {

// TEMPORARY, until the start-up screens exist: the registered start runs the
// start-up stages without a screen of its own, so a first screen from a
// template stands over it. The debug tools act on the automation switch.
void ShowFirstScreen() {
  Kivra::Own<Kivra::Node> screen = Kivra::Instantiate("Dev/FirstScreen");
  if (!screen) return;
  Kivra::Node* play = screen->Find("+Play");
  if (!play) return;
  if (auto* button = play->GetComponent<Kivra::Button>())
    button->onClick.Add(play, [play] {
      if (auto* label = play->Find("Label")) label->GetComponent<Kivra::Text>()->text = "Soon!";
    });
}

}  // namespace

int main() {
  // Two copies would write one saved state; the claim says so itself.
  if (!Host::ClaimSingleInstance(Host::DataFolder())) return 1;
  std::string error;
  auto app = Kivra::App::Create({}, &error);
  if (!app) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  app->RunStart();
  ShowFirstScreen();
  return app->Run();
}
