/*
 * Pins down how long objects, references, event listeners and one-shot callbacks live. Destroying
 * an object ends its references at once, while its memory stays until the last owner lets go.
 * Events and callbacks build on that difference: one skips dead listeners, the other keeps its
 * object allocated until it has run.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"

using namespace Kivra;

namespace {
struct Counter : Object {
  int hits = 0;
  bool* freed = nullptr;
  ~Counter() override {
    if (freed) *freed = true;
  }
  void Hit() { ++hits; }
  void HitAndRemove(Event<>* e) {
    ++hits;
    e->Remove(this, &Counter::Hit);
  }
};
}  // namespace

TEST(Object, RefDiesWithDestroyAndMemoryGoesWithLastOwner) {
  bool freed = false;
  Ref<Counter> ref;
  {
    Own<Counter> own = Make<Counter>();
    own->freed = &freed;
    ref = own;
    EXPECT_TRUE(ref);
    own->Destroy();  // no frame loop: at once
    // The object is dead to its references although own still holds the memory, so freed stays
    // false until the block ends.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(freed);
    EXPECT_THROW(ref->Hit(), DeadRefError);
  }
  EXPECT_TRUE(freed);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Event, RemovalDuringCallAndDeadListeners) {
  Event<> e;
  auto a = Make<Counter>();
  auto b = Make<Counter>();
  EXPECT_TRUE(e.Add(a.Get(), &Counter::Hit));
  EXPECT_FALSE(e.Add(a.Get(), &Counter::Hit)) << "duplicates are refused";
  e.Add(b.Get(), [&] { e.Remove(a.Get(), &Counter::Hit); });
  // b removes a before a's turn? a is first, so it runs; next call it is gone.
  e.Invoke();
  EXPECT_EQ(a->hits, 1);
  e.Invoke();
  EXPECT_EQ(a->hits, 1);

  Event<> f;
  f.Add(a.Get(), &Counter::Hit);
  f.Add(b.Get(), &Counter::Hit);
  f.Add(a.Get(), [&] { f.Remove(b.Get(), &Counter::Hit); });
  f.Add(b.Get(), &Counter::Hit);  // refused, duplicate
  b->Destroy();
  f.Invoke();
  EXPECT_EQ(b->hits, 0) << "a dead listener is skipped";
  // What remains is a's Hit and a's lambda: the lambda took b's Hit out during the call, and the
  // second Add of it was refused.
  EXPECT_EQ(f.Count(), 2u);
}

TEST(Event, ListenerRemovedBeforeItsTurnIsNotCalled) {
  Event<> e;
  auto a = Make<Counter>();
  auto b = Make<Counter>();
  e.Add(a.Get(), [&] { e.Remove(b.Get(), &Counter::Hit); });
  e.Add(b.Get(), &Counter::Hit);
  auto c = Make<Counter>();
  e.Add(c.Get(), &Counter::Hit);
  e.Invoke();
  EXPECT_EQ(b->hits, 0);
  EXPECT_EQ(c->hits, 1) << "the next one still registered runs";
}

TEST(Callback, RunsOnceEvenWhenItsObjectIsDead) {
  bool freed = false;
  Callback<int> cb;
  {
    auto dialog = Make<Counter>();
    dialog->freed = &freed;
    Ref<Counter> widget = dialog;
    cb = Callback<int>::Bind(dialog.Get(), [d = dialog.Get(), widget](int n) {
      // The raw pointer stays usable after Destroy because the callback holds the dialog's memory.
      // The widget call comes last since it throws on the dead reference, and nothing after it
      // would run.
      d->hits += n;   // the grant
      widget->Hit();  // the widget, last
    });
    dialog->Destroy();
  }
  EXPECT_FALSE(freed) << "the callback keeps its object allocated";
  cb(5);  // the dead widget ends it quietly
  EXPECT_TRUE(freed);
  cb(5);  // once only
}

TEST(Callback, ACopyOfALiveOneIsAnotherOneShot) {
  int runs = 0;
  Callback<> first = [&] { ++runs; };
  // Had the copy wrapped first as a callable instead, copy() would use first up and runs would end
  // at 1, not 2.
  Callback<> copy = first;  // a non-const lvalue: copied, not wrapped
  copy();
  copy();
  first();
  EXPECT_EQ(runs, 2);
}
