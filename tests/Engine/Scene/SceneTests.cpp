/*
 * Steps an Engine by hand and checks when component callbacks, routines, reparenting and
 * destruction take effect. Probe components append their lifecycle callbacks to a string trace
 * that the fixture owns and that they reach through a global pointer. A test builds nodes, runs
 * frames of a sixtieth of a second, then compares the trace or a probe's counters with what it
 * expects. Several tests clear the trace after their setup, so that only the calls under test are
 * left in it.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"

using namespace Kivra;

namespace {
// Probes are made by AddComponent, which is given no arguments, so they find the trace here. The
// hooks dereference it unchecked, which means a SceneTest has to exist before a Probe does.
std::vector<std::string>* g_trace = nullptr;

// Tests set label after AddComponent returns, so a hook that runs inside that call records an
// empty label, as in ".Awake".
class Probe : public Component {
  KIVRA_COMPONENT(Probe, Component, label, target)
 public:
  std::string label;
  Ref<Node> target;
  int updates = 0, fixedSteps = 0;
  bool throwInUpdate = false;
  bool traceUpdates = false;
  void Awake() override { g_trace->push_back(label + ".Awake"); }
  void OnEnable() override { g_trace->push_back(label + ".OnEnable"); }
  // Lets one probe's Start enable another node while the engine is still going through its starts.
  Node* activatesOnStart = nullptr;
  void Start() override {
    g_trace->push_back(label + ".Start");
    if (activatesOnStart) activatesOnStart->SetActive(true);
  }
  void Update() override {
    ++updates;
    if (traceUpdates) g_trace->push_back(label + ".Update");
    // Thrown after the count and the trace entry, so a frame that throws still shows up in
    // updates.
    if (throwInUpdate) throw std::runtime_error(label + " lost its tile");
  }
  void FixedUpdate() override { ++fixedSteps; }
  void OnDisable() override { g_trace->push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_trace->push_back(label + ".OnDestroy"); }

  // Goes on using label after its own node is destroyed, up to the next co_await. That second wait
  // must not be resumed, so the last push is a tripwire.
  Routine DestroySelfThenWait() {
    co_await NextFrame();
    node()->DestroyImmediate();  // the frame keeps this component's memory
    g_trace->push_back(label + ".after-destroy");
    co_await NextFrame();
    g_trace->push_back(label + ".never");
  }

  Routine WaitThenTouch() {
    co_await Seconds(0.1f);
    g_trace->push_back(label + ".resumed");
  }
};
KIVRA_REGISTER_COMPONENT(Probe)

struct SceneTest : ::testing::Test {
  // Declared before engine and so destroyed after it: callbacks that run while the engine is torn
  // down still have a live vector to write to.
  std::vector<std::string> trace;
  Engine engine;
  SceneTest() { g_trace = &trace; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
};
}  // namespace

TEST_F(SceneTest, WakeAndEnableRunInsideActivationStartComesLater) {
  auto parent = Node::Create("parent");
  parent->SetActive(false);
  auto child = Node::Create("child", parent.Get());
  auto* p = child->AddComponent<Probe>();
  p->label = "p";
  EXPECT_TRUE(trace.empty()) << "made under an inactive parent: not woken";
  parent->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frames(1);
  // The update of the same frame leaves no entry because traceUpdates is off, so the start is the
  // last thing recorded.
  EXPECT_EQ(trace.back(), "p.Start");
  EXPECT_EQ(p->updates, 1);
  parent->SetActive(false);
  Frames(2);
  EXPECT_EQ(p->updates, 1) << "no update while inactive";
  EXPECT_EQ(trace.back(), "p.OnDisable");
}

TEST_F(SceneTest, StartsKeepTheOrderOfFirstEnablingAcrossDeactivation) {
  std::vector<Own<Node>> nodes;
  std::vector<Probe*> probes;
  for (const char* label : {"a", "b", "c", "d", "e"}) {
    nodes.push_back(Node::Create(label));
    probes.push_back(nodes.back()->AddComponent<Probe>());
    probes.back()->label = label;
  }
  // Index 3, "d", stays active and starts during the next two frames; the clear then drops its
  // entry. The other four were enabled when made but are switched off before a frame could start
  // them.
  for (int i : {0, 1, 2, 4}) nodes[size_t(i)]->SetActive(false);
  Frames(2);
  trace.clear();
  nodes[1]->Destroy();                           // dies while it waits
  probes[0]->activatesOnStart = nodes[2].Get();  // enabled again by a start in the pass
  // "e" is switched on before "a", and "c" only from inside a's Start, yet a, c, e is expected:
  // the first enabling sets the order, not the latest one.
  nodes[4]->SetActive(true);
  nodes[0]->SetActive(true);
  Frames(2);
  std::vector<std::string> starts;
  for (const auto& t : trace)
    if (t.ends_with(".Start")) starts.push_back(t);
  EXPECT_EQ(starts, (std::vector<std::string>{"a.Start", "c.Start", "e.Start"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndStopsRoutines) {
  auto n = Node::Create("n");
  auto* p = n->AddComponent<Probe>();
  p->label = "p";
  Ref<Probe> ref(p);
  p->WaitThenTouch();
  n->Destroy();
  EXPECT_TRUE(ref) << "alive until the end of the frame";
  Frames(1);
  // n still holds its Own here, so that handle does not keep the component alive past the deferred
  // destruction.
  EXPECT_FALSE(ref);
  // Twenty frames are a third of a second, well past the routine's 0.1 s wait; it would have
  // resumed by now had it survived.
  Frames(20);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.resumed"), 0);
  EXPECT_EQ(trace.back(), "p.OnDestroy");
  EXPECT_EQ(engine.scheduler.WaitingCount(), 0u);
}

TEST_F(SceneTest, PathsSiblingsAndReparenting) {
  auto root = Node::Create("root");
  auto a = Node::Create("a", root.Get());
  auto b = Node::Create("+b", a.Get());
  b->SetActive(false);
  EXPECT_EQ(root->Find("a/+b"), b.Get()) << "lookup by path sees inactive nodes";
  EXPECT_EQ(b->PathFrom(root.Get()), "a/+b");
  root->SetLocalPosition({10, 0, 0});
  a->SetLocalPosition({5, 0, 0});
  auto other = Node::Create("other");
  a->SetParent(other.Get(), true);
  // root at 10 plus a at 5 gives 15 in the world. Keeping that under other, which sits at 0, makes
  // the local x 15, so the later move back under root with local placement kept gives 10 + 15 =
  // 25.
  EXPECT_FLOAT_EQ(a->position().x, 15) << "world placement kept";
  a->SetParent(root.Get(), false);
  EXPECT_FLOAT_EQ(a->position().x, 25) << "local placement kept";
  auto c = Node::Create("c", root.Get());
  c->SetAsFirstSibling();
  EXPECT_EQ(root->child(0), c.Get());
  // Into an inactive parent and out again: disabled, then enabled.
  a->AddComponent<Probe>()->label = "a";
  auto hidden = Node::Create("hidden");
  hidden->SetActive(false);
  trace.clear();
  a->SetParent(hidden.Get());
  a->SetParent(root.Get());
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(SceneTest, ChildFlagsFollowActivationReorderingReparentingAndDestruction) {
  auto root = Node::Create("root");
  Own<Node> kids[4];
  for (auto& k : kids) k = Node::Create("k", root.Get());
  auto flags = [&] {
    std::string out;
    for (size_t i = 0; i < root->childCount(); ++i) {
      // The parent's flag for a child has to agree with the child itself at each index, whatever
      // order the children are in.
      EXPECT_EQ(root->childActiveSelf(i), root->child(i)->activeSelf()) << i;
      out += root->childActiveSelf(i) ? '1' : '0';
    }
    return out;
  };
  kids[1]->SetActive(false);
  EXPECT_EQ(flags(), "1011");
  kids[1]->SetAsLastSibling();
  EXPECT_EQ(flags(), "1110");
  kids[1]->SetAsFirstSibling();
  EXPECT_EQ(flags(), "0111");
  auto other = Node::Create("other");
  kids[1]->SetParent(other.Get());
  EXPECT_EQ(flags(), "111");
  EXPECT_FALSE(other->childActiveSelf(0));
  kids[1]->SetParent(root.Get());
  // Coming back puts the child at the end, not in its former place, so its 0 is last.
  EXPECT_EQ(flags(), "1110");
  kids[2]->DestroyImmediate();
  EXPECT_EQ(flags(), "110");
}

TEST_F(SceneTest, AComponentDestroyedInsideItsOwnRoutineIsSafe) {
  auto n = Node::Create("n");
  auto* p = n->AddComponent<Probe>();
  p->label = "p";
  p->DestroySelfThenWait();
  // The routine has run only as far as its first co_await, so the node is still alive and is
  // destroyed from inside the routine on a later frame.
  n.Reset();  // only the scene holds the node now
  Frames(3);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.after-destroy"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.never"), 0);
  EXPECT_EQ(engine.scheduler.WaitingCount(), 0u);
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
  auto n = Node::Create("n");
  auto* p = n->AddComponent<Probe>();
  p->label = "p";
  Frames(60);
  // Sixty frames make one second and 50 steps, so a step is 0.02 s. At half speed the next second
  // adds 25, giving 75.
  EXPECT_EQ(p->fixedSteps, 50) << "one each fixedDeltaTime of a second";
  engine.clock.timeScale = 0.5f;
  Frames(60);
  EXPECT_EQ(p->fixedSteps, 75);
  engine.SetPaused(true);
  Frames(60);
  EXPECT_EQ(p->fixedSteps, 75) << "none while paused";
}

TEST_F(SceneTest, AThrowingCallbackEndsOnlyItselfWithALogLine) {
  std::vector<std::string> lines;
  Log::SetEcho(false);
  const int hook = Log::AddHook([&](LogLevel level, std::string_view m) {
    if (level >= LogLevel::Error) lines.emplace_back(m);
  });
  auto n = Node::Create("n");
  auto* bad = n->AddComponent<Probe>();
  bad->label = "bad";
  bad->throwInUpdate = true;
  // Added after bad, so its update comes after the throw within a frame and shows that the pass
  // carries on.
  auto* good = n->AddComponent<Probe>();
  good->label = "good";
  Frames(2);
  // The hook writes to a local vector and has to be gone before that vector is. Removing it ahead
  // of the ASSERT matters, since a failed ASSERT returns early.
  Log::RemoveHook(hook);
  Log::SetEcho(true);
  EXPECT_EQ(good->updates, 2) << "the next component's update still ran";
  EXPECT_EQ(bad->updates, 2) << "and the thrower is called again next frame";
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Probe.Update: bad lost its tile"), std::string::npos) << lines[0];
}

TEST_F(SceneTest, UpdatesFollowTheOrderOfEnabling) {
  auto root = Node::Create("root");
  std::vector<Probe*> probes;
  for (const char* label : {"a", "b", "c", "d"}) {
    // The Own returned by Create is dropped at once; the node lives on under root.
    probes.push_back(Node::Create(label, root.Get())->AddComponent<Probe>());
    probes.back()->label = label;
    probes.back()->traceUpdates = true;
  }
  Frames(1);
  probes[0]->SetEnabled(false);
  probes[1]->SetEnabled(false);
  probes[1]->SetEnabled(true);
  probes[2]->node()->SetActive(false);
  probes[2]->node()->SetActive(true);
  trace.clear();
  Frames(1);
  // Disabling takes a probe out of the order and enabling puts it at the end: a is gone, b and
  // then c move behind d. Toggling the node counts the same as toggling the component.
  EXPECT_EQ(trace, (std::vector<std::string>{"d.Update", "b.Update", "c.Update"}));
  root->DestroyImmediate();
  // Drops the OnDisable and OnDestroy entries of the destruction, so that anything left would be a
  // stray update.
  trace.clear();
  Frames(1);
  EXPECT_TRUE(trace.empty());
}
