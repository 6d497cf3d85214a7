/*
 * Runs the UI shortcuts side by side on one panel, checks them at frame 15 of 30, where the linear
 * ones are halfway, then lets them finish and aims a last tween at a component already destroyed.
 */
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/UIFixture.h"

using namespace Kivra;

using UITweenTest = Testing::UIFixture;

TEST_F(UITweenTest, FadesTintsFillsAndRectangles) {
  auto panel = Box("panel", root.Get(), {200, 100}, {0, 0});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<UIImage>();
  auto* rect = panel->rectTransform();
  image->type = UIImage::ImageType::Filled;
  Tween::Fade(group, 0, 0.5f).SetEase(Ease::Linear);
  Tween::Tint(image, Color{1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
  Tween::Fill(image, 0, 0.5f).SetEase(Ease::Linear);
  Tween::AnchorMoveY(rect, 300, 0.5f).SetEase(Ease::Linear);
  Tween::Size(rect, {400, 100}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 0.01);
  EXPECT_NEAR(image->color.g, 0.5f, 0.01);
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.01);
  EXPECT_NEAR(rect->anchoredPosition().y, 150, 1);
  EXPECT_NEAR(rect->rect().width, 300, 1) << "the rectangle is valid in the same frame";
  Tween::Fade(image, 0, 0.25f);
  // Enough for both the 15 frames left of the first tweens and the 15 of this one.
  Frames(20);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_EQ(Tween::KillTarget(group), 0) << "done by now";
  panel->DestroyImmediate();
  // panel is still held by the test, which keeps the dead component's memory there to point at.
  Tween::Fade(group, 1, 1);
  Frames();
  EXPECT_EQ(Tween::ActiveCount(), 0u) << "a tween on a dead component ends at once";
}
