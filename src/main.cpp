// The game's entry: no arguments, no environment of its own.
#include <cstdio>
#include <string>

#include "Engine/App/App.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Automation/Automation.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace {

// TEMPORARY, until the framework's start-up registers the real first scene
// (App::RegisterStart): a first screen from a template, and the automation
// switch read here rather than by the debug tools.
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

void StartAutomationWhenSwitchedOn() {
  auto config = Kivra::Resources::Load<Kivra::TextAsset>("Config/AppConfig");
  if (!config) return;
  std::string error;
  auto v = Kivra::Json::Parse(config->text(), &error);
  if (!v) {
    Kivra::Log::Errorf("Config/AppConfig: {}", error);
    return;
  }
  const Kivra::Value* on = v->Find("supportUIAutomation");
  if (!on || !on->AsBool()) return;
  const Kivra::Value* port = v->Find("uiAutomationPort");
  Kivra::Automation::Start(port ? int(port->AsInt(5001)) : 5001);
}

}  // namespace

int main() {
  std::string error;
  auto app = Kivra::App::Create({}, &error);
  if (!app) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!app->RunStart()) {
    ShowFirstScreen();
    StartAutomationWhenSwitchedOn();
  }
  return app->Run();
}
