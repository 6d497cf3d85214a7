// Cameras that film passes of their own: into their targets, before the
// screen, by depth, through effects; on demand; and, headless, without a
// single GL call until a picture is asked for.
#include <gtest/gtest.h>

#include "Engine/Core/Format.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Camera.h"
#include "Engine/UI/UIFixture.h"

namespace Kivra {

// Copies what its camera saw through one more target on the way out.
class CopyThrough final : public Component, public CameraEffect {
  KIVRA_COMPONENT(CopyThrough, Component)
 public:
  int calls = 0;
  void OnRenderImage(DrawList& list, RenderTarget& source, RenderTarget* destination) override {
    ++calls;
    Own<RenderTarget> middle = RenderTarget::GetTemporary(source.width(), source.height());
    list.Blit(source, middle.Get());
    list.Blit(*middle, destination);
    RenderTarget::ReleaseTemporary(std::move(middle));
  }
};
KIVRA_REGISTER_COMPONENT(CopyThrough)

// Ends nodes at once from inside a pass, then copies its picture on.
class Ender final : public Component, public CameraEffect {
  KIVRA_COMPONENT(Ender, Component)
 public:
  std::vector<Ref<Node>> victims;
  void OnRenderImage(DrawList& list, RenderTarget& source, RenderTarget* destination) override {
    for (Ref<Node>& v : victims)
      if (v) v->DestroyImmediate();
    list.Blit(source, destination);
  }
};
KIVRA_REGISTER_COMPONENT(Ender)

namespace {

using Testing::UIFixture;

bool Near(Color a, Color b, float tol = 0.02f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}
std::string Show(Color c) { return Format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }

struct CameraPasses : UIFixture {
  static constexpr int kFilmed = 9;
  static constexpr int kUnseen = 12;

  // A camera far off to the right, seeing a 2 x 2 world-unit square, on the filmed layer only.
  Camera* MakeCamera(const char* name, float x, float depth, int size) {
    nodes.push_back(Node::Create(name));
    nodes.back()->SetPosition({x, 0, 0});
    auto* cam = nodes.back()->AddComponent<Camera>();
    cam->orthographicSize = 1;
    cam->cullingMask = 1 << kFilmed;
    cam->depth = depth;
    cam->backgroundColor = Color(0, 0, 0, 1);
    if (size) {
      cam->targetTexture = RenderTarget::Create(size, size, name);
      cam->ResetAspect();
    }
    return cam;
  }
  // A world-space canvas of 200 x 200 units over the camera's view, naming it.
  Node* Film(Camera* cam) {
    nodes.push_back(Node::Create("Film"));
    Node* n = nodes.back().Get();
    n->SetActive(false);  // set up as a template would be, before it wakes
    n->SetLayer(kFilmed);
    n->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    auto* canvas = n->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldCamera = cam;
    n->SetPosition(cam->node()->position());
    n->SetLocalScale({0.01f, 0.01f, 1});
    n->SetActive(true);
    return n;
  }
  // A coloured rectangle of its parent's [x0, x1] x [y0, y1] fraction.
  template <class G = UIImage>
  G* Patch(Node* parent, int layer, Vec2 lo, Vec2 hi, Color c) {
    auto n = Node::Create("Patch", parent);
    n->SetLayer(layer);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchorMin(lo);
    rt->SetAnchorMax(hi);
    rt->SetSizeDelta({0, 0});
    auto* g = n->AddComponent<G>();
    g->color = c;
    return g;
  }

