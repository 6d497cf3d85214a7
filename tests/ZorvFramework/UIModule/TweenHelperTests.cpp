// The tween recipes, timed on the engine's frames.
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Text.h"
#include "UIFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace UITest {
namespace {

struct TweenHelperTest : ::testing::Test {
  Kivra::Engine engine;
  Kivra::Own<Kivra::Node> node = Kivra::Node::Create("target");
  // Frames until `done`, in seconds of game time.
  float Time(const std::function<bool()>& done) {
    // The count starts at 1 because a frame is stepped before each check, so the result is the
    // time really stepped. After 599 frames, nearly ten seconds, it gives up and returns -1, which
    // fails the callers' range checks.
    for (int i = 1; i < 600; ++i) {
      engine.Step(1.0 / 60);
      if (done()) return float(i) / 60;
    }
    return -1;
  }
};

TEST_F(TweenHelperTest, PopInStartsAtHalfSizeAndPopOutAlwaysTakesAThird) {
  node->SetLocalScale(Kivra::Vec3(0));
  bool done = false;
  Kivra::Tween t = TweenHelper::DoPopAnim(node.Get(), true, 0.33f, [&] { done = true; });
  EXPECT_FLOAT_EQ(node->localScale().x, 0.5f) << "not from 0, where a scale-out left it";
  // The end can be noticed only on a whole frame, so a frame and a half of slack is allowed.
  EXPECT_NEAR(Time([&] { return done; }), 0.33f, 1.5f / 60);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
  done = false;
  // A full second is asked for, but closing ignores the given duration and takes 0.33 s, ending at
  // scale 0.3 rather than 0.
  TweenHelper::DoPopAnim(node.Get(), false, 1.0f, [&] { done = true; });
  EXPECT_NEAR(Time([&] { return done; }), 0.33f, 1.5f / 60);
  EXPECT_FLOAT_EQ(node->localScale().x, 0.3f);
}

TEST_F(TweenHelperTest, TextAppearsACharacterAtATime) {
  auto* text = node->AddComponent<Kivra::Text>();
  text->text = "old";
  const std::string twenty = "Tiles, tray and mat!";
  ASSERT_EQ(twenty.size(), 20u);
  Kivra::Tween t = TweenHelper::DoText(text, twenty, 0.05f);
  EXPECT_EQ(text->text, "");
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);  // half a second
  EXPECT_GT(text->text.size(), 0u);
  EXPECT_LT(text->text.size(), 20u);
  EXPECT_TRUE(twenty.starts_with(text->text));
  // Half of the second has already been stepped above, so half a second is left.
  EXPECT_NEAR(Time([&] { return !t.IsActive(); }), 0.5f, 1.5f / 60) << "20 characters at 0.05 s: one second";
  EXPECT_EQ(text->text, twenty);
  // Empty text gives back a tween that is not active, as there is nothing to type.
  EXPECT_FALSE(TweenHelper::DoText(text, "", 0.05f).IsActive());
}

TEST_F(TweenHelperTest, TimersAndFlights) {
  int calls = 0;
  TweenHelper::AddTimer(3, 0.1f, [&] { ++calls; }, nullptr, true);
  EXPECT_EQ(calls, 1) << "once at once";
  Time([&] { return calls == 4; });
  // A condition that is never true runs the full 599 frames, which shows that no fifth call
  // follows.
  Time([] { return false; });
  EXPECT_EQ(calls, 4) << "then once after each of three intervals";

  // One segment is one straight move to the end.
  Kivra::Sequence flight = TweenHelper::DoBezierMove(node.Get(), {0, 0, 0}, {100, 300, 0}, 1, 0, 0.5f, 0);
  EXPECT_NEAR(flight.Duration(), 0.5f, 1e-4f);
  // Fifteen frames are a quarter of a second, half of the 0.5 s flight, so the node should be near
  // (50, 150). One frame moves it about 3.3 by 10 units, and the tolerances cover a little under
  // two frames.
  for (int i = 0; i < 15; ++i) engine.Step(1.0 / 60);  // a quarter of a second
  EXPECT_NEAR(node->position().x, 50, 6);
  EXPECT_NEAR(node->position().y, 150, 18) << "linear";
  Time([&] { return !flight.IsActive(); });
  EXPECT_EQ(node->position(), Kivra::Vec3(100, 300, 0));

  // Legs that shrink by `delta`: 10 legs over 1 s, each 0.01 s shorter.
  Kivra::Sequence quick = TweenHelper::DoBezierMove(node.Get(), {0, 0, 0}, {100, 300, 0}, 10, 0, 1, 0.01f);
  // The legs lose 0, 1, 2 up to 9 times 0.01 s, 45 times in all, so the flight lasts 0.55 s
  // instead of 1 s.
  EXPECT_NEAR(quick.Duration(), 1 - 0.01f * 45, 1e-4f);
}

}  // namespace
}  // namespace UITest
