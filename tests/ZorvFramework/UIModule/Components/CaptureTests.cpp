// Screen captures: a rectangle into a JPEG file per prefix, a camera's view
// per frame, and a callback that throws called once.
#include <filesystem>

#include "ComponentFixture.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "ZorvFramework/Scripts/Tools/CustomTools/CaptureHelper.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
namespace fs = std::filesystem;

struct CaptureTest : ComponentTest {
  std::unique_ptr<Kivra::Window> window;
  std::unique_ptr<Kivra::Renderer> renderer;

  void SetUp() override {
    ComponentTest::SetUp();
    window = Kivra::Window::OpenHeadless(1080, 1920);
    if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3 for captures";
    renderer = std::make_unique<Kivra::Renderer>(window->device(), [this] { return window->ReadbackDevice(); });
    Kivra::Renderer::SetCurrent(renderer.get());
  }
  void TearDown() override {
    Kivra::Renderer::SetCurrent(nullptr);
    ComponentTest::TearDown();
  }
  void Drawn(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const auto& s = window->screen();
      renderer->BeginFrame(s.surface(), {float(s.width), float(s.height)});
      Frames(1);
      renderer->EndFrame();
    }
  }
  static size_t Files() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(CaptureHelper::persistentDataPath4Capture())) n += e.is_regular_file();
    return n;
  }
};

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
  const size_t before = Files();
  Kivra::Own<Kivra::Texture> got;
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

}  // namespace
}  // namespace UITest
