// The animation components: frame cycling on game time, position tweens with
// their delays, endless spins, bubble recipes, the swing, the counter, and a
// fixture of them drawn into ui-animations.png.
#include "ComponentFixture.h"
#include "Engine/Core/Clock.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/BubbleAnim.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/SpriteAnim.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/TweenBehaviour.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/UIAnims.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
using Kivra::Vec3;

// In (-180, 180].
float ZDegrees(Kivra::Node* n) {
  // Turns past 180 come out as negative angles: 324 reads as -36, while exactly 180 stays 180.
  const float z = n->localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

// One component is taken through three states in turn: cycling, held by paused game time, and
// emptied. Each stage starts from the index the stage before it left behind, so the order matters.
TEST_F(ComponentTest, SpriteAnimCyclesOnGameTimeAndLetsGoOfItsFrames) {
  auto root = Build("Animations");
  ASSERT_TRUE(root);
  auto* anim = root->Find("Flipbook")->GetComponent<SpriteAnim>();
  Kivra::UIImage* image = anim->targetImage();
  ASSERT_NE(image, nullptr);
  anim->SetSpriteNames({"star_full", "star_empty", "coin"});
  ASSERT_EQ(anim->frameCount(), 3u);
  EXPECT_EQ(anim->currentIndex(), 1) << "a fresh component starts on the second frame";
  EXPECT_EQ(image->sprite.name, "star_empty");
  std::vector<int> seen;
  for (int s = 0; s < 3; ++s) {
    // At 60 frames a second, 61 frames are one second and a frame to spare, so each round sees one
    // step. Three rounds drift by only three frames, too little for a fourth step, and from index
    // 1 they give 2, 0 and 1.
    Frames(61);
    seen.push_back(anim->currentIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));

  // Paused game time stops it.
  Kivra::Clock::Current().timeScale = 0;
  // At the pace seen above, 130 frames would bring two more steps.
  Frames(130);
  EXPECT_EQ(anim->currentIndex(), 1);
  // Time has to run again before the last check, or an index that stays put would prove nothing
  // about the timer.
  Kivra::Clock::Current().timeScale = 1;

  // An empty list drops the timer and the frames but leaves the index at 1.
  anim->SetSpriteNames({});
  EXPECT_EQ(anim->timerId(), 0);
  EXPECT_EQ(anim->frameCount(), 0u);
  Frames(70);
  EXPECT_EQ(anim->currentIndex(), 1) << "no timer is left behind";
}

// The two starts differ only in the delay passed in: 0 falls back to m_DelayTime, a positive value
// replaces it.
TEST_F(ComponentTest, PositionTweenWaitsForTheGivenDelayElseItsOwn) {
  auto root = Build("Animations");
  auto* move = root->Find("Mover")->GetComponent<PositionTweenBehaviour>();
  move->m_DelayTime = 0.5f;
  move->m_StartPos = {0, 0, 0};
  move->m_EndPosition = {300, 0, 0};
  move->m_EaseMode = Kivra::Ease::Linear;
  move->m_Duration = 1;
  move->StartAnim(0);
  Frames(27);  // 0.45 s
  EXPECT_EQ(move->node()->localPosition().x, 0) << "still in its own delay of 0.5 s";
  // Now 57 frames, or 0.95 s, have passed: 0.5 s of waiting and about 0.45 s of the one-second
  // move, roughly x = 135 of 300.
  Frames(30);
  EXPECT_GT(move->node()->localPosition().x, 0);

  move->StartAnim(0.2f);
  EXPECT_EQ(move->node()->localPosition().x, 0) << "it jumps back to the start";
  // 0.25 s lies past the given 0.2 s and short of the component's own 0.5 s, so any movement here
  // can only come from the given delay.
  Frames(15);  // 0.25 s
  EXPECT_GT(move->node()->localPosition().x, 0) << "the given 0.2 s wins over its own";
  move->StopAnim();
  // Read after the stop, because the tween leaves the node part of the way along and not at either
  // end.
  const float stopped = move->node()->localPosition().x;
  Frames(10);
  EXPECT_EQ(move->node()->localPosition().x, stopped);
  EXPECT_FALSE(move->tweener().IsActive());
}

TEST_F(ComponentTest, APositionTweenSetToPlayOnStartMovesFromItsOwnPlace) {
  auto n = Kivra::Node::Create("Auto", mgr->uiRoot()->panelRoot());
  // The node stays inactive until the fields are set, since the start position is taken and the
  // tween started on waking. Set later, the fields would miss that moment.
  n->SetActive(false);
  n->SetLocalPosition({40, 0, 0});
  auto* move = n->AddComponent<PositionTweenBehaviour>();
  move->m_AutoPlayOnStart = true;
  move->m_AutoSyncStartPosition = true;
  move->m_EndPosition = {140, 0, 0};
  move->m_EaseMode = Kivra::Ease::Linear;
  move->m_Duration = 0.5f;
  n->SetActive(true);
  EXPECT_EQ(move->startPos(), Vec3(40, 0, 0)) << "taken from where it stood when it woke";
  // 45 frames are 0.75 s, well past the duration of 0.5 s.
  Frames(45);
  EXPECT_NEAR(n->localPosition().x, 140, 1e-3f);
  EXPECT_FALSE(move->tweener().IsActive()) << "cleared on completion";
}

// Enabling and StartAnim both start the spin. If an earlier tween kept running beside the new one,
// the turns would add up, and two of them would show about -72 degrees here.
TEST_F(ComponentTest, RotateForeverDoesNotSpeedUpWhenEnabledAgain) {
  auto root = Build("Animations");
  auto* spin = root->Find("Spinner")->GetComponent<RotateForever>();
  ASSERT_TRUE(spin->tweener().IsActive());
  Kivra::Node* n = spin->node();
  spin->SetEnabled(false);
  spin->SetEnabled(true);
  // Clears the turn made so far, so the angle read below is that of the next 30 frames alone.
  n->SetLocalRotation(Kivra::Quat(1, 0, 0, 0));
  spin->StartAnim(nullptr);
  Frames(30);  // a tenth of the 5 s turn: -36 degrees, clockwise
  // A full turn in 300 frames is 1.2 degrees a frame, so the tolerance allows for one frame more
  // or less.
  EXPECT_NEAR(ZDegrees(n), -36, 1.5f);
}

TEST_F(ComponentTest, BubbleTweensAreKeptOnePerObjectAndName) {
  auto n = Kivra::Node::Create("Bubble");
  // The store is shared by all objects, so the checks count from what it already held.
  const size_t before = BubbleAnim::storedCount();
  Kivra::Tween first = BubbleAnim::PlayPopAction(n.Get(), 1);
  BubbleAnim::playTweenToTarget(n.Get(), first, "pop", false);
  Kivra::Tween other = BubbleAnim::PlayBreathEffect(n.Get(), 1, -1);
  BubbleAnim::playTweenToTarget(n.Get(), other, "breath", false);
  EXPECT_EQ(BubbleAnim::storedCount(), before + 2) << "different names coexist";
  // The same object and name as the first pop: the new tween takes over its entry, and the count
  // stays at two above the start.
  Kivra::Tween second = BubbleAnim::PlayPopAction(n.Get(), 1);
  BubbleAnim::playTweenToTarget(n.Get(), second, "pop", false);
  EXPECT_FALSE(first.IsActive()) << "the first pop is ended";
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(BubbleAnim::storedCount(), before + 2);

  // The wobble ends where it started.
  auto w = Kivra::Node::Create("Wobble");
  BubbleAnim::PlayBubbleAction(w.Get(), 0.5f, 4, 1);
  Frames(10);
  EXPECT_NE(w->localScale().x, 1.0f);
  Frames(30);
  EXPECT_NEAR(w->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(w->localScale().y, 1.0f, 1e-4f);
}

// The swing loses 10 degrees of amplitude a second from 45, and OnFinish counts how often it has
// run out. A restart must bring back the full amplitude and must not count as a finish.
TEST_F(ComponentTest, ASwingDiesDownAndATapStartsItAgainFromZero) {
  auto root = Build("Animations");
  auto* swing = root->Find("Bell")->GetComponent<CircleRotateAnim>();
  swing->m_RotateSpeed = 600;
  int finished = 0;
  swing->OnFinish = [&] { ++finished; };
  swing->StartAction();
  // After 2 s the amplitude is down to about 25 degrees, so the tap comes while the bell is still
  // moving.
  Frames(120);
  EXPECT_NE(ZDegrees(swing->node()), 0);
  swing->StartAction();  // a tap mid-swing: its first step runs at once
  EXPECT_NEAR(ZDegrees(swing->node()), 0, 1e-3f) << "back to angle 0 first";
  Frames(1);
  EXPECT_NE(ZDegrees(swing->node()), 0) << "and swings from there";
  // 4.5 s are 270 frames. With the single frame above this makes 268, two short of the end, and
  // the five frames after it reach 273.
  Frames(4.5 * 60 - 3);
  EXPECT_EQ(finished, 0);
  Frames(5);
  EXPECT_EQ(finished, 1) << "amplitude 45 at 10 a second lasts 4.5 s";
}

TEST_F(ComponentTest, NumberCountsOnePerFrameAndLandsOnTheTarget) {
  auto root = Build("Animations");
  auto* number = root->Find("Counter")->GetComponent<NumberUpdateAnim>();
  number->InitLabel(0, "x");
  auto* text = root->Find("Counter")->GetComponent<Kivra::Text>();
  EXPECT_EQ(text->text, "x0");
  number->SetTargetValue(100, 1);
  Frames(1);
  EXPECT_EQ(number->number(), 1);
  Frames(30);
  EXPECT_EQ(number->number(), 31);
  Frames(40);
  // 71 frames at one a frame would only reach 71, so a reading of 100 shows that the rest is
  // skipped and the target set outright.
  EXPECT_EQ(number->number(), 100);
  EXPECT_FALSE(number->isChanging());
  EXPECT_EQ(text->text, "x100");
}

TEST_F(ComponentTest, ACardFlipsToItsBackAndBackAgainAndStarsAndCloudsMove) {
  auto root = Build("Animations");
  auto* card = root->Find("Card")->GetComponent<FlipAnim>();
  Kivra::Node* front = root->Find("Card/Front");
  Kivra::Node* back = root->Find("Card/Back");
  card->FlipPage(Kivra::Ease::Linear, 0.5f);
  EXPECT_EQ(back->localScale().x, 0) << "the back starts edge-on";
  // Each half of the flip lasts 30 frames. At frame 31 the front is edge-on and the back may have
  // opened by one frame, about 0.033, which the tolerance of 0.05 lets through.
  Frames(31);
  EXPECT_NEAR(front->localScale().x, 0, 1e-3f);
  EXPECT_NEAR(back->localScale().x, 0, 0.05f) << "the back waits for the front";
  Frames(31);
  EXPECT_NEAR(back->localScale().x, 1, 1e-3f);
  // The pages trade roles when the flip ends, so m_FrontPage is whichever side is showing.
  EXPECT_EQ(card->m_FrontPage.Get(), back) << "the next flip turns the card back";

  // An empty star list takes every image under it, and they twinkle.
  auto* stars = root->Find("Stars")->GetComponent<StarAnim>();
  EXPECT_EQ(stars->m_Stars.size(), 3u);
  Frames(5 * 60);
  bool faded = false;
  // One faded star is enough, as the others may be near full brightness at this moment.
  for (auto& s : stars->m_Stars) faded = faded || s->color.a < 0.99f;
  EXPECT_TRUE(faded);

  // A cloud drifts and comes round again inside its area.
  Kivra::Node* cloud = root->Find("Cloud");
  const float x0 = cloud->localPosition().x;
  Frames(30);
  EXPECT_NE(cloud->localPosition().x, x0);
  // One minute of game time, checked on every frame so that a brief jump outside the area is
  // caught too. The limits are 700 to each side with a margin of 60.
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    const float x = cloud->localPosition().x;
    ASSERT_GE(x, -700 - 60);
    ASSERT_LE(x, 700 + 60);
  }
}

TEST_F(ComponentTest, AnimationsAreDrawn) {
  auto root = Build("Animations");
  root->Find("Flipbook")->GetComponent<SpriteAnim>()->SetSpriteNames({"gift_red", "gift_blue", "gift_gold"});
  root->Find("Card")->GetComponent<FlipAnim>()->FlipPage(Kivra::Ease::Linear, 0.3f);
  // The front takes 18 frames at 0.3 s, so frame 27 is 9 of 18 into the back's half.
  Frames(27);  // the back half way in
  auto img = Picture("ui-animations.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
}

}  // namespace
}  // namespace UITest
