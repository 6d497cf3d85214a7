/*
 * Evaluates easing functions and keyed curves at chosen times and compares them with values known
 * from their formulas. Eases are tested first as a whole set for their end points, then one by one
 * for exact values and for their typical shape. Curves are tested for interpolation, for holding
 * their end values outside the keys, and for surviving a trip through JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Fields.h"
#include "Engine/Tween/Curve.h"
#include "Engine/Tween/Ease.h"

using namespace Kivra;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Goes through the enum's own entries, so an ease added there is tested without touching this
  // loop. Between the ends only finiteness is asked, since some eases leave the range from 0 to 1.
  for (auto& e : EnumEntries<Ease>()) {
    EXPECT_FLOAT_EQ(Evaluate(e.value, 0), 0) << e.name;
    EXPECT_FLOAT_EQ(Evaluate(e.value, 1), 1) << e.name;
    for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_TRUE(std::isfinite(Evaluate(e.value, t))) << e.name << " at " << t;
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Each value follows from the formula: InOutQuad at 0.25 is 2 × 0.25² = 0.125, and InExpo at 0.5
  // is 2 to the power -5 = 0.03125.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},   {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::InCirc, 0.5f, 0.13397f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4) << EnumName(c.ease) << " at " << c.t;
}

TEST(Ease, BackOvershootsElasticRingsFlashBlinks) {
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "pulls back first";
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "goes past the end";
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, {3}), Evaluate(Ease::OutBack, 0.7f)) << "a larger overshoot";
  float above = 0;
  // Sampled in hundredths because the height of the peak matters here, not the time at which it
  // comes.
  for (float t = 0; t < 1; t += 0.01f) above = std::max(above, Evaluate(Ease::OutElastic, t));
  EXPECT_GT(above, 1.05f);
  // Two flashes: up, down to the start, up again.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, {2}), 1, 1e-5);
  EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, {2}), 0, 1e-5);
}

TEST(Curve, HermiteStepsAndJson) {
  Curve line = Curve::Line(0, 0, 1, 10);
  EXPECT_NEAR(line.Evaluate(0.25f), 2.5f, 1e-5);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0) << "flat before the first key";
  EXPECT_FLOAT_EQ(line.Evaluate(2), 10) << "and after the last";

  Curve smooth = Curve::Smooth({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_NEAR(smooth.Evaluate(1), 1, 1e-6);
  EXPECT_GT(smooth.Evaluate(0.9f), smooth.Evaluate(0.5f));

  Curve read;
  FieldContext ctx;
  // A key is a time and a value, with two optional entries after them. At 0.75 a straight line
  // from 1 to 3 would give 2; the step keeps 1.
  auto json = Json::Parse(R"([[0, 0], [0.5, 1, "step", "step"], [1, 3, 0, 0]])");
  ASSERT_TRUE(json);
  ASSERT_TRUE(Codec<Curve>::Read(read, *json, ctx));
  EXPECT_FLOAT_EQ(read.Evaluate(0.75f), 1) << "a step holds until the next key";
  Curve again;
  ASSERT_TRUE(Codec<Curve>::Read(again, Codec<Curve>::Write(read, ctx), ctx));
  EXPECT_EQ(again, read);

  Curve bad;
  // A key without a value is refused. The context keeps the error, so this read comes after the
  // ones that have to succeed.
  EXPECT_FALSE(Codec<Curve>::Read(bad, *Json::Parse(R"([[0]])"), ctx));
  EXPECT_FALSE(ctx.ok());
}
