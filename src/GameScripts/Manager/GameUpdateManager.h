#pragma once
// The in-app update check.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the update manager, not written yet.
class GameUpdateManager : public ZorvFramework::TSingleton<GameUpdateManager> {
 public:
  // TODO: checks for an update, on Wi-Fi, once per run.
  void OpenUpDate() {}
};

}  // namespace MainGame
