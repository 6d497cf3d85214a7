/*
 * Checks the binary heap's order, growth and slot numbers, and the object pool's limits. Heap
 * items are told their slot through SetHeapIndex whenever they are placed or moved, and the tests
 * compare that stored index with the real slot after inserting and removing. The pool is a
 * singleton per type, so the last test uses a second type to start with fresh counters.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/BinaryHeap.h"

using namespace ZorvFramework;

namespace {
struct Item final : IBinaryHeapElement<Item*> {
  float score;
  int index = -1;
  explicit Item(float s) : score(s) {}
  float sortScore() const override { return score; }
  void SetHeapIndex(int i) override { index = i; }
  void RebuildHeap(BinaryHeap<Item*>& heap) override { heap.RebuildAtIndex(index); }
};

void ExpectSlots(const BinaryHeap<Item*>& h) {
  // Slots are numbered from 1 to count(), not from 0.
  for (int i = 1; i <= h.count(); ++i) EXPECT_EQ(h.GetElement(i)->index, i);
}

struct Pooled : Kivra::Object, ICacheAble {
  int resets = 0;
  void OnCacheReset() override { ++resets; }
};
struct Counted : Pooled {};  // a pool of its own
}  // namespace

TEST(BinaryHeap, OrderGrowthAndSlots) {
  BinaryHeap<Item*> h(128, eBinaryHeapSortMode::kMin);
  std::vector<std::unique_ptr<Item>> items;
  for (int i = 0; i < 127; ++i) {
    // 37 and 101 share no factor, so the first 101 scores are all different (i = 3 gives 111 % 101
    // = 10) and the last 26 repeat earlier ones.
    items.push_back(std::make_unique<Item>(float((i * 37) % 101)));
    h.Insert(items.back().get());
  }
  EXPECT_EQ(h.capacity(), 128) << "127 fit before the first growth";
  items.push_back(std::make_unique<Item>(0.5f));
  h.Insert(items.back().get());
  EXPECT_EQ(h.capacity(), 205);
  ExpectSlots(h);
  // Slot 0 lies outside the range, count() is the last slot and 5 is one inside.
  h.RemoveAt(0);
  h.RemoveAt(h.count());
  h.RemoveAt(5);
  ExpectSlots(h);
  float last = -1;
  while (Item* top = h.Pop()) {
    EXPECT_GE(top->score, last);
    last = top->score;
  }
  h.Clear();
  EXPECT_EQ(h.capacity(), 10);

  Item a(5), b(3), c(3), d(1);
  std::vector<Item*> bulk{&a, &b, &c, &d};
  BinaryHeap<Item*> m(bulk, eBinaryHeapSortMode::kMin);
  ExpectSlots(m);
  m.Sort(eBinaryHeapSortMode::kMax);
  std::vector<float> popped;
  while (Item* t = m.Pop()) popped.push_back(t->score);
  EXPECT_EQ(popped, (std::vector<float>{5, 3, 3, 1}));
  EXPECT_THROW(m.Insert(nullptr), std::invalid_argument);
}

TEST(ObjectPool, LimitsAndDoubleRecycling) {
  Kivra::Engine engine;
  auto& pool = ObjectPool<Pooled>::S();
  pool.SetMaxCacheCount(2);
  auto a = pool.Allocate(), b = pool.Allocate(), c = pool.Allocate();
  EXPECT_TRUE(pool.Recycle(a.Get()));
  EXPECT_FALSE(pool.Recycle(a.Get())) << "twice is refused";
  EXPECT_TRUE(pool.Recycle(b.Get()));
  // The limit of 2 is already used up by a and b, so c is turned away.
  EXPECT_FALSE(pool.Recycle(c.Get()));
  EXPECT_EQ(c->resets, 1) << "refused, but reset";
  EXPECT_EQ(pool.currentCount(), 2);
  EXPECT_EQ(pool.Allocate().Get(), b.Get()) << "last in, first out";
  pool.SetMaxCacheCount(0);
  // With the limit at 0 five objects are still cached, so 0 means unlimited. Setting it to 3
  // afterwards trims the five to three.
  pool.Init(0, 5);
  EXPECT_EQ(pool.currentCount(), 5);
  pool.SetMaxCacheCount(3);
  EXPECT_EQ(pool.currentCount(), 3);
  pool.Init(10, 20);
  EXPECT_EQ(pool.currentCount(), 10) << "filled to the limit, not to the count asked";

  // Past a create limit objects are still made, uncounted.
  auto& fresh = ObjectPool<Counted>::S();
  fresh.SetMaxCreateCount(2);
  std::vector<Kivra::Own<Counted>> made;
  for (int i = 0; i < 4; ++i) made.push_back(fresh.Allocate());
  // The vector keeps all four objects alive, so different addresses prove that the fourth is a new
  // object although the limit of 2 was passed.
  EXPECT_NE(made[3].Get(), made[2].Get());
  EXPECT_EQ(fresh.createCount(), 2);
}
