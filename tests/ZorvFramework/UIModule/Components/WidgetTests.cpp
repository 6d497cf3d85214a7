// Progress bars and the small widget components, and the fixture of them
// drawn into ui-widgets.png.
#include "ComponentFixture.h"
#include "Engine/UI/Events/EventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Progress/ProgressBars.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Widgets/ResolutionHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Widgets/SmallComponents.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
using Kivra::Vec2;
using Kivra::Vec3;

// Each test builds the "Widgets" tree anew or works on the manager's root, finds a component by
// its node path, calls it directly and compares the resulting node state. Frames steps the clock
// by hand where a result depends on layout, animation or pointer handling. Fills is the helper for
// the progress bars: it turns a list of images into plain numbers, so a bar's whole state is
// compared in one go. The last test arranges the same tree for a picture and samples a pixel of
// it.
std::vector<float> Fills(const std::vector<Kivra::Ref<Kivra::UIImage>>& images) {
  std::vector<float> out;
  // Rounded to three decimals so that exact vector comparison works: a fill that comes out as
  // 0.39999998 still equals 0.4f.
  for (auto& i : images) out.push_back(std::round(i->fillAmount * 1000) / 1000);
  return out;
}

TEST_F(ComponentTest, ProgressBarsFillInTurnAndTheMarkerExtrapolates) {
  auto root = Build("Widgets");
  ASSERT_TRUE(root);
  auto* steps = root->Find("Steps")->GetComponent<StepProgressBar>();
  // Four equal steps: 0.6 * 4 = 2.4, so two images are full, the third is at 0.4 and the last is
  // empty.
  EXPECT_EQ(Fills(steps->m_TargetImages), (std::vector<float>{1, 1, 0.4f, 0})) << "the template's 0.6";
  steps->SetProgress(1.3f);
  EXPECT_EQ(steps->progress(), 1);
  // Emptied first, so that the four images found below can come from nowhere but OnValidate.
  steps->m_TargetImages.clear();
  steps->OnValidate();
  EXPECT_EQ(steps->m_TargetImages.size(), 4u) << "rebuilt from the children";

  auto* multi = root->Find("Multi")->GetComponent<MultiStepProgressBar>();
  EXPECT_EQ(multi->precents(), (std::vector<float>{0.5f, 0.25f, 0.25f})) << "shares from the widths";
  multi->SetProgress(0.6f);
  // The first share uses up 0.5 of the 0.6; the 0.1 left over fills 0.1 / 0.25 = 0.4 of the second
  // image and nothing of the third.
  EXPECT_EQ(Fills(multi->m_TargetImages), (std::vector<float>{1, 0.4f, 0}));
  // Two shares for three images: the third keeps the 0 it got from the previous call, even at
  // progress 1.
  multi->SetPrecents({0.5f, 0.25f});
  multi->SetProgress(1);
  EXPECT_EQ(Fills(multi->m_TargetImages), (std::vector<float>{1, 1, 0})) << "an image without a share is left";
  // A copy in the old order, so the fills below are read by image and not by new position. After
  // the swap images[1] has the 0.5 share and is full, images[0] gets 0.1 / 0.25 = 0.4, and
  // images[2] is no longer in the bar.
  auto images = multi->targetImages();
  multi->SetProgress(0.6f);
  multi->SetTargetImages({images[1], images[0]});
  EXPECT_EQ(Fills(images), (std::vector<float>{0.4f, 1, 0})) << "the new order is filled at once";

  auto* marker = root->Find("Track")->GetComponent<ProgressPositionSetter>();
  // Unlike the step bar, which stops at 1, the marker keeps a progress above 1 and moves its
  // target on past the end.
  marker->SetProgress(1.5f);
  EXPECT_EQ(marker->progress(), 1.5f);
  EXPECT_EQ(marker->m_Target->localPosition(), Vec3(840, 0, 0));
}

