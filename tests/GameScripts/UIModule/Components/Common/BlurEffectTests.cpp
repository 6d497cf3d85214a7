// The camera blur: what its camera films comes out softened, the more the
// wider its taps, and an unknown shader copies the picture through.
#include <gtest/gtest.h>

#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/UIFixture.h"
#include "GameScripts/UIModule/Components/Common/GaussianBlurEffect.h"

namespace {

using namespace Kivra;
using MainGame::GaussianBlurEffect;

struct BlurEffect : Testing::UIFixture {
  std::unique_ptr<Window> window = Window::OpenHeadless(1080, 1920);
  Renderer renderer{window->device(), [this] { return window->ReadbackDevice(); }};
  std::vector<Own<Node>> nodes;

  BlurEffect() { Renderer::SetCurrent(&renderer); }
  ~BlurEffect() override { Renderer::SetCurrent(nullptr); }
  void SetUp() override {
    if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3";
  }

  // A camera filming a white square on black into a 128 x 128 target, shown
  // on the screen at `x`; its node carries the blur when asked.
  Camera* Filmed(float x, GaussianBlurEffect** blur, const char* shader = "") {
    nodes.push_back(Node::Create("Camera"));
    Node* camNode = nodes.back().Get();
    camNode->SetActive(false);
    camNode->SetPosition({1000 + x, 0, 0});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 1;
    cam->cullingMask = 1 << 9;
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->targetTexture = RenderTarget::Create(128, 128, "filmed");
    cam->ResetAspect();
    if (blur) {
      *blur = camNode->AddComponent<GaussianBlurEffect>();
      (*blur)->blurShader = shader;
    }
    camNode->SetActive(true);

    nodes.push_back(Node::Create("Stage"));
    Node* stage = nodes.back().Get();
    stage->SetActive(false);
    stage->SetLayer(9);
    stage->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    auto* canvas = stage->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldCamera = cam;
    stage->SetPosition(camNode->position());
    stage->SetLocalScale({0.01f, 0.01f, 1});
    auto square = Box("Square", stage, {100, 100});
    square->SetLayer(9);
    square->AddComponent<UIImage>();
    stage->SetActive(true);

    Box("Shown", root.Get(), {340, 340}, {x, 0})->AddComponent<RawImage>()->texture = cam->targetTexture->textureOwn();
    return cam;
  }
  void Drawn() {
    const auto& s = window->screen();
    renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
    Frames(1);
    renderer.EndFrame();
  }
  // The red channel along the target's middle row.
  std::vector<float> Row(Camera* cam) {
    std::string error;
    auto img = renderer.ReadPixels(cam->targetTexture.Get(), &error);
    EXPECT_TRUE(img) << error;
    std::vector<float> r;
    for (int x = 0; img && x < img->width; ++x) r.push_back(img->ColorAt(x, 64).r);
    return r;
  }
};

TEST_F(BlurEffect, TheFilmedEdgeSoftensByBlurSizeAndIterations) {
  GaussianBlurEffect *soft = nullptr, *wide = nullptr;
  Camera* sharp = Filmed(-360, nullptr);
  Camera* blurred = Filmed(0, &soft);
  Camera* wider = Filmed(360, &wide);
  wide->blurSize = 3;
  wide->iterations = 3;
  EXPECT_EQ(soft->blurShader, "Hidden/SeparableGaussianBlur") << "looked up when enabled";
  Drawn();

  const auto s = Row(sharp), b = Row(blurred), w = Row(wider);
  ASSERT_EQ(s.size(), 128u);
  // The square spans columns 32 to 95.
  EXPECT_FLOAT_EQ(s[31], 0);
  EXPECT_FLOAT_EQ(s[32], 1);
  EXPECT_GT(b[31], 0.1f) << "light spills over the edge";
  EXPECT_LT(b[32], 0.9f);
  EXPECT_NEAR(b[64], 1, 0.01f) << "the middle stays white";
  EXPECT_NEAR(b[8], 0, 0.01f) << "far corners stay black";
  EXPECT_GT(w[26], b[26] + 0.05f) << "wider taps and more passes spread further";
  // Each camera's own pass; for a blur, the copy in, two passes an iteration and the copy out.
  EXPECT_EQ(renderer.stats().targetPasses, 1 + (1 + 1 + 2 * 2 + 1) + (1 + 1 + 2 * 3 + 1));

  std::string error;
  auto screen = renderer.ReadPixels(nullptr, &error);
  ASSERT_TRUE(screen) << error;
  screen->SavePng("gaussian-blur-effect.png");
}

TEST_F(BlurEffect, AnUnknownShaderIsLoggedAndThePictureCopiedThrough) {
  GaussianBlurEffect* blur = nullptr;
  Camera* cam = Filmed(0, &blur, "Hidden/Nothing");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Hidden/Nothing"), std::string::npos);
  errors.clear();
  Drawn();
  const auto r = Row(cam);
  EXPECT_FLOAT_EQ(r[31], 0);
  EXPECT_FLOAT_EQ(r[32], 1);
}

}  // namespace
