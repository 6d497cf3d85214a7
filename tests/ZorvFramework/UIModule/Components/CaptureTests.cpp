// Screen captures: a rectangle into a JPEG file per prefix, a camera's own
// view per frame, and callbacks that throw called once.
#include <filesystem>

#include "ComponentFixture.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "ZorvFramework/Scripts/Tools/CustomTools/CaptureHelper.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
namespace fs = std::filesystem;

// Adds an offscreen screen of 1080 by 1920 and a current renderer to the running engine, so that
// captures have pixels to read. The renderer is declared after the window it draws with and is
// therefore destroyed before it.
struct CaptureTest : ComponentTest {
  std::unique_ptr<Kivra::Window> window;
  std::unique_ptr<Kivra::Renderer> renderer;

  void SetUp() override {
    ComponentTest::SetUp();
    window = Kivra::Window::OpenHeadless(1080, 1920);
    // The skip leaves SetUp here with no renderer made. GoogleTest then passes over the test body
    // but still calls TearDown, which must cope with the null pointer.
    if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3 for captures";
    renderer = std::make_unique<Kivra::Renderer>(window->device(), [this] { return window->ReadbackDevice(); });
    Kivra::Renderer::SetCurrent(renderer.get());
  }
  void TearDown() override {
    // The members are destroyed only after TearDown, so the current renderer is cleared first and
    // never points to a dead one.
    Kivra::Renderer::SetCurrent(nullptr);
    ComponentTest::TearDown();
  }
  // Runs each engine frame between BeginFrame and EndFrame. The tests ask for a capture first and
  // call this afterwards to have it carried out and its callback run.
  void Drawn(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const auto& s = window->screen();
      renderer->BeginFrame(s.surface(), {float(s.width), float(s.height)});
      Frames(1);
      renderer->EndFrame();
    }
  }
  // Counts regular files directly in the capture folder, not in folders below it. The folder has
  // to exist, since directory_iterator throws otherwise.
  static size_t Files() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(CaptureHelper::persistentDataPath4Capture())) n += e.is_regular_file();
    return n;
  }
};

// All captures here report into one list of results, so its size after each drawn frame shows that
// every request answered once.
TEST_F(CaptureTest, ARectangleGoesToOneFilePerPrefix) {
  auto root = Build("Widgets");
  Kivra::Component* host = root->GetComponent<Kivra::Canvas>();
  Drawn();
  std::vector<std::pair<bool, std::string>> results;
  auto note = [&](bool ok, std::string path) { results.emplace_back(ok, path); };
  CaptureHelper::CaptureScreenTexture(host, "coins", 200, 900, 400, 200, note);
  Drawn();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].first);
  auto shot = Kivra::Image::Load(results[0].second);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 400);
  EXPECT_EQ(shot->height, 200);

  CaptureHelper::CaptureScreenTexture(host, "coins", 0, 0, 100, 100, note);
  Drawn();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].second, results[0].second) << "the same prefix overwrites its file";
  // The path alone would not prove the overwrite; a width of 100 instead of 400 shows the file
  // holds the second capture.
  EXPECT_EQ(Kivra::Image::Load(results[1].second)->width, 100);

  // Between two UI objects: their screen points give the rectangle.
  CaptureHelper::CaptureAsUITransform(host, "between", root->Find("Coins/Icon"), root->Find("+Pop"), note);
  Drawn();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2].first);

  // A callback that throws is called once, and the failure is logged.
  int calls = 0;
  CaptureHelper::CaptureScreenTexture(host, "boom", 0, 0, 10, 10, [&](bool, std::string) {
    ++calls;
    throw std::runtime_error("listener failed");
  });
  // Two frames, so that a routine which tried the callback again on the next frame would be
  // counted.
  Drawn(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TakeErrors("listener failed"), 1);
}

TEST_F(CaptureTest, ACameraCaptureIsATextureAndAFilePerFrameWhenSaved) {
  auto root = Build("Widgets");
  auto camNode = Kivra::Node::Create("UICamera", root.Get());
  auto* cam = camNode->AddComponent<Kivra::Camera>();
  Kivra::Component* host = root->GetComponent<Kivra::Canvas>();
  Drawn();
  // Taken after the first drawn frame, so that the difference below comes from the capture alone.
  const size_t before = Files();
  Kivra::Own<Kivra::Texture> got;
  // A value the callback has to replace: an empty path afterwards shows that it was passed in and
  // not merely left untouched.
  std::string gotPath = "unset";
  CaptureHelper::Capture(host, cam, false, [&](Kivra::Own<Kivra::Texture> t, std::string p) {
    got = std::move(t);
    gotPath = p;
  });
  Drawn();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 1080);
  EXPECT_TRUE(gotPath.empty());
  EXPECT_EQ(Files(), before) << "nothing written without saving";

  std::vector<std::string> paths;
  for (int i = 0; i < 2; ++i) {
    CaptureHelper::Capture(host, cam, true, [&](Kivra::Own<Kivra::Texture>, std::string p) { paths.push_back(p); });
    Drawn();
  }
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0], paths[1]) << "a file per frame";
  EXPECT_TRUE(fs::exists(paths[0]) && fs::exists(paths[1]));
  EXPECT_TRUE(Logged("Success Save Capture to:" + paths[1]));

  int calls = 0;
  CaptureHelper::Capture(host, {}, true, [&](Kivra::Own<Kivra::Texture>, std::string) { ++calls; });
  Drawn();
  EXPECT_EQ(calls, 0) << "no camera, no call";
}

