// The transition effect: the rate it plays on game time (loops, ping-pong,
// the run-out to rest), the coordinates it lays on the mesh, and a fixture of
// its three modes half way drawn into ui-transitions.png to be looked at.
#include "ComponentFixture.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"

namespace UITest {
namespace {

using ZorvFramework::UITransitionEffect;
using Mode = UITransitionEffect::EffectMode;
using Wrap = UITransitionEffect::WrapMode;

uint32_t Z(const Kivra::MeshVertex& v) { return (v.data >> 16) & 0xff; }
uint32_t W(const Kivra::MeshVertex& v) { return v.data >> 24; }

TEST_F(ComponentTest, TransitionPlaysItsRateOnGameTimeAndComesToRestShown) {
  struct Case {
    Wrap wrap;
    float from, speed;
    int frames;
    float rate;
  };
  // 60 frames a second.
  const Case cases[] = {
      {Wrap::Loop, 0.2f, 2, 15, 0.7f},      // 0.25 s at 2 a second
      {Wrap::Loop, 0.2f, 2, 33, 0.3f},      // past 1 it starts again from 0
      {Wrap::Loop, 0.5f, -2, 21, 0.8f},     // backwards, through 0
      {Wrap::PingPong, 1, 4, 6, 0.6f},      // from the top it falls
      {Wrap::PingPong, 1, 4, 21, 0.4f},     // off 0 and up again
      {Wrap::PingPong, 0.9f, 60, 1, 0.1f},  // a long frame reflects twice
  };
  auto n = Kivra::Node::Create("T", mgr->uiRoot()->panelRoot());
  n->AddComponent<Kivra::UIImage>();
  auto* fx = n->AddComponent<UITransitionEffect>();
  for (const Case& c : cases) {
    fx->wrapMode = c.wrap;
    fx->effectFactor = c.from;
    fx->autoPlaySpeed = c.speed;
    Frames(c.frames);
    EXPECT_NEAR(fx->effectFactor, c.rate, 1e-3f) << "from " << c.from << " at " << c.speed << " for " << c.frames;
    fx->autoPlaySpeed = 0;
    Frames(120);
  }

  // Stopped while falling, it turns and runs out to 1 at the speed it had, then rests there.
  fx->wrapMode = Wrap::PingPong;
  fx->effectFactor = 1;
  fx->autoPlaySpeed = 4;
  Frames(9);  // 0.4, falling
  fx->autoPlaySpeed = 0;
  EXPECT_TRUE(fx->isPlaying());
  Frames(6);
  EXPECT_NEAR(fx->effectFactor, 0.8f, 1e-3f);
  Frames(3);
  EXPECT_FLOAT_EQ(fx->effectFactor, 1);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->CurrentMaterial().kind, Kivra::Material::Kind::Default) << "at rest it draws as the plain graphic";
  Frames(60);
  EXPECT_FLOAT_EQ(fx->effectFactor, 1);

  // A rate set by hand (a tween) is left alone.
  fx->effectFactor = 0.25f;
  Frames(30);
  EXPECT_FLOAT_EQ(fx->effectFactor, 0.25f);
}

TEST_F(ComponentTest, TransitionLaysItsCoordinatesOnTheMeshAndHidesAtRateZero) {
  auto n = Kivra::Node::Create("T");
  n->AddComponent<Kivra::RectTransform>()->SetSizeDelta({200, 100});
  auto* fx = n->AddComponent<UITransitionEffect>();
  fx->mode = Mode::Sweep;
  fx->effectFactor = 0.5f;
  Kivra::VertexHelper vh = Quad({-100, -50}, {100, 50});
  vh.vertices[0].data = 0x1234;  // a glyph's edge and softness stay
  fx->ModifyMesh(vh);
  ASSERT_EQ(vh.parts.size(), 1u);
  EXPECT_EQ(vh.parts[0].indexCount, vh.indices.size()) << "one run over every triangle";
  const Kivra::Material m = vh.parts[0].material;
  EXPECT_EQ(m.kind, Kivra::Material::Kind::Transition);
  EXPECT_EQ(vh.vertices[0].data & 0xffff, 0x1234u);
  // Left to right: the left edge is where the wipe starts (kept first, the high end).
  EXPECT_EQ(Z(vh.vertices[0]), 255u);
  EXPECT_EQ(Z(vh.vertices[2]), 0u);
  EXPECT_NEAR(m.params.x, 0.5f, 1e-4f) << "half way, the edge crosses the middle";

  // Rate 0 puts the edge and its light wholly past the start; 1 wholly past the end.
  fx->effectFactor = 0;
  const Kivra::Material hidden = fx->CurrentMaterial();
  EXPECT_GE(hidden.params.x - hidden.params.y * 1.5f, 1.0f);
  fx->effectFactor = 1;
  fx->autoPlaySpeed = 1;
  const Kivra::Material shown = fx->CurrentMaterial();
  EXPECT_LE(shown.params.x + shown.params.y * 1.5f, 1e-5f);

  // A pattern is read over the rectangle's longer side, whatever part of an atlas the picture is.
  fx->mode = Mode::Dissolve;
  fx->patternTexture = Kivra::Texture::Create(Kivra::Image(4, 4, Kivra::Color::White()), {}, "pattern");
  fx->effectFactor = 0.5f;
  Kivra::VertexHelper pattern = Quad({-100, -50}, {100, 50});
  fx->ModifyMesh(pattern);
  EXPECT_EQ(pattern.parts[0].material.params.w, 2.0f);
  EXPECT_EQ(Z(pattern.vertices[0]), 0u);
  EXPECT_EQ(W(pattern.vertices[0]), 0u);
  EXPECT_EQ(Z(pattern.vertices[2]), 255u);
  EXPECT_EQ(W(pattern.vertices[2]), 128u) << "half as high as wide";
}

TEST_F(ComponentTest, TransitionModesDrawHalfWay) {
  auto root = Build("Transitions");
  ASSERT_TRUE(root);
  auto img = Picture("ui-transitions.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  const Kivra::Color back = At(*img, {40, 40});
  // The sweep runs from left to right: its left end shows, its right end is gone.
  const Kivra::Vec2 sweep = Centre(root->Find("Sweep"));
  EXPECT_GT(At(*img, sweep - Kivra::Vec2(280, 0)).r, back.r + 0.3f);
  EXPECT_NEAR(At(*img, sweep + Kivra::Vec2(280, 0)).r, back.r, 0.02f);
  EXPECT_NEAR(At(*img, Centre(root->Find("Hidden"))).g, back.g, 0.02f) << "rate 0 hides all";
  EXPECT_GT(At(*img, Centre(root->Find("Shown"))).r, 0.8f) << "rate 1 shows all";
}

}  // namespace
}  // namespace UITest
