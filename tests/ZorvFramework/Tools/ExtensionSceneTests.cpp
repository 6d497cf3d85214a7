/*
 * Covers the helpers that work on scene nodes: searching, layers, delayed calls, handlers made by
 * name, buttons, physics, clips, coordinate conversion and reading back a render target. The tests
 * build small node trees and step an engine by hand where time matters. Most helpers take a root
 * node and reach its descendants, and the tests fix whether inactive nodes count, which differs
 * between helpers. The last test needs a graphics device and is skipped without one.
 */
#include <gtest/gtest.h>

#include <array>

#include "Engine/Animation/Clip/ClipPlayer.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/RenderFixture.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Camera.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

using namespace CustomExtensions;
using Kivra::Node;

namespace {
// An empty component: it gives searches a type to look for and delayed calls an owner.
class Host : public Kivra::Component {
  KIVRA_COMPONENT(Host, Kivra::Component)
};
KIVRA_REGISTER_COMPONENT(Host)

struct Handler : Kivra::Object {
  int value = 3;
};
// Registered under a name like Handler but not derived from it, so that a lookup can succeed and
// the type check still fail.
struct NotAHandler : Kivra::Object {};
KIVRA_HANDLER_CLASS(Handler, "Tests.Handler")
KIVRA_HANDLER_CLASS(NotAHandler, "Tests.NotAHandler")

struct Base {
  int a = 0;
  KIVRA_FIELDS(Base, a)
};
struct Derived : Base {
  int b = 0, c = 0;
  // Lists the derived fields apart from those of Base, which lets a query return b and c without
  // a.
  KIVRA_FIELDS_DERIVED(Derived, Base, b, c)
};
}  // namespace

TEST(ExtensionScene, WalksFindsAndLayers) {
  Kivra::Engine engine;
  auto root = Node::Create("root");
  auto a = Node::Create("A", root.Get());
  auto b = Node::Create("B", root.Get());
  auto a1 = Node::Create("A1", a.Get());
  auto deep = Node::Create("Deep", a1.Get());
  b->SetActive(false);
  std::vector<std::string> seen;
  IterateGameObject(root.Get(), [&](Node* n) { seen.push_back(n->name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "A", "B", "A1", "Deep"})) << "breadth first, inactive included";
  // Reaches b as well, although it is inactive.
  SetAllLayer(root.Get(), 10);
  EXPECT_EQ(b->layer(), 10);
  EXPECT_EQ(deep->layer(), 10);
  // Root has no child named A1, so the path can match only when it is tried again from A.
  EXPECT_EQ(FindFunc(root.Get(), "A1/Deep"), deep.Get()) << "a path from a child";
  EXPECT_EQ(FindFunc(root.Get(), "Deep"), deep.Get());
  EXPECT_EQ(FindFunc(root.Get(), "Nowhere"), nullptr);
  // The first call adds the component and the second returns the same one. The next check depends
  // on it, as A is the one node with a Host.
  EXPECT_EQ(AddMissingComponent<Host>(a.Get()), AddMissingComponent<Host>(a.Get()));
  EXPECT_EQ(FindWithSubString<Host>(root.Get(), "A"), a->GetComponent<Host>());
  // Direct children only, in the order they were added; A1 and Deep are left out.
  EXPECT_EQ(GetChildTrsList(root.Get()), (std::vector<Node*>{a.Get(), b.Get()}));

  a->SetLocalPosition({1, 2, 3});
  SetLocalY(a.Get(), 9);
  EXPECT_EQ(a->localPosition(), Kivra::Vec3(1, 9, 3));
  // Clears the position and uses the number as one scale for all three axes.
  ResetTrans(a.Get(), 2);
  EXPECT_EQ(a->localScale(), Kivra::Vec3(2));
  EXPECT_EQ(a->localPosition(), Kivra::Vec3(0));
}

