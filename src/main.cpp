// The game's entry: no arguments, no environment of its own. The registered
// start opens the start-up screen, which leads to the home screen.
#include <cstdio>
#include <string>

#include "Engine/App/App.h"
#include "Engine/Automation/Automation.h"
#include "Host/Paths.h"
#include "Host/SingleInstance.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"

namespace {

// The debug tools would start it; until they exist, the switch is read here.
void StartAutomationWhenSwitchedOn() {
  if (auto* config = ZorvFramework::AppConfig::S(); config && config->supportUIAutomation)
    Kivra::Automation::Start(config->uiAutomationPort);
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
  StartAutomationWhenSwitchedOn();
  return app->Run();
}