TEST_F(ComponentTest, ToggleStateObjectsFollowTheToggle) {
  auto root = Build("Widgets");
  auto* ext = root->Find("Toggle")->GetComponent<ToggleExtend>();
  Kivra::Node* on = root->Find("Toggle/On");
  Kivra::Node* off = root->Find("Toggle/Off");
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  ext->toggle()->isOn = true;
  // Invoke hands the new value to the listeners; the assignment above sets the field that later
  // calls such as SetEnableStateRoot go by.
  ext->toggle()->onValueChanged.Invoke(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());

  ext->toggle()->isOn = false;
  ext->OnToggleValueChange(false);
  ext->SetEnableStateRoot(on);
  ext->SetEnableStateRoot(on);
  EXPECT_FALSE(on->activeSelf()) << "the same root again stays off while the toggle is off";
  ext->SetDisableStateRoot(nullptr);
  EXPECT_FALSE(off->activeSelf()) << "the old disable root is switched off";
}

TEST_F(ComponentTest, SmallComponentsDoWhatTheirNamesSay) {
  auto root = Build("Widgets");
  // A count label pops only once it has shown a count.
  auto* count = root->Find("Coins/Count")->GetComponent<TextCountChanger>();
  count->SetCount(5, true);
  EXPECT_FALSE(count->popping());
  EXPECT_EQ(root->Find("Coins/Count")->GetComponent<Kivra::Text>()->text, "5");
  count->SetCount(6, true);
  EXPECT_TRUE(count->popping());
  Frames(26);
  // Still popping after 26 frames and done after 32, which brackets the pop's length without
  // fixing it to one frame.
  EXPECT_TRUE(count->popping());
  Frames(6);
  EXPECT_FALSE(count->popping());
  EXPECT_NEAR(count->node()->localScale().x, 1, 1e-4f);

  // Locating points: three do nothing; four fit between corners 0 and 2.
  auto fit = Kivra::Node::Create("Fit", root.Get());
  auto* modify = fit->AddComponent<RectTransformModify>();
  ASSERT_NE(fit->rectTransform(), nullptr) << "one is added";
  modify->SetLocatingPoints({{0, 0, 0}, {0, 10, 0}, {100, 50, 0}});
  EXPECT_EQ(fit->rectTransform()->sizeDelta(), Vec2(100, 100)) << "unchanged";
  // Corners (0, 0) and (100, 50) give the centre (50, 25) and the size 100 x 50. The second
  // argument adds to the size, making 110 x 50, and the third to the position, making (50, 30).
  modify->SetLocatingPoints({{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}}, {10, 0}, {0, 5});
  EXPECT_EQ(fit->localPosition(), Vec3(50, 30, 0));
  EXPECT_EQ(fit->rectTransform()->sizeDelta(), Vec2(110, 50));

  // The frame keeps its inner row's size plus the offset.
  Frames(1);
  EXPECT_EQ(root->Find("Frame")->rectTransform()->sizeDelta(), Vec2(640, 160));

  // A press shrinks the button, a release restores it.
  const Vec2 pop = Centre(root->Find("+Pop"));
  Kivra::EventSystem::InjectPointer(Kivra::PointerPhase::Down, pop);
  Frames(1);
  EXPECT_EQ(root->Find("+Pop")->localScale(), Vec3(0.95f));
  // Released at the point taken before the press, which is still inside the button because it
  // shrinks about its centre by just 5%.
  Kivra::EventSystem::InjectPointer(Kivra::PointerPhase::Up, pop);
  Frames(1);
  EXPECT_EQ(root->Find("+Pop")->localScale(), Vec3(1));

  // The invisible areas take hits and draw nothing.
  EXPECT_EQ(TopHit(Centre(root->Find("HitArea"))), root->Find("HitArea")->PathFrom());
  EXPECT_EQ(TopHit(Centre(root->Find("HitTarget"))), root->Find("HitTarget")->PathFrom());
  EXPECT_EQ(root->Find("HitArea")->layer(), 10);

  // No sound name and no default: an error, nothing played.
  auto* sound = root->Find("Toggle")->GetComponent<UIClickSoundComponent>();
  sound->soundName.clear();
  sound->PlaySound();
  EXPECT_EQ(TakeErrors("sound name is null!!!"), 1);

  // The pop-up opens toward the screen's centre from where the pointer is.
  auto* adjuster = root->Find("Area")->GetComponent<PositionAdjuster>();
  adjuster->AdjustPositionAt({900, 1700});
  EXPECT_EQ(adjuster->m_Root->pivot(), Vec2(1, 1)) << "upper right: opens down and left";
  // The screen is 1080 x 1920 with its centre at (540, 960). This point is left of and below it,
  // so the lower left corner becomes the pivot and the pop-up extends up and right.
  adjuster->AdjustPositionAt({100, 300});
  EXPECT_EQ(adjuster->m_Root->pivot(), Vec2(0, 0));

  // The image and text are centred together with the gap between.
  auto* icon = root->Find("Coins/Icon")->GetComponent<Kivra::UIImage>();
  auto* text = root->Find("Coins/Count")->GetComponent<Kivra::Text>();
  UICenterHelper::CenterImageWithText(icon, text, 10);
  // Measured here, since the width depends on the font; the expected positions are derived from
  // it.
  const float t = text->preferredWidth();
  // The row is the 100 wide icon, the gap of 10 and the text, t + 110 in all. For t = 40 its left
  // edge is at -75, the icon's centre at -25 and the text starts at 35.
  EXPECT_NEAR(icon->node()->localPosition().x, -(t + 110) / 2 + 50, 1e-3f);
  EXPECT_NEAR(text->node()->localPosition().x, -(t + 110) / 2 + 110, 1e-3f);
}

