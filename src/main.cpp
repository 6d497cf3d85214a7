// The game's entry: no arguments, no environment of its own. The registered
// start opens the start-up screen, which leads to the home screen.
#include <cstdio>
#include <string>

#include "Engine/App/App.h"
#include "Host/Paths.h"
#include "Host/SingleInstance.h"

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
  return app->Run();
}