  std::vector<Own<Node>> nodes;
};

// Drawn by a headless window: a counting device, pictures from a second one.
struct DrawnCameraPasses : CameraPasses {
  std::unique_ptr<Window> window = Window::OpenHeadless(1080, 1920);
  Renderer renderer{window->device(), [this] { return window->ReadbackDevice(); }};
  DrawnCameraPasses() { Renderer::SetCurrent(&renderer); }
  ~DrawnCameraPasses() override { Renderer::SetCurrent(nullptr); }
  void Drawn(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const auto& s = window->screen();
      renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
      Frames(1);
      renderer.EndFrame();
    }
  }
  std::optional<Image> Read(RenderTarget* target) {
    std::string error;
    auto img = renderer.ReadPixels(target, &error);
    if (!img) ADD_FAILURE() << error;
    return img;
  }
};

TEST_F(DrawnCameraPasses, ACameraWithATargetFilmsWhatItSeesBeforeTheScreenInDepthOrder) {
  // B films green; A shows B's picture on its left and blue on its right,
  // under a red patch on a layer A does not see.
  Camera* b = MakeCamera("B", 2000, 0, 32);
  Patch(Film(b), kFilmed, {0, 0}, {1, 1}, Color(0, 1, 0, 1));
  Camera* a = MakeCamera("A", 1000, 1, 64);
  Node* filmA = Film(a);
  Patch<RawImage>(filmA, kFilmed, {0, 0}, {0.5f, 1}, Color::White())->texture = b->targetTexture->textureOwn();
  Patch(filmA, kFilmed, {0.5f, 0}, {1, 1}, Color(0, 0, 1, 1));
  Patch(filmA, kUnseen, {0.5f, 0}, {1, 1}, Color(1, 0, 0, 1));
  // The screen shows A's picture, and has a yellow bar of its own.
  auto shown = Box("Shown", root.Get(), {512, 512}, {0, 300});
  shown->AddComponent<RawImage>()->texture = a->targetTexture->textureOwn();
  Box("Bar", root.Get(), {1080, 100}, {0, -400})->AddComponent<UIImage>()->color = Color(1, 1, 0, 1);
  Drawn();

  const auto& passes = renderer.list().passes();
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].target.Get(), b->targetTexture.Get()) << "the lower depth first";
  EXPECT_EQ(passes[1].target.Get(), a->targetTexture.Get());
  EXPECT_FALSE(passes[2].target) << "the screen last";
  EXPECT_EQ(ui.stats.lastGraphics, 2u) << "the filmed canvases are not on the screen";

  auto filmed = Read(a->targetTexture.Get());
  ASSERT_TRUE(filmed);
  EXPECT_TRUE(Near(filmed->ColorAt(16, 32), Color(0, 1, 0, 1))) << Show(filmed->ColorAt(16, 32));
  EXPECT_TRUE(Near(filmed->ColorAt(48, 32), Color(0, 0, 1, 1))) << "the unseen layer stays out";
  auto screen = Read(nullptr);
  ASSERT_TRUE(screen);
  screen->SavePng("camera-passes.png");
  EXPECT_TRUE(Near(screen->ColorAt(540 - 128, 1920 - 1260), Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(screen->ColorAt(540 + 128, 1920 - 1260), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(screen->ColorAt(540, 1920 - 560), Color(1, 1, 0, 1)));

  // Depth decides, not the order they were made in.
  b->depth = 5;
  Drawn();
  EXPECT_EQ(renderer.list().passes()[0].target.Get(), a->targetTexture.Get());
  // Without its target a camera films nothing of its own: its canvas is back on the screen.
  a->targetTexture = {};
  Drawn();
  EXPECT_EQ(renderer.list().passes().size(), 2u);
  EXPECT_EQ(ui.stats.lastGraphics, 5u);
}

TEST_F(DrawnCameraPasses, ACameraSpaceCanvasFillsItsCamerasView) {
  Camera* cam = MakeCamera("Ui", 1000, 0, 60);
  auto n = Node::Create("CameraCanvas");
  n->SetActive(false);
  n->SetLayer(kFilmed);
  auto* canvas = n->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  n->SetActive(true);
  Patch(n.Get(), kFilmed, {0, 0}, {1.0f / 3, 1}, Color(1, 0, 0, 1));
  Drawn();
  auto img = Read(cam->targetTexture.Get());
  ASSERT_TRUE(img);
  EXPECT_TRUE(Near(img->ColorAt(5, 30), Color(1, 0, 0, 1))) << "the left third of the screen, of the view";
  EXPECT_TRUE(Near(img->ColorAt(30, 30), Color(0, 0, 0, 1)));
  EXPECT_EQ(ui.stats.lastGraphics, 0u);
}

TEST_F(DrawnCameraPasses, EffectsRunInTurnAndRenderOnDemandIsReadAfterTheFrame) {
  Camera* cam = MakeCamera("Fx", 1000, 0, 0);  // no target: its effect ends on the screen
  Patch(Film(cam), kFilmed, {0, 0}, {1, 1}, Color(1, 0, 1, 1));
  auto* copy = cam->node()->AddComponent<CopyThrough>();
  Drawn();
  EXPECT_EQ(copy->calls, 1);
  auto screen = Read(nullptr);
  ASSERT_TRUE(screen);
  // The camera's square view, stretched over the screen, and the overlay canvas drawn over it (nothing on it).
  EXPECT_TRUE(Near(screen->ColorAt(540, 960), Color(1, 0, 1, 1))) << Show(screen->ColorAt(540, 960));

  // On demand: a target for one capture, read after the frame was drawn.
  copy->SetEnabled(false);
  Drawn();
  Own<RenderTarget> shot = RenderTarget::GetTemporary(40, 40);
  cam->targetTexture = shot;
  cam->Render();
  auto img = Read(shot.Get());
  cam->targetTexture = {};
  RenderTarget::ReleaseTemporary(shot);
  ASSERT_TRUE(img);
  EXPECT_TRUE(Near(img->ColorAt(20, 20), Color(1, 0, 1, 1)));
  EXPECT_EQ(RenderTarget::GetTemporary(40, 40), shot) << "a released target is handed out again";
  EXPECT_NE(RenderTarget::GetTemporary(40, 40), shot);
}

TEST_F(DrawnCameraPasses, CamerasAndTargetsEndedWhilePassesAreOutstandingLeaveNothingDangling) {
  // Owned by the scene alone, so that an end frees them.
  auto own = [this](Camera* cam) {
    cam->node()->SetParent(root.Get(), true);
    std::erase_if(nodes, [cam](const Own<Node>& n) { return n.Get() == cam->node(); });
    return cam;
  };
  Camera* a = own(MakeCamera("A", 1000, 0, 32));
  Camera* b = own(MakeCamera("B", 2000, 1, 32));
  Patch(Film(b), kFilmed, {0, 0}, {1, 1}, Color(0, 1, 0, 1));
  auto shown = Box("Shown", root.Get(), {256, 256}, {0, 0});
  shown->AddComponent<RawImage>()->texture = b->targetTexture->textureOwn();
  // A, filmed first, ends itself and B, which was due next.
  auto* ender = a->node()->AddComponent<Ender>();
  ender->victims = {Ref<Node>(b->node()), Ref<Node>(a->node())};
  const Ref<Camera> refA(a), refB(b);
  Drawn();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  Drawn();  // the picture B left behind is still shown

  // A capture's camera ended before the frame's end, and a temporary target
  // held past its renderer.
  Camera* c = own(MakeCamera("C", 3000, 0, 0));
  c->targetTexture = RenderTarget::GetTemporary(16, 16);
  Own<RenderTarget> held = c->targetTexture;
  c->node()->DestroyImmediate();
  Drawn();
  Renderer::SetCurrent(nullptr);
  RenderTarget::ReleaseTemporary(std::move(held));
  Renderer::SetCurrent(&renderer);
  Drawn();
}

TEST_F(DrawnCameraPasses, ATargetIsSampledAsItWasMade) {
  // Films of 2 x 2 texels, red then blue, shown 512 wide: bilinear blends
  // across the middle, point sampling does not.
  auto film = [&](const char* name, float x, TextureOptions sampling, Vec2 at) {
    Camera* cam = MakeCamera(name, x, 0, 0);
    cam->targetTexture = RenderTarget::GetTemporary(2, 2, sampling);
    cam->ResetAspect();
    Node* n = Film(cam);
    Patch(n, kFilmed, {0, 0}, {0.5f, 1}, Color(1, 0, 0, 1));
    Patch(n, kFilmed, {0.5f, 0}, {1, 1}, Color(0, 0, 1, 1));
    Box(name, root.Get(), {512, 512}, at)->AddComponent<RawImage>()->texture = cam->targetTexture->textureOwn();
    return cam;
  };
  Camera* point = film("Point", 1000, {.nearest = true}, {0, 0});
  film("Bilinear", 2000, {}, {0, 600});
  Drawn();
  auto screen = Read(nullptr);
  ASSERT_TRUE(screen);
  const Color sharp = screen->ColorAt(540 - 40, 960), soft = screen->ColorAt(540 - 40, 960 - 600);
  EXPECT_TRUE(Near(sharp, Color(1, 0, 0, 1))) << Show(sharp);
  EXPECT_GT(soft.b, 0.2f) << Show(soft);
  EXPECT_GT(soft.r, soft.b);

  // The pool hands a target out only to a request of its own sampling.
  Own<RenderTarget> pointTarget = point->targetTexture;
  point->targetTexture = {};
  RenderTarget::ReleaseTemporary(pointTarget);
  EXPECT_NE(RenderTarget::GetTemporary(2, 2), pointTarget);
  EXPECT_EQ(RenderTarget::GetTemporary(2, 2, {.nearest = true}), pointTarget);
}

TEST_F(CameraPasses, HeadlessCameraPassesIssueNoGLCallsUntilAPictureIsAsked) {
  auto window = Window::OpenHeadless(1080, 1920);
  int readbacks = 0;
  Renderer renderer(window->device(), [&] {
    ++readbacks;
    return window->ReadbackDevice();
  });
  Renderer::SetCurrent(&renderer);
  Camera* cam = MakeCamera("Model", 1000, 0, 64);
  Patch(Film(cam), kFilmed, {0, 0}, {1, 1}, Color(0, 1, 0, 1));
  cam->node()->AddComponent<CopyThrough>();
  for (int i = 0; i < 3; ++i) {
    const auto& s = window->screen();
    renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
    Frames(1);
    renderer.EndFrame();
  }
  cam->Render();
  Renderer::SetCurrent(nullptr);
  EXPECT_STREQ(renderer.device().name(), "null");
  // The camera's pass, the copy into the effect's middle target and out again, on the frame and on demand.
  EXPECT_EQ(renderer.stats().targetPasses, 6);
  EXPECT_EQ(readbacks, 0);
  EXPECT_EQ(cam->targetTexture->texture()->gpu().device, 0u) << "no device made the target";
}

}  // namespace
}  // namespace Kivra
