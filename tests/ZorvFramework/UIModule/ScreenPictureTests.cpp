// Two screens and a dialog over its mask, drawn for real into
// ui-module-screen.png in the build folder, to be looked at.
#include "UIFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MaskPanel.h"

namespace UITest {
namespace {

TEST_F(UIModuleTest, TwoScreensAndADialogOverItsMaskAreDrawn) {
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  mgr->OpenDialogPanel<DialogA>();
  ASSERT_TRUE(Until([&] {
    auto* d = mgr->FindPanel<DialogA>();
    return d && !d->isAnimating() && mgr->FindPanel<MainGame::MaskPanel>();
  }));
  ProbeA* a = mgr->FindPanel<ProbeA>();
  DialogA* dialog = mgr->FindPanel<DialogA>();

  auto img = Picture("ui-module-screen.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  // The top screen's cream box shows through the mask, dimmed.
  const Kivra::Color box = At(*img, Centre(a->Box.Get()) + Kivra::Vec2(0, 180));
  EXPECT_LT(box.r, 0.6f) << "dimmed";
  EXPECT_GT(box.r, box.b) << "still cream beneath";
  // The dialog's button is not dimmed.
  const Kivra::Color ok = At(*img, Centre(dialog->node()->Find("Content/+Close")) + Kivra::Vec2(-150, 0));
  EXPECT_GT(ok.g, 0.6f) << "a bright green button";
}

}  // namespace
}  // namespace UITest
