// Two screens and a dialog over its mask, drawn for real into
// ui-module-screen.png in the build folder, to be looked at.
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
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

  auto window = Kivra::Window::OpenHeadless(1080, 1920);
  if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  Kivra::Renderer renderer(window->device(), [&] { return window->ReadbackDevice(); });
  Kivra::Renderer::SetCurrent(&renderer);
  const auto& s = window->screen();
  renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
  Frames(1);
  renderer.EndFrame();
  std::string error;
  auto img = renderer.ReadPixels(nullptr, &error);
  Kivra::Renderer::SetCurrent(nullptr);
  ASSERT_TRUE(img) << error;
  ASSERT_TRUE(img->SavePng("ui-module-screen.png", &error)) << error;

  auto at = [&](Kivra::Vec2 p) { return img->ColorAt(int(p.x), img->height - 1 - int(p.y)); };
  // The top screen's cream box shows through the mask, dimmed.
  const Kivra::Color box = at(Centre(a->Box.Get()) + Kivra::Vec2(0, 180));
  EXPECT_LT(box.r, 0.6f) << "dimmed";
  EXPECT_GT(box.r, box.b) << "still cream beneath";
  // The dialog's button is not dimmed.
  const Kivra::Color ok = at(Centre(dialog->node()->Find("Content/+Close")) + Kivra::Vec2(-150, 0));
  EXPECT_GT(ok.g, 0.6f) << "a bright green button";
}

}  // namespace
}  // namespace UITest