// The stage can be seen by the stage camera and not on the screen, so the colour at the centre
// tells which of the two views was captured.
TEST_F(CaptureTest, ACameraCaptureFilmsTheCamerasViewNotTheScreen) {
  auto root = Build("Widgets");
  Kivra::Component* host = root->GetComponent<Kivra::Canvas>();
  // A camera far off, filming a green stage on a layer of its own.
  auto camNode = Kivra::Node::Create("StageCamera");
  camNode->SetPosition({5000, 0, 0});
  auto* cam = camNode->AddComponent<Kivra::Camera>();
  cam->orthographicSize = 1;
  // Bit 9 alone, matching the SetLayer(9) of the stage and the square, so the widgets stay out of
  // this camera's view.
  cam->cullingMask = 1 << 9;
  cam->backgroundColor = Kivra::Color(0, 0, 0, 1);
  auto stage = Kivra::Node::Create("Stage");
  // Kept inactive until the canvas has its mode, camera and place, so it wakes fully set up.
  stage->SetActive(false);
  stage->SetLayer(9);
  stage->AddComponent<Kivra::RectTransform>()->SetSizeDelta({200, 200});
  auto* canvas = stage->AddComponent<Kivra::Canvas>();
  canvas->renderMode = Kivra::Canvas::RenderMode::WorldSpace;
  canvas->worldCamera = cam;
  stage->SetPosition(camNode->position());
  // 200 units at a scale of 0.01 make a stage of 2 by 2 in the world, enough to cover the middle
  // of the view at an orthographicSize of 1.
  stage->SetLocalScale({0.01f, 0.01f, 1});
  auto square = Kivra::Node::Create("Square", stage.Get());
  square->SetLayer(9);
  square->AddComponent<Kivra::RectTransform>()->Stretch();
  square->AddComponent<Kivra::UIImage>()->color = Kivra::Color(0, 1, 0, 1);
  stage->SetActive(true);
  Drawn();

  Kivra::Own<Kivra::Texture> got;
  CaptureHelper::Capture(host, cam, false, [&](Kivra::Own<Kivra::Texture> t, std::string) { got = std::move(t); });
  Drawn();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 1080);
  EXPECT_EQ(got->height(), 1920);
  auto pixel = [&](int x, int y) {
    // Four bytes a pixel in rows of 1080. The point (540, 960) starts at byte (960 * 1080 + 540) *
    // 4 = 4149360. Being the middle of the picture, it does not depend on whether rows run from
    // the top or the bottom.
    const uint8_t* p = &got->pixels()[(size_t(y) * 1080 + size_t(x)) * 4];
    return Kivra::Color(float(p[0]) / 255, float(p[1]) / 255, float(p[2]) / 255, float(p[3]) / 255);
  };
  EXPECT_GT(pixel(540, 960).g, 0.95f) << "the stage fills the camera's view";
  EXPECT_LT(pixel(540, 960).r, 0.05f);
  std::string error;
  auto frame = renderer->ReadPixels(nullptr, &error);
  ASSERT_TRUE(frame) << error;
  // Blue separates the two views, as the stage is pure green with a blue of 0.
  EXPECT_GT(frame->ColorAt(540, 960).b, 0.5f) << "the screen shows the cream panel, not the stage";
  EXPECT_FALSE(cam->targetTexture) << "drawing to the screen again";
  Kivra::Image(*frame).SavePng("capture-screen.png");
  Kivra::Image shot(1080, 1920);
  shot.pixels = got->pixels();
  shot.SavePng("capture-camera.png");

  // A listener that throws is called once; the routine ends there, logged.
  int calls = 0;
  CaptureHelper::Capture(host, cam, false, [&](Kivra::Own<Kivra::Texture>, std::string) {
    ++calls;
    throw std::runtime_error("capture listener failed");
  });
  Drawn(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TakeErrors("capture listener failed"), 1);
}

}  // namespace
}  // namespace UITest
