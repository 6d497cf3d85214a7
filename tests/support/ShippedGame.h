#pragma once
// Tests that play the shipped game: its packed assets, which lie beside the
// game and not the tests, and its real start-up. Dialogs load their templates
// on a worker thread, so waiting for one takes real time as well as frames.
// A test target that includes this defines TERCET_APP_DIR.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Value.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "Host/Desktop/Journal.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

namespace Kivra::Testing {

// `options`, starting the shipped game.
inline TestAppOptions Shipped(TestAppOptions options = {}) {
  options.start = [](App&) {
    Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    MainGame::ApplicationMgr::BuildFirstScene();
  };
  return options;
}

// A suite on the shipped game keeps its data in the game's folder.
struct ShippedGame : ::testing::Test {
  static void SetUpTestSuite() { Host::SetAppFolder(TERCET_APP_DIR); }
};

// Whether the start-up has run its stages.
inline bool Started(TestApp& app) {
  return app.WaitFor([] { return MainGame::ApplicationMgr::S() && MainGame::ApplicationMgr::S()->started(); }, 10,
                     "the start-up");
}

// The analytics events of that name sent so far, as the services' journal holds them.
inline std::vector<Value> AnalyticsEvents(std::string_view name) {
  std::vector<Value> out;
  for (auto& line : Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path()))
    if (line.Find("service")->AsString() == "analytics" && line.Find("call")->AsString() == "event" &&
        line.Find("name")->AsString() == name)
      out.push_back(line);
  return out;
}

// The open dialog of type P once it is there (null after 20 s), past its pop-in.
template <class P>
P* Found(TestApp& app) {
  P* panel = nullptr;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!(panel = ZorvFramework::UIMgr::S()->FindPanel<P>()) && std::chrono::steady_clock::now() < end) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  app.Run(0.6);
  return panel;
}

template <class P>
P* Open(TestApp& app, ZorvFramework::UIArgs args) {
  ZorvFramework::UIMgr::S()->OpenPanel<P>(std::move(args));
  return Found<P>(app);
}

}  // namespace Kivra::Testing
