#include "GameLoopFixture.h"

#include <filesystem>

#include "Engine/Assets/Assets.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "Host/Desktop/Journal.h"
#include "Host/Paths.h"

namespace GameLoopTest {

Kivra::Testing::TestAppOptions Shipped(Kivra::Testing::TestAppOptions options) {
  options.start = [](Kivra::App&) {
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    MainGame::ApplicationMgr::BuildFirstScene();
  };
  return options;
}

Kivra::Testing::TestAppOptions ShippedWithoutAds() {
  Kivra::Testing::TestAppOptions options;
  options.start = [](Kivra::App&) {
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    Host::Desktop::DesktopAds::Running().script.defaults.answers = false;
    MainGame::ApplicationMgr::BuildFirstScene();
  };
  return options;
}

std::vector<Kivra::Value> Events(std::string_view name) {
  std::vector<Kivra::Value> out;
  for (auto& line : Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path()))
    if (line.Find("service")->AsString() == "analytics" && line.Find("call")->AsString() == "event" &&
        line.Find("name")->AsString() == name)
      out.push_back(line);
  return out;
}

void GameLoop::SetUpTestSuite() { Host::SetAppFolder(TERCET_APP_DIR); }

void GameLoop::StartOnLevel(Kivra::Testing::TestApp& app, int level) {
  ASSERT_TRUE(app.WaitFor([] { return MainGame::ApplicationMgr::S() && MainGame::ApplicationMgr::S()->started(); }));
  MainGame::SaveData::SetGameLevel(level);
  MainGame::SaveData::SetGameRealLevel(level);
  app.Step(2);
  app.Restart();
}

void GameLoop::ReachHome(Kivra::Testing::TestApp& app, int level) {
  StartOnLevel(app, level);
  // Templates load on a worker: allow the frames a busy machine needs.
  ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/HomePanel/SafeArea/+Play", 60));
  ASSERT_TRUE(app.WaitFor([] { return MainGame::ConfigMgr::S() && MainGame::ConfigMgr::S()->loaded(); }));
  ASSERT_TRUE(app.WaitFor([] { return ZorvFramework::UIMgr::S()->FindPanel<MainGame::EffectPanel>() != nullptr; }, 60));
}

void GameLoop::Picture(Kivra::Testing::TestApp& app, const std::string& name) {
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(app.Screenshot("pictures/" + name + ".png")) << name;
}

}  // namespace GameLoopTest
