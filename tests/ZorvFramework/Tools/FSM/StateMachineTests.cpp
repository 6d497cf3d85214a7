/*
 * Drives a state machine and its state factory with states that write every call into one shared
 * list, so that a test can compare the exact order of Enter, Execute, Exit and the change hooks.
 * Log output is captured through a hook, because several refusals show up only as a message and an
 * unchanged state. Tests clear the list between steps, so each expectation covers just the calls
 * since the last clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/FSM/FSMState.h"

using namespace ZorvFramework;

namespace {
// Receives the calls of both the states and the machine's hooks; a single list is what makes their
// relative order visible.
struct Owner {
  std::vector<std::string> calls;
};

struct Named : FSMState<Owner*> {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
  bool throwOnExit = false;
  void Enter(Owner* o) override { o->calls.push_back(name + ".Enter"); }
  void Execute(Owner* o, float) override { o->calls.push_back(name + ".Execute"); }
  void Exit(Owner* o) override {
    o->calls.push_back(name + ".Exit");
    // Thrown after the call is recorded, so the list still shows that Exit was entered.
    if (throwOnExit) throw std::runtime_error("exit failed");
  }
};
struct Idle final : Named {
  Idle() : Named("Idle") {}
};

struct Machine : FSMStateMachine<Owner*> {
  using FSMStateMachine::FSMStateMachine;
  // Separate from the owner given to the constructor and null until a test sets it. The hooks
  // dereference it, so it has to be set before the first state change.
  Owner* owner = nullptr;
  void OnCurrentStateChange() override { owner->calls.push_back("current"); }
  void OnPreviousStateChange() override { owner->calls.push_back("previous"); }
  void OnGlobalStateChange() override { owner->calls.push_back("global"); }
};

enum class Mode { Idle = 1, Run = 2 };
// Gives the factory and the machine a text for the key, as in the warning that ends in Run instead
// of 2.
KIVRA_ENUM_NAMES(Mode, Idle, Run)

struct Lines {
  std::vector<std::string> all;
  int hook;
  // Member initialisers run before the constructor body, so this holds the flag as it was before
  // the body sets ALL; the destructor puts it back.
  Log::LogFlag saved = Log::CurLogFlag();
  Lines() {
    Kivra::Log::SetEcho(false);
    Log::SetCurLogFlag(Log::LogFlag::ALL);
    // The hook captures this, so the object must stay where it is until the destructor removes the
    // hook.
    hook =
        Kivra::Log::AddHook([this](Kivra::LogLevel, std::string_view m) { all.push_back(Kivra::Log::StripMarkup(m)); });
  }
  ~Lines() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
    Log::SetCurLogFlag(saved);
  }
  bool Has(std::string_view text) const {
    for (auto& l : all)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};
}  // namespace

TEST(FSMStateMachine, ChangesCallExitEnterThenTheHooks) {
  Owner o;
  Machine m(&o);
  m.owner = &o;
  auto a = std::make_shared<Named>("A"), b = std::make_shared<Named>("B");
  m.SetCurrentState(a);
  // There is no old state to exit, yet the previous hook runs although the previous state stays
  // null.
  EXPECT_EQ(o.calls, (std::vector<std::string>{"A.Enter", "current", "previous"}));
  EXPECT_EQ(m.previousState(), nullptr);

  o.calls.clear();
  Lines log;
  m.SetCurrentState(a);
  EXPECT_TRUE(o.calls.empty()) << "the same state: nothing runs";
  EXPECT_TRUE(log.Has("Change To SameState!"));

  m.SetCurrentState(b);
  m.RevertToPreviousState();
  EXPECT_EQ(o.calls, (std::vector<std::string>{"A.Exit", "B.Enter", "current", "previous", "B.Exit", "A.Enter",
                                               "current", "previous"}));
  EXPECT_EQ(m.currentState(), a);
  EXPECT_EQ(m.previousState(), b);

  o.calls.clear();
  // Null is a valid target: the old state exits and both hooks run, but nothing is entered.
  m.SetCurrentState(nullptr);
  EXPECT_EQ(o.calls, (std::vector<std::string>{"A.Exit", "current", "previous"}));
  EXPECT_EQ(m.previousState(), a);

  o.calls.clear();
  auto g = std::make_shared<Named>("G");
  m.SetGlobalState(g);
  m.SetGlobalState(g);
  EXPECT_EQ(o.calls, (std::vector<std::string>{"G.Enter", "global", "G.Exit", "G.Enter", "global"}))
      << "the global state has no same-state test";

  // The current state is null here, so entering b calls no Exit; the throw comes with the change
  // after it.
  b->throwOnExit = true;
  m.SetCurrentState(b);
  EXPECT_THROW(m.SetCurrentState(a), std::runtime_error);
  EXPECT_EQ(m.currentState(), b) << "a throwing Exit leaves the old state current";
}

TEST(FSMStateMachine, UpdateRunsGlobalFirstAndSeesItsChange) {
  Owner o;
  Machine m(&o);
  m.owner = &o;
  auto a = std::make_shared<Named>("A"), b = std::make_shared<Named>("B");
  struct Switcher : Named {
    Machine* machine;
    std::shared_ptr<Named> to;
    Switcher(Machine* mm, std::shared_ptr<Named> t) : Named("S"), machine(mm), to(std::move(t)) {}
    void Execute(Owner* o, float dt) override {
      Named::Execute(o, dt);
      // Without this test a second update would ask for the state that is already current and log
      // a message.
      if (machine->currentState() != to) machine->SetCurrentState(to);
    }
  };
  m.SetCurrentState(a);
  m.SetGlobalState(std::make_shared<Switcher>(&m, b));
  o.calls.clear();
  m.UpdateState(0.1f);
  // The update looks up the current state after the global one has run, so B executes in the same
  // update and A does not.
  EXPECT_EQ(o.calls, (std::vector<std::string>{"S.Execute", "A.Exit", "B.Enter", "current", "previous", "B.Execute"}));
  o.calls.clear();
  m.SetIsRunning(false);
  m.UpdateState(0.1f);
  EXPECT_TRUE(o.calls.empty());

  m.ResetStateMachine(&o, nullptr);
  EXPECT_EQ(m.currentState(), nullptr);
  EXPECT_EQ(m.globalState(), nullptr);
  EXPECT_TRUE(o.calls.empty()) << "a reset calls no Exit";
  EXPECT_FALSE(m.isRunning()) << "and keeps the running flag";
}

TEST(FSMStateFactory, CachesCreatesAndWarns) {
  Lines log;
  int made = 0;
  auto factory = std::make_shared<FSMStateFactory<Owner*>>(false);
  factory->RegisterCreator(Mode::Idle, [&] {
    ++made;
    return std::make_shared<Idle>();
  });
  // Mode::Idle has the value 1, so the int key 1 is already taken.
  EXPECT_THROW(factory->RegisterCreator(1, [] { return std::make_shared<Idle>(); }), std::invalid_argument)
      << "an int key meets the enum key of the same number";
  factory->RegisterCreator(Mode::Run, nullptr);
  EXPECT_TRUE(log.Has("Can not register null State Creator."));

  auto first = factory->GetState(Mode::Idle, false);
  EXPECT_EQ(factory->GetState(1, false), first) << "cached";
  EXPECT_NE(factory->GetState(Mode::Idle, true), first) << "forced: a new one, not cached";
  EXPECT_EQ(factory->GetState(Mode::Idle, false), first);
  // Two creations: the first lookup and the forced one. The other lookups came from the cache.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(first->stateName(), "Idle");
  EXPECT_EQ(factory->GetState(Mode::Run, false), nullptr);
  EXPECT_TRUE(log.Has("Not Find State Creator For: Run"));

  FSMStateFactory<Owner*> always(true);
  always.RegisterCreator(7, [] { return std::make_shared<Idle>(); });
  EXPECT_NE(always.GetState(7, false), always.GetState(7, false));

  Owner o;
  Machine m(&o);
  m.owner = &o;
  m.SetCurrentStateByID(Mode::Idle, false);
  EXPECT_EQ(m.currentState(), nullptr) << "no factory yet";
  EXPECT_TRUE(log.Has("Not Find State By ID:Idle"));
  m.SetStateFactory(factory);
  m.SetCurrentStateByID(Mode::Idle, false);
  EXPECT_EQ(m.currentState(), first);
  // Counting lines shows what a text search could not: with a factory set, the machine adds no
  // message of its own to the factory's.
  const size_t lines = log.all.size();
  m.SetGlobalStateByID(Mode::Run, false);
  EXPECT_EQ(m.globalState(), nullptr);
  EXPECT_EQ(log.all.size(), lines + 1) << "only the factory's own warning";
}
