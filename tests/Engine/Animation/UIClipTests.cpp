// Clips over the UI's own components, named as content names them.
#include "Engine/Animation/Clip/ClipPlayer.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/UIFixture.h"

using namespace Kivra;

using UIClipTest = Testing::UIFixture;

TEST_F(UIClipTest, ClipsWriteCanvasGroupsAndRectangles) {
  auto view = Box("view", root.Get());
  auto bar = Box("Bar", view.Get(), {100, 20});
  view->AddComponent<CanvasGroup>();
  std::string error;
  auto clip = AnimationClip::FromJson(R"({"curves": [
      {"property": "CanvasGroup.alpha", "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]},
      {"path": "Bar", "property": "RectTransform.anchoredPosition.y", "keys": [[0, -100, 400, 400], [0.5, 100, 400, 400]]},
      {"path": "Bar", "property": "RectTransform.sizeDelta", "keys": [[0, [100, 20], "step", "step"], [0.25, [300, 20]]]}]})",
                                      &error, "enter");
  ASSERT_TRUE(clip) << error;
  auto* player = view->AddComponent<ClipPlayer>();
  player->clip = clip;
  // The player was added before it had a clip, so it is turned off and on again to start with one.
  player->SetEnabled(false);
  player->SetEnabled(true);  // plays automatically when enabled
  // Fifteen frames are 0.25 s, half of the span. The slopes equal the rise of each curve, so both
  // are straight lines: alpha is at 0.5 and y is midway between -100 and 100. The step key's
  // successor is reached at the same moment.
  Frames(15);
  EXPECT_NEAR(view->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.01);
  EXPECT_NEAR(bar->rectTransform()->anchoredPosition().y, 0, 1);
  EXPECT_FLOAT_EQ(bar->rectTransform()->rect().width, 300) << "a step key holds, then jumps";
}

TEST_F(UIClipTest, PositionChannelsInARunGiveTheNumbersOfOneAtATime) {
  // A position written a channel at a time rounds through its rectangle's
  // anchored position at each channel; writing a run of channels together
  // must leave the very same numbers, also where a parent changes between runs.
  std::string error;
  // The width of Mid is written between its two children, so the run of channels is broken by a
  // change to a parent both children are anchored to.
  auto clip = AnimationClip::FromJson(R"({"curves": [
      {"path": "Mid/Star", "property": "localPosition", "keys": [[0, [-13.7, 41.3, 0.1]], [1, [97.1, -3.3, 7]]]},
      {"path": "Mid", "property": "RectTransform.sizeDelta.x", "keys": [[0, 91.3], [1, 140.9]]},
      {"path": "Mid/Spark", "property": "localPosition", "keys": [[0, [5.1, -8.9, 0]], [1, [-61.3, 29.9, 0]]]}]})",
                                      &error, "burst");
  ASSERT_TRUE(clip) << error;
  // Two identical trees, one for each way of writing. The uneven sizes, anchors and pivots make
  // rounding likely to show if the two ways differ.
  auto build = [&](const char* name) {
    auto top = Box(name, root.Get(), {333.3f, 211.7f}, {1.7f, -3.1f});
    auto mid = Box("Mid", top.Get(), {91.3f, 47.9f}, {0.1f, 0.2f});
    mid->rectTransform()->SetAnchors({0.13f, 0.29f}, {0.71f, 0.93f});
    mid->rectTransform()->SetPivot({0.37f, 0.61f});
    for (const char* leaf : {"Star", "Spark"}) {
      // The handle from Box is dropped at once; the leaf lives on through its parent.
      auto* rt = Box(leaf, mid.Get(), {10, 10}).Get()->rectTransform();
      rt->SetPivot({0.2f, 0.8f});
      rt->SetAnchors({0.33f, 0.1f}, {0.33f, 0.1f});
    }
    return top;
  };
  auto together = build("Together"), alone = build("Alone");
  std::vector<PropertyPath> run, single;
  // Paths come out in the order of the clip's curves, which lets the loop below pair single[i]
  // with curves[i].
  clip->Bind(together.Get(), run);
  clip->Bind(alone.Get(), single);
  // Ninety frames reach 1.5 s, so the values held after the last key at 1 s are compared too.
  for (int frame = 0; frame <= 90; ++frame) {
    const float t = float(frame) / 60.0f;
    clip->Sample(t, run);
    for (size_t i = 0; i < single.size(); ++i) single[i].Set(clip->curves[i].curve.Evaluate(t));
    for (const char* path : {"Mid", "Mid/Star", "Mid/Spark"}) {
      Node* a = together->Find(path);
      Node* b = alone->Find(path);
      // Compared exactly, not within a tolerance, since a difference in the last bit is what the
      // test looks for.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(a->localPosition()[c], b->localPosition()[c]) << path << " at " << t;
      for (int c = 0; c < 2; ++c)
        EXPECT_EQ(a->rectTransform()->anchoredPosition()[c], b->rectTransform()->anchoredPosition()[c])
            << path << " at " << t;
    }
  }
}
