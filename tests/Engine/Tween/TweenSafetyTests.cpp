// What must hold under AddressSanitizer: tweens whose objects die under them,
// even inside their own callbacks, and a running tween's frames allocate nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "Engine/Async/Task.h"
#include "Engine/Tween/TweenFixture.h"

using namespace Kivra;

namespace {
// While this is set the operators below add to g_allocations; the test turns it on only around the
// stretch it measures, so setup and reporting stay out of the total.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// Replacing the global operators takes effect for the whole program, so the deletes are replaced
// along with the news: what comes from malloc has to go back through free.
void* operator new(size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would read as a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array counts once.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {
// A badge that pops itself in and, from its own tween's callback, goes away.
class Badge : public Component {
  KIVRA_COMPONENT(Badge, Component)
 public:
  // Static, so the count can still be read when the badges themselves are gone.
  static int landed;
  enum class How { Immediate, Deferred, FromUpdate } how = How::Immediate;
  void Pop() {
    Tween::Scale(node(), 2, 0.1f)
        .OnUpdate([this] {
          // Fires on the first update, long before the tween's 0.1 seconds are over, so OnComplete
          // is not reached in this mode.
          if (how == How::FromUpdate) node()->DestroyImmediate();
        })
        .OnComplete([this] {
          ++landed;
          // Nothing of this component may be touched after an immediate destroy.
          if (how == How::Immediate)
            node()->DestroyImmediate();
          else if (how == How::Deferred)
            node()->Destroy();
        });
  }
};
int Badge::landed = 0;
KIVRA_REGISTER_COMPONENT(Badge)
}  // namespace

TEST_F(TweenTest, ComponentDestroyedInItsOwnTweenCallback) {
  Badge::landed = 0;
  std::vector<Ref<Node>> nodes;
  for (auto how : {Badge::How::Immediate, Badge::How::Deferred, Badge::How::FromUpdate}) {
    Node* n = Node::Create("badge").Get();  // held by the scene only
    // A Ref doesn't keep the node alive; it turns false once the node is gone, which the test
    // checks below.
    nodes.emplace_back(n);
    auto* badge = n->AddComponent<Badge>();
    badge->how = how;
    badge->Pop();
    Tween::LocalMoveX(n, 5, 1);  // a second tween on the dying node
  }
  Run(0.5);
  for (auto& n : nodes) EXPECT_FALSE(n) << "gone, and its memory with it";
  EXPECT_EQ(Badge::landed, 2) << "the one destroyed from its update never completes";
  // The LocalMoveX tweens last a full second and only half has run, so a count of zero means they
  // ended with their nodes.
  EXPECT_EQ(Tween::ActiveCount(), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TweenTest, DeadTargetEndsWithoutCompletingAndWakesItsAwaiter) {
  auto n = Node::Create("n");
  bool completed = false, killed = false, resumed = false;
  Tween t = Tween::LocalMoveX(n.Get(), 10, 1).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  // Everything the coroutine needs comes in as a parameter: parameters are copied into its frame,
  // while captures would stay in the lambda object.
  auto waiter = [](Tween tw, bool* out) -> Task<> {
    co_await tw;
    *out = true;
  };
  waiter(t, &resumed);
  Run(0.5);
  n->Destroy();
  Frames();  // it dies at the end of this frame
  // Taken after the death, so a tween that still wrote during the next half second would show as a
  // different x.
  const float x = n->localPosition().x;
  Run(0.5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_FALSE(killed) << "nothing of a dead target's is called";
  EXPECT_TRUE(resumed);
  EXPECT_FLOAT_EQ(n->localPosition().x, x);  // the test's Own keeps the memory to look at
}

TEST_F(TweenTest, CallbackErrorsAreLoggedAndTheTweenGoesOn) {
  Prop p;
  int updates = 0;
  Tween::To<float>(p.Get(), p.Set(), 1, 0.2f).OnUpdate([&] {
    // Throws on the second update only; the value must still arrive at 1.
    if (++updates == 2) throw std::runtime_error("boom");
  });
  Tween::To<float>([]() -> float { throw std::runtime_error("bad getter"); }, p.Set(), 1, 0.2f);
  Run(0.3);
  EXPECT_FLOAT_EQ(p.value, 1);
  // One error from the update callback and one from the getter: a getter that throws is not tried
  // again each frame.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, RunningTweensAllocateNothing) {
  std::vector<Own<Node>> nodes;
  // Sized up front because the getters and setters hold each Prop's address; growing the vector
  // later would leave them dangling.
  std::vector<Prop> props(20);
  for (int i = 0; i < 20; ++i) {
    nodes.push_back(Node::Create("n"));
    Tween::LocalMove(nodes.back().Get(), Vec3(float(i)), 2).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
    Tween::ShakeRotation(nodes.back().Get(), 2, 15);
    Tween::To<float>(props[size_t(i)].Get(), props[size_t(i)].Set(), 1, 2).SetEase(Curve::Smooth({{0, 0}, {1, 1}}));
    auto seq = Sequence::Create();
    seq.Append(Tween::Scale(nodes.back().Get(), 2, 0.1f))
        .AppendCallback([] {})
        .Append(Tween::Scale(nodes.back().Get(), 1, 0.1f))
        .SetLoops(-1);
  }
  Frames(2);  // everything has started
  auto& runner = detail::TweenRunner::Get();
  g_counting = true;
  for (int i = 0; i < 60; ++i) {
    // The runner is stepped directly instead of through Frames, so only its own allocations count.
    // Sixty steps make one second: the two-second tweens don't end, while the 0.2-second sequences
    // loop several times.
    engine.clock.Advance(1.0 / 60);
    runner.Update();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Four per node for 20 nodes; a sequence counts as one, without its children.
  EXPECT_EQ(Tween::ActiveCount(), 80u);
}
