/*
 * Builds sequences out of tweens, pauses and callbacks, runs them for set times and checks values,
 * callback order and lifetime. The parts mostly use linear easing, so the expected value at a
 * given moment is simple proportion. Run and Frames move the time on, and each check depends on
 * the total run so far in its test.
 */
#include "Engine/Tween/TweenFixture.h"

using namespace Kivra;

namespace {
Tween Linear(Prop& p, float to, float seconds) {
  return Tween::To<float>(p.Get(), p.Set(), to, seconds).SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenTest, SequenceLaysPartsOnOneTimeline) {
  Prop a, b, c, d;
  std::string log;
  // The timeline comes out as a from 0 to 1, b from 0 to 0.5, d from 0.25 to 0.75, a pause until
  // 1.5, "mid" at 1.5 and c from 1.5 to 2.5. Insert and InsertCallback take absolute times and
  // leave the end where it was.
  auto seq = Sequence::Create();
  seq.Append(Linear(a, 10, 1))
      .Join(Linear(b, 10, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log += "mid "; })
      .Append(Linear(c, 10, 1))
      .Insert(0.25f, Linear(d, 10, 0.5f))
      .InsertCallback(0, [&] { log += "start "; })
      .OnComplete([&] { log += "done"; });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Frames();
  EXPECT_EQ(log, "start ");
  // Takes off the frame just run, so the sequence stands at 0.5 s.
  Run(0.5 - 1.0 / 60);
  EXPECT_NEAR(a.value, 5, 0.2);
  EXPECT_NEAR(b.value, 10, 0.2) << "joined: ran alongside the first";
  EXPECT_NEAR(d.value, 5, 0.2) << "inserted at 0.25";
  EXPECT_FLOAT_EQ(c.value, 0) << "not reached yet";
  Run(1);
  EXPECT_EQ(log, "start mid ");
  EXPECT_FLOAT_EQ(a.value, 10);
  Run(1);
  EXPECT_FLOAT_EQ(c.value, 10);
  EXPECT_EQ(log, "start mid done");
}

// The tray flight: each leg starts where the one before ended, and the
// sequence's own ease runs over the legs and the pause together.
TEST_F(TweenTest, SequenceEaseSpansItsWholeTimeline) {
  auto tile = Node::Create("tile");
  auto seq = Sequence::Create();
  // Ten legs of 0.033 s make 0.33 s and the pause brings it to 0.53 s. After 0.2 s the ease gives
  // (1 - (1 - 0.2 / 0.53)²) × 0.53, about 0.32 s of timeline, or roughly x = 98.
  for (int i = 1; i <= 10; ++i) seq.Append(Tween::LocalMoveX(tile.Get(), float(i * 10), 0.033f).SetEase(Ease::Linear));
  seq.AppendInterval(0.2f).SetEase(Ease::OutQuad);
  // OutQuad over 0.53 s passes 0.33 s of the timeline at about 0.2 s.
  Run(0.2);
  EXPECT_NEAR(tile->localPosition().x, 100, 3);
  Run(0.1);
  EXPECT_FLOAT_EQ(tile->localPosition().x, 100);
  EXPECT_TRUE(seq.IsActive()) << "the pause is still running";
  Run(0.25);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceStartsEachPartWhenReached) {
  Prop p, r;
  auto seq = Sequence::Create();
  seq.Append(Linear(p, 10, 0.5f)).Append(Linear(p, 20, 0.5f));
  // A relative move by 0 ends wherever it began, so its result tells when the start value was
  // read.
  seq.AppendInterval(0.5f).Append(Linear(r, 0, 0.5f).SetRelative());
  Run(0.75);
  EXPECT_NEAR(p.value, 15, 0.2) << "the second leg starts where the first ended";
  r.value = 100;  // the relative part reads its start only when reached
  Run(1);
  EXPECT_NEAR(r.value, 100, 1e-3);
  Prop q;
  q.value = 5;
  auto pre = Sequence::Create();
  // Each prepend pushes the existing parts back: q goes to 0 during the first 0.5 s, rests until 1
  // and goes to 10 by 2. The delay is not part of Duration.
  pre.Append(Linear(q, 10, 1)).PrependInterval(0.5f).Prepend(Linear(q, 0, 0.5f)).SetDelay(0.5f);
  EXPECT_FLOAT_EQ(pre.Duration(), 2);
  Run(0.75);
  EXPECT_NEAR(q.value, 2.5f, 0.1) << "the prepended part runs first, after the delay";
  // The total is now 1.75 s, which is 1.25 on the timeline after the delay: a quarter of the way
  // from 0 to 10.
  Run(1);
  EXPECT_NEAR(q.value, 2.5f, 0.2);
}

// The tutorial loop: a callback at the start of each loop, a pause, a move
// from where the ghost started, and an instant fade joined to it.
TEST_F(TweenTest, RestartingSequenceRewindsAndCallsAgain) {
  Prop pos, alpha;
  alpha.value = 1;
  int starts = 0, loops = 0;
  auto seq = Sequence::Create();
  seq.AppendCallback([&] {
       ++starts;
       alpha.value = 0;
     })
      .AppendInterval(0.25f)
      .Append(Linear(pos, 10, 0.5f))
      .Join(Linear(alpha, 0.5f, 0))
      .AppendInterval(0.25f)
      .SetLoops(-1)
      .OnStepComplete([&] { ++loops; });
  Run(0.5);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(pos.value, 5, 0.2);
  EXPECT_FLOAT_EQ(alpha.value, 0.5f);
  // At 1.1 s the second loop is 0.1 s old: its callback has cleared alpha again, and neither the
  // move nor the fade has been reached.
  Run(0.6);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(loops, 1);
  EXPECT_FLOAT_EQ(pos.value, 0) << "rewound to where the move started";
  EXPECT_FLOAT_EQ(alpha.value, 0);
  Run(3);
  EXPECT_EQ(starts, 5) << "loops started at 0, 1, 2, 3 and 4 s";
  seq.Kill();
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
  Prop a, b;
  std::string log;
  auto seq = Sequence::Create();
  seq.Append(Linear(a, 10, 0.5f)).Append(Linear(b, 10, 0.5f)).InsertCallback(0.5f, [&] { log += "|"; });
  seq.SetLoops(2, LoopType::Yoyo);
  // One pass lasts 1 s, so 1.25 s is 0.25 s into the way back and the timeline stands at 0.75, in
  // the middle of b.
  Run(1.25);
  EXPECT_NEAR(b.value, 5, 0.2) << "on its way back";
  EXPECT_FLOAT_EQ(a.value, 10);
  Run(0.5);
  EXPECT_NEAR(a.value, 5, 0.2);
  EXPECT_FLOAT_EQ(b.value, 0);
  Run(0.5);
  EXPECT_FLOAT_EQ(a.value, 0);
  // The callback sits at 0.5 on the timeline, which is crossed at 0.5 s going forward and at 1.5 s
  // coming back.
  EXPECT_EQ(log, "||") << "passed once each way";
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceDiesWithAPartsTargetAndIsKilledByIt) {
  auto tile = Node::Create("tile");
  auto other = Node::Create("other");
  bool completed = false, later = false;
  auto seq = Sequence::Create();
  seq.Append(Tween::LocalMoveX(other.Get(), 10, 0.2f))
      .Append(Tween::LocalMoveX(tile.Get(), 10, 0.2f))
      .AppendCallback([&] { later = true; })
      .OnComplete([&] { completed = true; });
  Run(0.1);
  EXPECT_EQ(Tween::KillTarget(tile.Get()), 1) << "a part's target finds the sequence";
  EXPECT_FALSE(seq.IsActive());

  auto again = Sequence::Create();
  again.Append(Tween::LocalMoveX(other.Get(), 20, 0.2f))
      .Append(Tween::LocalMoveX(tile.Get(), 20, 0.2f))
      .AppendCallback([&] { later = true; })
      .OnComplete([&] { completed = true; });
  Run(0.1);
  // The tile's own part would begin only at 0.2 s, and other is still alive; losing a later target
  // is enough to end the whole sequence without completing it.
  tile->DestroyImmediate();
  Run(0.5);
  EXPECT_FALSE(again.IsActive());
  EXPECT_FALSE(later) << "nothing after a dead target runs";
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SequenceMisuse) {
  Prop p;
  Tween started = Linear(p, 1, 1);
  Frames();
  auto seq = Sequence::Create();
  // The tween has already run a frame, so it is refused with an error and the timeline stays
  // empty. The endless one after it is refused too, having no finite length to lay out.
  seq.Append(started);
  seq.Append(Linear(p, 1, 1).SetLoops(-1));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FLOAT_EQ(seq.Duration(), 0);
  EXPECT_TRUE(started.IsActive()) << "left running on its own";
  Tween inner = Linear(p, 1, 1);
  seq.Append(inner);
  // Once appended, a tween is controlled through its sequence, so killing it alone does nothing
  // but log the third error.
  inner.Kill();
  EXPECT_TRUE(inner.IsActive()) << "a part goes with its sequence";
  EXPECT_EQ(errors.size(), 3u);
}