TEST(ExtensionScene, CallWithDelayWaitsForScaledTimeAndAtLeastAFrame) {
  Kivra::Engine engine;
  auto node = Node::Create("n");
  auto* host = node->AddComponent<Host>();
  int zero = 0, later = 0, stopped = 0, ended = 0;
  CallWithDelay(host, 0, [&] { ++zero; });
  // Far shorter than a frame, yet it still waits for the next step; it never runs inside the call
  // that posts it.
  CallWithDelay(host, 0.0001f, [&] { ++later; });
  EXPECT_EQ(zero + later, 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(zero, 1) << "exactly one frame";
  EXPECT_EQ(later, 1);

  engine.clock.timeScale = 0;
  auto held = CallWithDelay(host, 0.1f, [&] { ++later; });
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(later, 1) << "a paused time scale holds it back";
  engine.clock.timeScale = 1;
  // Eight frames are about 0.133 s, just past the 0.1 s delay, which starts to count only now that
  // the time scale is 1 again.
  for (int i = 0; i < 8; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(later, 2);
  EXPECT_TRUE(held.IsDone());

  auto stop = CallWithDelay(host, 0.05f, [&] { ++stopped; });
  stop.Stop();
  CallWithDelay(host, 0.05f, [&] { ++ended; });
  // Deactivating the node ends the pending call for good. Ten frames, about 0.167 s, are well past
  // its 0.05 s.
  node->SetActive(false);
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(ended, 0) << "it ends with its component";
}

TEST(ExtensionScene, HandlersAndFieldNamesByName) {
  Kivra::Log::SetEcho(false);
  std::vector<std::string> errors;
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel l, std::string_view m) {
    if (l == Kivra::LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_EQ(CreateHandler<Handler>("Tests.Handler")->value, 3);
  EXPECT_FALSE(CreateHandler<Handler>("Tests.NotAHandler")) << "the wrong kind";
  EXPECT_FALSE(CreateHandler<Handler>(""));
  EXPECT_FALSE(CreateHandler<Handler>("Tests.Missing"));
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  // Only the unknown name is logged. A class of the wrong kind and an empty name both return null
  // in silence, so callers must check the result.
  EXPECT_EQ(errors, std::vector<std::string>{"Not Find Handler Class:Tests.Missing"});
  EXPECT_EQ(GetSerializeFieldProperty<Derived>(), (std::vector<std::string>{"b", "c"}));
}

TEST(ExtensionScene, ButtonListeners) {
  Kivra::Engine engine;
  auto node = Node::Create("button");
  auto* button = node->AddComponent<Kivra::Button>();
  int clicks = 0;
  // Listeners add up: two are registered, so one click counts twice.
  AddListener(button, [&] { ++clicks; });
  AddListener(button, [&] { ++clicks; });
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
  RemoveAllListeners(button);
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
}

TEST(ExtensionScene, PhysicsInBulkReachesActiveDescendants) {
  Kivra::Engine engine;
  auto root = Node::Create("root");
  auto stay = Node::Create("stay", root.Get());
  auto off = Node::Create("off", root.Get());
  // The physics helper looks for this tag when it turns kinematic off.
  stay->SetTag("StayKinematic");
  auto* body = root->AddComponent<Kivra::Rigidbody>();
  auto* stayBody = stay->AddComponent<Kivra::Rigidbody>();
  auto* offBody = off->AddComponent<Kivra::Rigidbody>();
  auto* collider = stay->AddComponent<Kivra::Collider>();
  off->SetActive(false);

  SetRigidBodiesKinematic(root.Get(), true);
  EXPECT_TRUE(body->isKinematic && stayBody->isKinematic);
  EXPECT_FALSE(offBody->isKinematic) << "an inactive one is left alone";
  // The tag matters in this direction only: turning kinematic on reached the tagged body too.
  SetRigidBodiesKinematic(root.Get(), false);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(stayBody->isKinematic) << "its tag keeps it kinematic";

  SetRigidBodiesDrag(root.Get(), 2);
  SetRigidBodiesAngularDrag(root.Get(), 3);
  EXPECT_EQ(body->drag, 2);
  // Drag settings ignore the tag and the kinematic state, unlike the switch above.
  EXPECT_EQ(stayBody->angularDrag, 3);
  EXPECT_EQ(offBody->drag, 0);

  body->mass = 2;
  AddRigidBodiesForce(root.Get(), {4, 0, 0}, Kivra::ForceMode::Impulse);
  // 4 over a mass of 2 gives a speed of 2.
  EXPECT_EQ(body->velocity, Kivra::Vec3(2, 0, 0)) << "an impulse over the mass";
  EXPECT_EQ(stayBody->velocity, Kivra::Vec3(0)) << "a kinematic body takes no push";
  AddRigidBodiesForce(root.Get(), {0, 1, 0}, Kivra::ForceMode::VelocityChange);
  // A velocity change ignores the mass, so y rises by the full 1, and it adds to the speed already
  // there.
  EXPECT_EQ(body->velocity, Kivra::Vec3(2, 1, 0));

  SetColliderEnable(root.Get(), false);
  EXPECT_FALSE(collider->enabled());
  SetColliderEnable(root.Get(), true);
  EXPECT_TRUE(collider->enabled());
}

TEST(ExtensionScene, ClipsSampleHoldPlayAndTakeAnEndEvent) {
  Kivra::Engine engine;
  auto node = Node::Create("n");
  std::string error;
  // One curve that moves x from 0 to 10 in two seconds.
  auto move = Kivra::AnimationClip::FromJson(
      R"({"curves": [{"property": "localPosition.x", "keys": [[0, 0], [2, 10]]}]})", &error, "Move");
  ASSERT_TRUE(move) << error;
  auto* player = node->AddComponent<Kivra::ClipPlayer>();
  // Turned off before the clip is added, so that nothing but the calls under test can start
  // playback.
  player->playAutomatically = false;
  player->AddClip(move);

  AddAnimationEventAndPlay(player, "Move", "OnEnd");
  // The event goes into the clip object itself, so it is there for whoever else holds the same
  // clip.
  ASSERT_EQ(move->events.size(), 1u);
  EXPECT_EQ(move->events[0].time, move->length);
  EXPECT_EQ(move->events[0].method, "OnEnd");
  EXPECT_FALSE(player->IsPlaying()) << "despite its name it starts nothing";
  // An unknown clip name is ignored by both calls, without a crash or playback.
  AddAnimationEventAndPlay(player, "Missing", "OnEnd");
  PlayAnim(player, "Missing");
  EXPECT_FALSE(player->IsPlaying());

  // The time is a fraction of the clip: 0.5 of two seconds is 1 s, halfway from 0 to 10, hence 5.
  // Read as half a second it would fall earlier on the curve.
  SampleAnim(player, "Move", 0.5f);
  EXPECT_FLOAT_EQ(node->localPosition().x, 5) << "written at once";
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(node->localPosition().x, 5) << "and held there";

  // Sampling left the clip held in place, so playing has to set it moving again.
  PlayAnim(player, "Move");
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
  EXPECT_GT(node->localPosition().x, 5) << "played on at speed 1";
}

TEST(ExtensionScene, BoundsAndCameraSpaces) {
  Kivra::Engine engine;
  auto root = Node::Create("root");
  root->AddComponent<Kivra::RectTransform>();
  auto picture = Node::Create("picture", root.Get());
  picture->AddComponent<Kivra::RectTransform>()->SetSizeDelta({200, 100});
  picture->AddComponent<Kivra::UIImage>();
  picture->SetPosition({300, 400, 0});
  auto other = Node::Create("other", root.Get());
  other->AddComponent<Kivra::RectTransform>()->SetSizeDelta({10, 10});
  other->AddComponent<Kivra::UIImage>();
  other->SetPosition({500, 400, 0});
  EXPECT_EQ(GetMeshSize(picture.Get()), Kivra::Vec3(200, 100, 0));
  EXPECT_EQ(GetMeshSize(root.Get()), Kivra::Vec3(0)) << "its own graphic only";
  // The mean of the two centres, 300 and 500. The box around both pictures, from 200 to 505, would
  // have its middle at 352.5 instead.
  EXPECT_EQ(GetMeshCenter(root.Get()), Kivra::Vec3(400, 400, 0));
  // With no graphic to average, the answer is zero instead of a division by zero.
  EXPECT_EQ(GetMeshCenter(Node::Create("bare").Get()), Kivra::Vec3(0));

  // A scene camera ten world units high centred on (2, 3); the UI sees screen pixels.
  auto eye = Node::Create("eye");
  eye->SetPosition({2, 3, 10});
  auto* scene = eye->AddComponent<Kivra::Camera>();
  auto holder = Node::Create("holder");
  // The depth of 7 shows where a converted position gets its z: from the target's parent, not from
  // the point passed in.
  holder->SetPosition({0, 0, 7});
  auto target = Node::Create("target", holder.Get());

  // With no UI camera, UI positions are screen pixels, so x and y pass through and the given z of
  // 3 is dropped.
  ScreenPosition2UIPosition(scene, nullptr, {270, 480, 3}, target.Get());
  EXPECT_EQ(target->position(), Kivra::Vec3(270, 480, 7));
  EXPECT_EQ(target->localPosition().z, 0) << "flat on its parent";
  ScenePosition2UIPosition(scene, nullptr, {2, 3, 0}, target.Get());
  EXPECT_EQ(target->position(), Kivra::Vec3(540, 960, 7)) << "the camera's centre is the screen's";
  // The top edge of the 1920-pixel screen is half the view, five units, above the camera's centre:
  // 3 + 5 = 8.
  EXPECT_EQ(UIPosToScenePos(scene, nullptr, {540, 1920, 0}), Kivra::Vec3(2, 8, 0));

  // A camera that looks at the screen's pixels gives the same answers.
  auto uiEye = Node::Create("uiEye");
  uiEye->SetPosition({540, 960, 10});
  auto* ui = uiEye->AddComponent<Kivra::Camera>();
  // This is half the view's height, so 960 shows 1920 units on 1920 pixels. Centred on (540, 960),
  // one unit falls on one pixel.
  ui->orthographicSize = 960;
  ScreenPosition2UIPosition(scene, ui, {270, 480, 0}, target.Get());
  EXPECT_EQ(target->position(), Kivra::Vec3(270, 480, 7));
  EXPECT_EQ(UIPosToScenePos(scene, ui, {540, 1920, 0}), Kivra::Vec3(2, 8, 0));

  // A world unit of the UI is the canvas's reference pixels per unit, scaled with it.
  EXPECT_EQ(Kivra::Canvas::WorldUnitOf(target.Get()), 100) << "outside any canvas";
  auto canvas = Node::Create("canvas");
  canvas->AddComponent<Kivra::Canvas>();
  auto* scaler = canvas->AddComponent<Kivra::CanvasScaler>();
  // In this mode the factor below is used directly, so a unit is 100 * 2 = 200.
  scaler->uiScaleMode = Kivra::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  auto inside = Node::Create("inside", canvas.Get());
  inside->AddComponent<Kivra::RectTransform>();
  EXPECT_FLOAT_EQ(Kivra::Canvas::WorldUnitOf(inside.Get()), 200);
}

TEST(ExtensionText, DensityIndependentPixelsFollowTheScreensDpi) {
  // Has to come before the engine is created, since it checks the fallback used without one.
  EXPECT_FLOAT_EQ(Pixel2DP(90), 90) << "no engine: 160 to the inch";
  Kivra::Engine engine;
  Kivra::UISystem::Get().SetDpi(320);
  // 320 to the inch is twice the base of 160, so 100 pixels are 50 units, and the reverse doubles
  // them.
  EXPECT_FLOAT_EQ(Pixel2DP(100), 50);
  EXPECT_FLOAT_EQ(DP2Pixel(50), 100);
}

TEST(ExtensionScene, ARenderTargetIsReadIntoATextureFromItsTopLeft) {
  Kivra::testing::Headless h{64, 64};
  if (!h.window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3";
  // toTexture2D takes no renderer, so it needs a current one. It is set back to null afterwards,
  // because this renderer ends with the test.
  Kivra::Renderer::SetCurrent(&h.renderer);
  // The target is wider and lower than the 24 by 24 texture read from it, so one read covers both
  // cropping on the right and missing rows below.
  auto target = Kivra::RenderTarget::Create(32, 16);
  auto& list = h.Begin();
  list.BeginPass(target.Get(), Kivra::OrthoCamera::Screen(32, 16).ViewProjection(), Kivra::Color(0, 0, 1, 1));
  // In the target y points up, so 8 to 16 is the upper half. In the texture, red fills rows 0 to
  // 7, blue 8 to 15, and nothing is read into 16 to 23; the checks sample rows 2, 12 and 20.
  list.DrawQuads({}, Kivra::testing::Quad({0, 8, 32, 8}, Kivra::Color(1, 0, 0, 1)));  // the upper half
  h.renderer.EndFrame();
  Kivra::Own<Kivra::Texture> texture = toTexture2D(target.Get(), 24);
  Kivra::Renderer::SetCurrent(nullptr);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 24);
  EXPECT_EQ(texture->height(), 24);
  EXPECT_FALSE(texture->options().mipmaps);
  auto at = [&](int x, int y) {
    // Four bytes per pixel and 24 pixels per row, with row 0 at the top.
    const uint8_t* p = texture->pixels().data() + (size_t(y) * 24 + size_t(x)) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(2, 2), (std::array<int, 4>{255, 0, 0, 255})) << "the target's top row first";
  EXPECT_EQ(at(2, 12), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(at(2, 20)[3], 0) << "below the target: nothing read";
}
