// The cake challenge's and the come-back reward's dialogs on the real app:
// what a tap does, what is paid, and a picture of each face.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Assets/Assets.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/UIPanels/Dialog/BackRewardPanel.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;
using ZorvFramework::UIMgr;

namespace {

TestAppOptions Shipped(TestAppOptions options = {}) {
  options.start = [](Kivra::App&) {
    Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    ApplicationMgr::BuildFirstScene();
  };
  return options;
}

#define kBack "UIRoot/PanelRoot/BackRewardPanel"

// Templates load on a worker thread: frames with real time between them.
bool Loaded(TestApp& app, std::string_view path) {
  for (int i = 0; i < 500; ++i) {
    if (Kivra::Node* n = app.Find(path); n && n->activeInHierarchy()) return true;
    app.Step();
    usleep(5000);
  }
  ADD_FAILURE() << "no " << path;
  return false;
}

struct Screens : ::testing::Test {
  static void SetUpTestSuite() { Host::SetAppFolder(TERCET_APP_DIR); }
  bool Started(TestApp& app) {
    return app.WaitFor([] { return ApplicationMgr::S() && ApplicationMgr::S()->started(); }, 10, "the start-up");
  }
};

}  // namespace

TEST_F(Screens, TheComeBackDialogPaysOnTheClaimAndClosesOnlyAfterItsOverlay) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  const int coins = UserMgr::S().Coins();
  UIMgr::S()->OpenDialogPanel<BackRewardPanel>(ZorvFramework::UIArgs{std::any(), int32_t(1)});
  ASSERT_TRUE(Loaded(app, kBack));
  app.Run(0.6);
  EXPECT_TRUE(app.Screenshot("back_reward_dialog.png"));

  EXPECT_TRUE(app.Tap(kBack "/content/animView/+btn_claim"));
  app.Step();
  EXPECT_EQ(UserMgr::S().Coins(), coins + 400);
  EXPECT_TRUE(BackRewardActivity_Handle::S()->GetPassCount());
  // The overlay now covers the claim, and its button waits for the fade.
  EXPECT_TRUE(app.Tap(kBack "/+animView/+btn_anim_continue"));
  app.Run(0.3);
  EXPECT_TRUE(UIMgr::S()->FindPanel<BackRewardPanel>());
  EXPECT_FALSE(app.Tap(kBack "/content/animView/+btn_claim")) << "the overlay is on top";
  app.Run(0.8);
  EXPECT_TRUE(app.Screenshot("back_reward_overlay.png"));
  EXPECT_EQ(UserMgr::S().Coins(), coins + 400) << "paid once";

  EXPECT_TRUE(app.Tap(kBack "/+animView/+btn_anim_continue"));
  app.Run(0.1);
  EXPECT_TRUE(UIMgr::S()->FindPanel<BackRewardPanel>()) << "it waits for the fade-out";
  EXPECT_TRUE(app.WaitFor([] { return !UIMgr::S()->FindPanel<BackRewardPanel>(); }, 2, "the dialog closes"));
}
