#pragma once
// The store's flexible in-app update: once per run, on Wi-Fi only, asks the
// store for a newer version and, within the per-player limits an experiment
// chooses, starts the store's flow; once downloaded it asks the store to
// install, at once or when the player comes back to the app.
#include <string>

#include "Engine/Async/Task.h"
#include "Engine/Core/Object.h"
#include "Host/AppUpdate.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class GameUpdateManager : public ZorvFramework::TSingleton<GameUpdateManager> {
 public:
  static constexpr const char* OpenTimekay = "OpenTimekay_kay";
  static constexpr const char* AvailableVersionCode = "AvailableVersionCode_kay";
  static constexpr const char* Update_Pop_Show = "Update_Pop_Show_kay";

  // Start-up, once.
  void OpenUpDate();
  void CompleteFlexibleUpdate();

  bool checked() const { return FristCheck; }

 private:
  Kivra::Task<> CheckForUpdate();
  Kivra::Task<> StartFlexibleUpdate(Host::AppUpdateInfo info);
  Kivra::Task<> WaitForDownloadAndComplete();
  void OnApplicationPause(bool paused);
  // Back in the app: a download that finished meanwhile is installed.
  void CheckIfUpdateDownloadedAndComplete();
  void Log(const char* event, std::string data = {});
  // Whether this offer is within the player's limits; counts it when it is.
  bool WithinLimits(int offeredCode);

  bool FristCheck = false;
  bool _listening = false;
  int versionCode = 0;
  Kivra::Own<Host::UpdateRequest> startUpdateRequest;
};

}  // namespace MainGame
