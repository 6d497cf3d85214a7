/*
 * Counts heap allocations to check that BlockPool reuses freed blocks and that a routine started
 * again needs no new memory. The replaced operator new raises g_allocations while g_counting is
 * set, and Counted switches that on around a single call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Engine/Async/Task.h"
#include "Engine/Core/BlockPool.h"
#include "support/SchedulerLoop.h"

// Every allocation of this binary is counted while a test asks.
namespace {
// Atomic because operator new serves every thread of the binary.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would be taken for running out of memory, so a size of zero
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using namespace Kivra;

namespace {

struct Pulse : Object, RoutineHost {
  int beats = 0;
  bool RoutinesMayRun() const override { return true; }
  Routine Beat(int times) {
    for (int i = 0; i < times; ++i) {
      ++beats;
      co_await Seconds(0.1f);
    }
  }
};

// The std::function is built by the caller before counting starts, so its own allocation is not
// counted.
int Counted(const std::function<void()>& f) {
  g_allocations = 0;
  g_counting = true;
  f();
  g_counting = false;
  return g_allocations;
}

}  // namespace

TEST(BlockPool, BlocksComeBackBySizeClassAndLargeOnesArePlain) {
  if (!BlockPool::kKeepsBlocks) GTEST_SKIP() << "blocks are plain under the address sanitizer";
  void* a = BlockPool::Allocate(40);
  BlockPool::Free(a, 40);
  // The pool hands back the block just freed, so the same address shows the reuse.
  EXPECT_EQ(BlockPool::Allocate(33), a) << "33 and 40 bytes share a class";
  void* b = BlockPool::Allocate(40);
  EXPECT_NE(b, a);
  BlockPool::Free(b, 40);
  BlockPool::Free(a, 33);
  EXPECT_EQ(Counted([] {
              void* c = BlockPool::Allocate(48);
              BlockPool::Free(c, 48);
            }),
            0);
  EXPECT_EQ(Counted([] {
              void* big = BlockPool::Allocate(8192);
              BlockPool::Free(big, 8192);
            }),
            1);
}

TEST(BlockPool, ARoutineStartedAgainAndAgainAllocatesNothingOnceWarm) {
  if (!BlockPool::kKeepsBlocks) GTEST_SKIP() << "blocks are plain under the address sanitizer";
  Testing::SchedulerLoop loop;
  Own<Pulse> pulse = Make<Pulse>();
  auto round = [&] {
    pulse->Beat(3);
    loop.Step(30);
  };
  // The first rounds may allocate to fill the pools; only the third is counted. Three rounds of
  // three beats give 9.
  round();
  round();
  EXPECT_EQ(Counted(round), 0);
  EXPECT_EQ(pulse->beats, 9);
}