TEST_F(ComponentTest, ResolutionFactorsFollowTheRootAgainstTheReference) {
  ResolutionHelper* helper = ResolutionHelper::S();
  ASSERT_NE(helper, nullptr);
  // The root is the reference's 1080 x 1920 here.
  EXPECT_EQ(helper->TranslateScale({2, 3, 4}, ResolutionMode::Normal), Vec3(2, 3, 0));
  auto* scaler = mgr->uiRoot()->canvasScaler();
  scaler->referenceResolution = {540, 1920};  // a screen twice as wide as this reference
  // The factors are 1080 / 540 = 2 across and 1920 / 1920 = 1 up; z comes back as 0.
  EXPECT_EQ(helper->TranslateScale({1, 1, 1}, ResolutionMode::Normal), Vec3(2, 1, 0));
  // One factor serves both axes, here 1, the smaller of the two.
  EXPECT_EQ(helper->TranslateScale({1, 1, 1}, ResolutionMode::KeepRatio), Vec3(1, 1, 0));
  auto n = Kivra::Node::Create("Scaled", mgr->uiRoot()->panelRoot());
  auto* rt = n->AddComponent<Kivra::RectTransform>();
  rt->SetAnchoredPosition({10, 20});
  helper->AdapterResolution(rt, ResolutionMode::Normal);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(20, 20));
  // The node's z scale stays 1, although TranslateScale itself returns 0 for z.
  EXPECT_EQ(n->localScale(), Vec3(2, 1, 1));
  // Put back because the change was made on the manager's own scaler, not on a copy.
  scaler->referenceResolution = {1080, 1920};
}

TEST_F(ComponentTest, WidgetsAreDrawn) {
  auto root = Build("Widgets");
  root->Find("Multi")->GetComponent<MultiStepProgressBar>()->SetProgress(0.6f);
  root->Find("Track")->GetComponent<ProgressPositionSetter>()->SetProgress(0.3f);
  root->Find("Coins/Count")->GetComponent<TextCountChanger>()->SetCount(1250, false);
  UICenterHelper::CenterImageWithText(root->Find("Coins/Icon")->GetComponent<Kivra::UIImage>(),
                                      root->Find("Coins/Count")->GetComponent<Kivra::Text>(), 16);
  root->Find("Area")->GetComponent<PositionAdjuster>()->AdjustPositionAt({850, 500});
  Frames(1);
  auto img = Picture("ui-widgets.png");
  // Without a picture there is no pixel to sample, so the check below is skipped rather than
  // failed.
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  const Kivra::Color hit = At(*img, Centre(root->Find("HitArea")));
  EXPECT_NEAR(hit.r, 1, 0.02f) << "the hit area shows the cream behind it";
}

}  // namespace
}  // namespace UITest
