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
  player->SetEnabled(false);
  player->SetEnabled(true);  // plays automatically when enabled
  Frames(15);
  EXPECT_NEAR(view->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.01);
  EXPECT_NEAR(bar->rectTransform()->anchoredPosition().y, 0, 1);
  EXPECT_FLOAT_EQ(bar->rectTransform()->rect().width, 300) << "a step key holds, then jumps";
}
