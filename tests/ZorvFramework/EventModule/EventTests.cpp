/*
 * Exercises the event bus through listeners that write "name:key:argument" lines into a shared
 * trace, so one comparison shows who was called, in what order and with what. Some listeners
 * change the bus from inside their own call: they unregister, register, throw or reset it while
 * Send is still going through the list. Other cases cover listeners that have died, and an
 * EventRegister that withdraws its registrations when it goes or outlives its bus.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

using namespace ZorvFramework;

namespace {
enum class GameEvent { PlayNext = 0, PassedPuzzle = 1 };
// Has the same value as PassedPuzzle, to show that the bus goes by the number and not by the enum
// type.
enum class OtherEvent { Same = 1 };

// The pointers are plain and not owned. Make sets trace and bus; a test that uses RemoveOther or
// AddOther must set victim or recruit first.
struct Listener : Kivra::Object {
  std::vector<std::string>* trace;
  std::string name;
  EnumEventSystem* bus = nullptr;
  Listener* victim = nullptr;
  Listener* recruit = nullptr;
  void On(int key, const EventParams& args) {
    // An event sent without arguments is written as -1, so "a:1:5" is key 1 with argument 5 and
    // "self:0:-1" is key 0 with none.
    trace->push_back(name + ":" + std::to_string(key) + ":" + std::to_string(EventArg<int>(args, 0, -1)));
  }
  void RemoveSelf(int key, const EventParams& args) {
    On(key, args);
    // A newly built OnEvent finds the registration, since it names the same object and method; the
    // first one need not be kept.
    bus->UnRegister(GameEvent::PlayNext, OnEvent(this, &Listener::RemoveSelf));
  }
  void RemoveOther(int key, const EventParams& args) {
    On(key, args);
    bus->UnRegister(GameEvent::PlayNext, OnEvent(victim, &Listener::On));
  }
  void AddOther(int key, const EventParams& args) {
    On(key, args);
    bus->Register(GameEvent::PlayNext, OnEvent(recruit, &Listener::On));
  }
  // Throws without writing to the trace, so an empty trace means that no listener after it ran
  // either.
  void Throw(int, const EventParams&) { throw std::runtime_error("listener failed"); }
};

// Always built in one slot, so a new listener takes a dead one's address.
struct Slotted : Listener {
  // Each new one lands in the same storage, so the previous one must be gone before the next is
  // made.
  static void* operator new(size_t size) {
    EXPECT_LE(size, sizeof(slot));
    return slot;
  }
  // The slot is static storage, so there is nothing to give back.
  static void operator delete(void*) {}
  alignas(std::max_align_t) static inline unsigned char slot[256];
};

struct Resetter : Kivra::Object {
  EnumEventSystem* bus;
  void On(int, const EventParams&) { bus->OnCacheReset(); }
};

struct EventTest : ::testing::Test {
  Kivra::Engine engine;
  std::vector<std::string> trace;
  EnumEventSystem& bus = EnumEventSystem::S();
  Kivra::Own<Listener> Make(std::string name) {
    auto l = Kivra::Make<Listener>();
    l->trace = &trace;
    l->name = std::move(name);
    l->bus = &bus;
    return l;
  }
};
}  // namespace

TEST_F(EventTest, DuplicatesAreRefusedAndKeysShareOneSpace) {
  // Opens the framework's log fully, so that the line about the duplicate reaches the hook.
  Log::SetCurLogFlag(Log::LogFlag::ALL);
  std::vector<std::string> lines;
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel, std::string_view m) { lines.emplace_back(m); });
  auto a = Make("a");
  EXPECT_TRUE(bus.Register(GameEvent::PassedPuzzle, OnEvent(a.Get(), &Listener::On)));
  EXPECT_FALSE(bus.Register(GameEvent::PassedPuzzle, OnEvent(a.Get(), &Listener::On)));
  EXPECT_NE(lines.back().find("Already Register Same Event:1"), std::string::npos);
  // Sent as another enum, yet key 1 reaches the listener registered for PassedPuzzle.
  EXPECT_TRUE(bus.Send(OtherEvent::Same, {std::any(5)}));
  EXPECT_EQ(trace, (std::vector<std::string>{"a:1:5"}));
  EXPECT_FALSE(bus.Send(GameEvent::PlayNext)) << "never registered";
  bus.UnRegister(GameEvent::PassedPuzzle, OnEvent(a.Get(), &Listener::On));
  // Send answers whether the key is known, not whether anybody heard: PlayNext was never
  // registered and gives false, while this key lost its last listener and still gives true.
  EXPECT_TRUE(bus.Send(GameEvent::PassedPuzzle)) << "an emptied key still answers true";
  // The hook writes into a local list, so it has to go before the test returns.
  Kivra::Log::RemoveHook(hook);
  Log::SetCurLogFlag(Log::LogFlag(7));
}

// In the first send self leaves without making the bus skip remover, victim is removed before its
// turn and stays silent, and recruit, added on the way, is still called at the end. In the second,
// self is gone and adder's attempt to add recruit again is refused, so recruit appears once.
TEST_F(EventTest, ChangesDuringASend) {
  auto self = Make("self"), remover = Make("remover"), victim = Make("victim"), adder = Make("adder"),
       recruit = Make("recruit"), last = Make("last");
  remover->victim = victim.Get();
  adder->recruit = recruit.Get();
  bus.Register(GameEvent::PlayNext, OnEvent(self.Get(), &Listener::RemoveSelf));
  bus.Register(GameEvent::PlayNext, OnEvent(remover.Get(), &Listener::RemoveOther));
  bus.Register(GameEvent::PlayNext, OnEvent(victim.Get(), &Listener::On));
  bus.Register(GameEvent::PlayNext, OnEvent(adder.Get(), &Listener::AddOther));
  bus.Register(GameEvent::PlayNext, OnEvent(last.Get(), &Listener::On));
  bus.Send(GameEvent::PlayNext);
  EXPECT_EQ(trace, (std::vector<std::string>{"self:0:-1", "remover:0:-1", "adder:0:-1", "last:0:-1", "recruit:0:-1"}));
  trace.clear();
  bus.Send(GameEvent::PlayNext);
  EXPECT_EQ(trace, (std::vector<std::string>{"remover:0:-1", "adder:0:-1", "last:0:-1", "recruit:0:-1"}));
}

// The exception passes through Send to the caller and `after` is not reached. Leaving the scope
// then withdraws both listeners, so the second send neither throws nor calls anyone.
TEST_F(EventTest, AThrowingListenerStopsTheSendAndRegisterWithdrawsAll) {
  auto thrower = Make("thrower"), after = Make("after");
  {
    EventRegister reg(&bus);
    reg.Register(GameEvent::PlayNext, OnEvent(thrower.Get(), &Listener::Throw));
    reg.Register(GameEvent::PlayNext, OnEvent(after.Get(), &Listener::On));
    EXPECT_THROW(bus.Send(GameEvent::PlayNext), std::runtime_error);
    EXPECT_TRUE(trace.empty());
  }
  bus.Send(GameEvent::PlayNext);
  EXPECT_TRUE(trace.empty()) << "the register withdrew both";
}

TEST_F(EventTest, ANewListenerAtADeadOnesAddressIsItsOwn) {
  Kivra::Own<Listener> first(new Slotted());
  first->trace = &trace;
  first->name = "first";
  bus.Register(GameEvent::PlayNext, OnEvent(first.Get(), &Listener::On));
  // Destroyed without unregistering, so the bus may still hold an entry for this address when the
  // second listener takes it over.
  first->DestroyImmediate();
  Listener* raw = first.Get();
  first.Reset();
  Kivra::Own<Listener> second(new Slotted());
  // The test means something only if the address really is the same. A bus comparing bare
  // addresses would then take the second listener for a duplicate.
  ASSERT_EQ(second.Get(), raw);
  second->trace = &trace;
  second->name = "second";
  EXPECT_TRUE(bus.Register(GameEvent::PlayNext, OnEvent(second.Get(), &Listener::On))) << "not a duplicate";
  bus.UnRegister(GameEvent::PlayNext, OnEvent(second.Get(), &Listener::On));
  bus.Send(GameEvent::PlayNext);
  EXPECT_TRUE(trace.empty()) << "the unregister removed the live listener, not the dead one";
  second->DestroyImmediate();
}

TEST_F(EventTest, AResetDuringASendCallsNobodyAfterAndARegisterOutlivesItsBus) {
  // A bus of its own, since this test resets and destroys it.
  auto pooled = ObjectPool<EnumEventSystem>::S().Allocate();
  auto resetter = Kivra::Make<Resetter>();
  resetter->bus = pooled.Get();
  auto after = Make("after");
  pooled->Register(GameEvent::PlayNext, OnEvent(resetter.Get(), &Resetter::On));
  pooled->Register(GameEvent::PlayNext, OnEvent(after.Get(), &Listener::On));
  // The send that was cut short by the reset still answers true; the one after it finds no key and
  // answers false.
  EXPECT_TRUE(pooled->Send(GameEvent::PlayNext));
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(pooled->Send(GameEvent::PlayNext)) << "reset: no key left";

  auto reg = Kivra::Make<EventRegister>(pooled.Get());
  reg->Register(GameEvent::PlayNext, OnEvent(after.Get(), &Listener::On));
  pooled->DestroyImmediate();
  pooled.Reset();
  reg->UnRegisterAll();  // the bus is gone: nothing to withdraw, nothing touched
  // The register answers null once its bus is destroyed, rather than keeping the old pointer.
  EXPECT_EQ(reg->eventSystem(), nullptr);
}

// b leaves and returns behind f, giving a c d e f b. Removing a, c, d and e leaves f b, and d
// returns at the end: f b d.
TEST_F(EventTest, ListenersThatLeaveAndComeBackRunLast) {
  std::vector<Kivra::Own<Listener>> ls;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
    ls.push_back(Make(n));
    bus.Register(GameEvent::PlayNext, OnEvent(ls.back().Get(), &Listener::On));
  }
  // One removal leaves its entry behind for later; four more than half.
  bus.UnRegister(GameEvent::PlayNext, OnEvent(ls[1].Get(), &Listener::On));
  EXPECT_TRUE(bus.Register(GameEvent::PlayNext, OnEvent(ls[1].Get(), &Listener::On))) << "gone, so not a duplicate";
  // The return left one live entry for b, so a further attempt is a duplicate again.
  EXPECT_FALSE(bus.Register(GameEvent::PlayNext, OnEvent(ls[1].Get(), &Listener::On)));
  for (int i : {0, 2, 3, 4}) bus.UnRegister(GameEvent::PlayNext, OnEvent(ls[i].Get(), &Listener::On));
  // The second removal of d must not take another listener with it or upset the count of those
  // that left.
  bus.UnRegister(GameEvent::PlayNext, OnEvent(ls[3].Get(), &Listener::On));  // twice: nothing more
  bus.Register(GameEvent::PlayNext, OnEvent(ls[3].Get(), &Listener::On));
  bus.Send(GameEvent::PlayNext);
  EXPECT_EQ(trace, (std::vector<std::string>{"f:0:-1", "b:0:-1", "d:0:-1"}));
}
