#pragma once
// The settings tests play the shipped game: its packed assets and its real
// start-up. Dialogs load their templates on a worker thread, so waiting for
// one takes real time as well as frames.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "Engine/Assets/Assets.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

namespace SettingsTesting {

inline Kivra::Testing::TestAppOptions Shipped() {
  Kivra::Testing::TestAppOptions options;
  options.start = [](Kivra::App&) {
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    MainGame::ApplicationMgr::BuildFirstScene();
  };
  return options;
}

struct ShippedGame : ::testing::Test {
  static void SetUpTestSuite() { Host::SetAppFolder(TERCET_APP_DIR); }
};

// The open dialog of type P once it is there (null after 20 s), past its pop-in.
template <class P>
P* Found(Kivra::Testing::TestApp& app) {
  P* panel = nullptr;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(panel = ZorvFramework::UIMgr::S()->FindPanel<P>()) && std::chrono::steady_clock::now() < end) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  app.Run(0.6);
  return panel;
}

template <class P>
P* Open(Kivra::Testing::TestApp& app, ZorvFramework::UIArgs args) {
  ZorvFramework::UIMgr::S()->OpenPanel<P>(std::move(args));
  return Found<P>(app);
}

}  // namespace SettingsTesting
