#pragma once
// The base of the application manager: StartApp runs the four start-up stages
// strictly one after another (environment, framework, outside services, game),
// each waiting for the one before, and logs the time since the start after
// each of the first three on the Game channel. A stage that throws ends the
// start-up there.
#include "Engine/Async/Task.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

template <class T>
class AbstractApplicationMgr : public TMonoSingleton<T> {
 public:
  TimeDebugger timeDebugger;

 protected:
  AbstractApplicationMgr() = default;

  // Opens the first screen; the game's framework stage calls it, not StartApp.
  virtual void ShowLogoPanel() = 0;
  virtual Kivra::Routine InitAppEnvironment() = 0;
  virtual Kivra::Routine InitThirdSDK() = 0;
  virtual Kivra::Routine InitFramework() = 0;
  virtual Kivra::Routine StartGame() = 0;

  // Started by the derived manager on its own component.
  Kivra::Routine StartApp() {
    timeDebugger = TimeDebugger();
    timeDebugger.StartRecord();
    co_await InitAppEnvironment();
    timeDebugger.ShowCostTime("init app env");
    co_await InitFramework();
    timeDebugger.ShowCostTime("init framework");
    co_await InitThirdSDK();
    timeDebugger.ShowCostTime("init third lib");
    co_await StartGame();
  }
};

}  // namespace ZorvFramework
