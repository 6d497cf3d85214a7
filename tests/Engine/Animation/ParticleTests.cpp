/*
 * Drives a UIParticleSystem frame by frame and checks how many particles it holds, where they are
 * and how they are drawn. The fixture leaves the system disabled with no rate, speed or looping,
 * so a test sets what it measures and then enables it; a fixed seed makes the random draws repeat.
 * Counts and positions are read from the system itself, while the drawing test reads blend modes
 * from the UI's draw list and vertices from a list it records by hand.
 */
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/DrawList.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/UIFixture.h"

using namespace Kivra;

namespace {
struct ParticleTest : Testing::UIFixture {
  Own<Node> fx;
  UIParticleSystem* ps = nullptr;
  ParticleTest() {
    Random::Current().Seed(7);
    fx = Box("fx", root.Get(), {10, 10});
    ps = fx->AddComponent<UIParticleSystem>();
    ps->SetEnabled(false);  // set up, then enabled to play
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->startLifetime = 1;
    ps->startSpeed = 0;
  }
  void Run(double seconds) {
    // The small margin keeps a clock that lands a hair short of the target from costing one frame
    // more.
    const double until = engine.clock.timeExact() + seconds - 1e-6;
    while (engine.clock.timeExact() < until) Frames();
  }
};
}  // namespace

TEST_F(ParticleTest, RateBurstsAndLifetime) {
  ps->rateOverTime = 20;
  ps->duration = 1;
  ps->startLifetime = ValueRange(5, 5);
  ps->bursts = {ParticleBurst{0, ValueRange(5), 1, 0}, ParticleBurst{0.5f, ValueRange(3), 2, 0.25f}};
  ps->SetEnabled(true);
  Frames();
  EXPECT_EQ(ps->particleCount(), 5) << "the burst at zero, and no whole particle of rate yet";
  Run(1.1);
  // Five at zero, twenty from one second of rate, three at 0.5 s and three more at 0.75 s. With a
  // life of 5 s none has died by 1.1 s, so the count is the sum of what was emitted.
  EXPECT_NEAR(ps->particleCount(), 5 + 20 + 3 + 3, 1);
  EXPECT_FALSE(ps->isEmitting()) << "a one-shot system stops emitting after its duration";
  ps->startLifetime = 0.5f;
  ps->Play();
  Run(0.1);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsBusy());
}

TEST_F(ParticleTest, GravityDragAndShapes) {
  ps->gravity = {0, -100};
  ps->SetEnabled(true);
  ps->Emit(1);
  Run(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  // 0.5 * 100 * 0.5 * 0.5 is 12.5; the tolerance leaves room for motion stepped by frames.
  EXPECT_NEAR(ps->particles()[0].position.y, -12.5f, 1) << "half of g t squared";
  ps->Clear();

  struct Case {
    EmitterShape shape;
    float radius;
    Vec2 box;
    float angle;
  };
  const Case cases[] = {
      {EmitterShape::Circle, 50, {}, 360}, {EmitterShape::Rectangle, 0, {100, 40}, 0}, {EmitterShape::Cone, 0, {}, 30}};
  for (auto& c : cases) {
    ps->Clear();
    ps->gravity = {0, 0};
    ps->shape = c.shape;
    ps->radius = c.radius;
    ps->boxSize = c.box;
    ps->angle = c.angle;
    ps->fromEdge = c.shape == EmitterShape::Circle;
    ps->startSpeed = 10;
    ps->Emit(50);
    // No frame has run since Emit, so these are the positions at birth even with a speed of 10.
    for (auto& p : ps->particles()) {
      if (c.shape == EmitterShape::Circle) EXPECT_NEAR(glm::length(p.position), 50, 1e-3);
      if (c.shape == EmitterShape::Rectangle) {
        EXPECT_LE(std::abs(p.position.x), 50);
        EXPECT_LE(std::abs(p.position.y), 20);
      }
      // The angle is the whole opening: 30 degrees gives 15 to each side, so y is at least 10 *
      // cos 15, about 9.66.
      if (c.shape == EmitterShape::Cone)
        EXPECT_GE(p.velocity.y, 10 * std::cos(glm::radians(15.0f)) - 1e-3) << "up within 15 degrees";
    }
  }
}

TEST_F(ParticleTest, DrawsBetweenCanvasesBySortingOrder) {
  ps->sizeOverLifetime = Curve::Line(0, 1, 1, 0);
  ps->colorOverLifetime.keys = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}};
  ps->startSize = 20;
  ps->sortingOrderValue = 5;
  ps->additive = true;  // not to batch with the boxes
  ps->SetEnabled(true);
  ps->Emit(1);
  auto below = Box("below", root.Get(), {50, 50});
  below->AddComponent<UIImage>();
  auto top = Box("top", root.Get(), {50, 50});
  auto* topCanvas = top->AddComponent<Canvas>();
  topCanvas->overrideSorting = true;
  topCanvas->sortingOrder = 10;
  top->AddComponent<UIImage>();
  Run(0.5);

  const UIDrawList& list = ui.BuildDrawList();
  // The quads join the graphics' run, in their place by sorting order.
  std::vector<BlendMode> blends;
  for (auto& c : list.commands) blends.push_back(c.blend);
  using B = BlendMode;
  EXPECT_EQ(blends, (std::vector<B>{B::Alpha, B::Additive, B::Alpha})) << "under the top canvas, over the root's";

  DrawList recorded;
  recorded.Reset(RenderSurface{}, {1080, 1920});
  ps->Draw(recorded);
  ASSERT_EQ(recorded.vertices().size(), 4u);
  Vec2 lo(1e9f), hi(-1e9f);
  for (auto& v : recorded.vertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR((lo.x + hi.x) / 2, 540, 0.5) << "at the node, the middle of the screen";
  EXPECT_NEAR(hi.x - lo.x, 10, 0.5) << "half its size at half its life";
  // Alpha sits in the top byte, and half of 255 comes out as 127.
  EXPECT_EQ(recorded.vertices()[0].color >> 24, 127u) << "half faded";
}
