/*
 * Brings the shipped game to a chosen level at its home screen, ready for a test to open panels.
 * ReachHome relies on StartOnLevel, which saves the level in a first run and restarts so that the
 * second run loads it. The waits that follow make sure the configuration and the effect panel are
 * there too.
 */
#include "GameLoopFixture.h"

#include <filesystem>

#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"
#include "Host/Desktop/Ads/DesktopAds.h"

namespace GameLoopTest {

Kivra::Testing::TestAppOptions ShippedWithoutAds() {
  Kivra::Testing::TestAppOptions options = Shipped();
  // The previous start is captured by value, since this assignment replaces it, and it runs after
  // the switch.
  options.start = [start = options.start](Kivra::App& app) {
    Host::Desktop::DesktopAds::Running().script.defaults.answers = false;
    start(app);
  };
  return options;
}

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
