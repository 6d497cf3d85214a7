/*
 * Checks how rectangles place themselves under parents, screens and canvas groups, by plain
 * arithmetic on a root canvas that starts at 1080x1920. No test here runs a frame: sizes, corners
 * and group answers are read straight after a setter, so they must be right without waiting for a
 * layout pass. The trees come from the fixture's Box, which anchors a node at its parent's centre,
 * and world corners are compared in screen pixels with the origin at the lower left.
 */
#include "UIFixture.h"

#include "Engine/UI/Canvas/CanvasGroup.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
struct RectTransformTest : UIFixture {};

// Corner 0 is the lower left and corner 2 the upper right, so subtracting them gives the world
// size.
Vec2 WorldCorner(Node* n, int i) {
  Vec3 c[4];
  n->rectTransform()->GetWorldCorners(c);
  return Vec2(c[i]);
}
}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsAreValidAtOnce) {
  auto panel = Box("panel", root.Get(), {600, 400});
  auto* rt = panel->rectTransform();
  // Centred on a 1080x1920 screen.
  EXPECT_TRUE(Near(WorldCorner(panel.Get(), 0), {240, 760}));

  auto child = Node::Create("child", panel.Get());
  auto* c = child->AddComponent<RectTransform>();
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expectWorld;  // lower-left x, y, width, height
  };
  // The panel spans (240, 760) to (840, 1160). In the second row anchor and pivot are both top
  // right: 840 - 10 - 50 = 780 and 1160 - 20 - 30 = 1110. In the stretched row the size is added
  // to the parent's, so the width is 600 - 20 = 580.
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {250, 780, 50, 30}},          // bottom-left corner
      {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 30}, {780, 1110, 50, 30}},       // top-right corner
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {250, 780, 580, 360}},  // stretched, inset
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {240, 1080, 600, 80}},        // a top bar
  };
  for (const Case& k : cases) {
    c->SetAnchorMin(k.anchorMin);
    c->SetAnchorMax(k.anchorMax);
    c->SetPivot(k.pivot);
    c->SetAnchoredPosition(k.pos);
    c->SetSizeDelta(k.size);
    Vec2 ll = WorldCorner(child.Get(), 0), ur = WorldCorner(child.Get(), 2);
    EXPECT_TRUE(Near(ll, {k.expectWorld.x, k.expectWorld.y}));
    EXPECT_TRUE(Near(ur - ll, {k.expectWorld.width, k.expectWorld.height}));
  }

  // Offsets round-trip through anchors: a stretched child inset by 5/7.
  c->Stretch();
  c->SetOffsetMin({5, 7});
  c->SetOffsetMax({-5, -7});
  EXPECT_TRUE(Near(c->offsetMin(), {5, 7}));
  EXPECT_TRUE(Near(c->offsetMax(), {-5, -7}));
  EXPECT_TRUE(Near(c->size(), {590, 386}));

  // The parent resizes: the child follows in the same frame, no layout phase.
  rt->SetSizeDelta({800, 400});
  EXPECT_TRUE(Near(c->size(), {790, 386}));
  // The panel grows about its centre, so its left edge moves to 540 - 400 = 140 and the child's to
  // 145.
  EXPECT_TRUE(Near(WorldCorner(child.Get(), 0), {145, 767}));
}

TEST_F(RectTransformTest, PlacingTheNodeDirectlyMovesItsAnchoredPosition) {
  auto panel = Box("panel", root.Get(), {600, 400});
  auto child = Box("child", panel.Get(), {50, 50}, {10, 10});
  child->SetLocalPosition({-100, 30, 0});
  EXPECT_TRUE(Near(child->rectTransform()->anchoredPosition(), {-100, 30}));
  // Re-parenting keeps the world placement.
  Vec2 before = WorldCorner(child.Get(), 0);
  auto other = Box("other", root.Get(), {200, 200}, {300, 300});
  child->SetParent(other.Get());
  EXPECT_TRUE(Near(WorldCorner(child.Get(), 0), before));
  // The new parent is centred 300 right and 300 up from the old one, so a child that has not moved
  // reads -100 - 300 and 30 - 300.
  EXPECT_TRUE(Near(child->rectTransform()->anchoredPosition(), {-400, -270}));
  // Edge insets, as anchor presets use them.
  auto* rt = child->rectTransform();
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 40);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 20);
  // The parent's upper-right corner is (940, 1360); insets of 0 and 10 put the child's at (940,
  // 1350).
  EXPECT_TRUE(Near(WorldCorner(child.Get(), 2), {1080 / 2 + 300 + 100, 1920 / 2 + 300 + 100 - 10}));
}

TEST_F(RectTransformTest, RootCanvasFitsScreensFromShortToTall) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
  };
  // The scaler matches width: canvas units stay screen pixels at 1080 wide.
  const Case cases[] = {
      {{1080, 1920}, 1, {1080, 1920}}, {{1080, 2520}, 1, {1080, 2520}}, {{540, 960}, 0.5f, {1080, 1920}}};
  auto top = Box("top", root.Get(), {100, 100});
  auto* rt = top->rectTransform();
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetPivot({0.5f, 1});
  for (const Case& k : cases) {
    ui.SetScreenSize(k.screen);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), k.scale);
    EXPECT_TRUE(Near(root->rectTransform()->size(), k.canvasSize));
    // On the 540x960 screen the 100-unit box is 50 pixels wide, so its right edge is at 270 + 25 =
    // 295.
    EXPECT_TRUE(Near(WorldCorner(top.Get(), 2), {k.screen.x / 2 + 50 * k.scale, k.screen.y}));
  }
  // Matching height instead.
  auto* scaler = root->GetComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1;
  // By height the scale is 2880 / 1920 = 1.5, which leaves 1080 / 1.5 = 720 units of width.
  ui.SetScreenSize({1080, 2880});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  EXPECT_TRUE(Near(root->rectTransform()->size(), {720, 1920}));
}

TEST_F(RectTransformTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
  auto a = Box("a", root.Get());
  auto b = Box("b", a.Get());
  auto c = Box("c", b.Get());
  auto* ga = a->AddComponent<CanvasGroup>();
  auto* gb = b->AddComponent<CanvasGroup>();
  ga->alpha = 0.5f;
  gb->alpha = 0.5f;
  ga->interactable = false;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c.Get()), 0.25f);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(c.Get()));
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(c.Get()));
  // The walk up from c now ends at b, so a's alpha and its interactable flag no longer count.
  gb->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c.Get()), 0.5f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(c.Get()));
  gb->SetEnabled(false);
  // A disabled group takes its ignoreParentGroups with it, so a's interactable = false reaches c
  // again.
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(c.Get()));
}
