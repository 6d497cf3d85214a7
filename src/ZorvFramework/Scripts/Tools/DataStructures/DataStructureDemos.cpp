/*
 * Runs small demonstrations of the list, search tree and heap, and prints what each step returned.
 * A test object writes to the stream it was built with, and TestEnter hands its own stream to the
 * tests it starts, so their output lands in one place. The containers and their elements are local
 * to one test method. The tree and the heaps hold raw pointers, so the owning vectors must outlive
 * every use of them.
 */
#include "ZorvFramework/Scripts/Tools/DataStructures/DataStructureDemos.h"

#include <memory>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Tools/DataStructures/BinaryHeap.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/SCBinarySearchTree.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/SCLinkedList.h"

namespace ZorvFramework {

namespace {
struct TreeWrap final : IBinarySearchTreeElement {
  int m_Score;
  explicit TreeWrap(int s) : m_Score(s) {}
  float SortScore() const override { return float(m_Score); }
};

// The element remembers its own position: SetHeapIndex stores it, and RebuildHeap hands it back so
// the heap can re-sort from that index without searching.
struct HeapWrap final : IBinaryHeapElement<HeapWrap*> {
  int m_SortValue;
  int m_HeapIndex = 0;
  explicit HeapWrap(float score) : m_SortValue(int(score)) {}
  float sortScore() const override { return float(m_SortValue); }
  void SetHeapIndex(int index) override { m_HeapIndex = index; }
  void RebuildHeap(BinaryHeap<HeapWrap*>& heap) override { heap.RebuildAtIndex(m_HeapIndex); }
};

template <class T, class Show>
void ListWalk(SCLinkedList<T>& list, std::ostream& out, Show show) {
  out << "Data Begin:\n";
  // The lambda converts to the std::function overload of Accept. The walk only reads, so the list
  // can be queried afterwards.
  list.Accept([&](T v) { out << show(v); });
  out << "\n";
}
}  // namespace

void LinkedListTest::StartTest() {
  TestInt();
  TestString();
}

void LinkedListTest::TestInt() {
  WriteBegin("LinkListTest(Int)");
  SCLinkedList<int> list;
  for (int i = 0; i <= 10; ++i) list.InsertTail(i);
  WriteLine("Build:[{0}:{1}]", 0, 10);
  for (int i = 11; i <= 20; ++i) list.InsertTail(i);
  WriteLine("Build:[{0}:{1}]", 11, 20);
  // Index 19 goes first, while indexes still equal values; removing 0 first would make index 19
  // hold the value 20. Here 19 and then 0 are dropped, leaving 1 to 18 and 20.
  for (int at : {19, 0}) WriteLine("Remove At:{0}-Result:{1}", at, list.RemoveAt(at));
  WriteLine("Remove Data:{0}-Result:{1}", 7, list.Remove(7));
  ListWalk(list, m_Out, [](int v) { return Kivra::Format("   {0}", v); });
  // Query returns a position, not the value. With 0 and 7 gone, the list starts 1, 2, 3, 4, 5, 6,
  // 8, 9, so this prints 7; an absent value would give -1.
  WriteLine("FindData{0}: Result:{1}", 9, list.Query(9));
  WriteEnd("LinkListTest(Int)");
}

void LinkedListTest::TestString() {
  WriteBegin("LinkListTest(String)");
  SCLinkedList<std::string> list;
  auto name = [](int i) { return Kivra::Format("Index:{0}", i); };
  for (int i = 0; i <= 10; ++i) list.InsertTail(name(i));
  WriteLine("Build:[{0}:{1}]", 0, 10);
  for (int i = 11; i <= 20; ++i) list.InsertTail(name(i));
  WriteLine("Build:[{0}:{1}]", 11, 20);
  for (int at : {19, 0}) WriteLine("Remove At:{0}-Result:{1}", at, list.RemoveAt(at));
  WriteLine("Remove Data:{0}-Result:{1}", name(7), list.Remove(name(7)));
  ListWalk(list, m_Out,
           [](const std::string& v) { return v.empty() ? std::string(" NULL ") : Kivra::Format("   {0}", v); });
  WriteLine("FindData{0}: Result:{1}", name(9), list.Query(name(9)));
  WriteEnd("LinkListTest(String)");
}

void BinarySearchTreeTest::StartTest() {
  WriteBegin("BinarySearchTree");
  std::vector<std::unique_ptr<TreeWrap>> items;
  SCBinarySearchTree<TreeWrap*> tree;
  auto add = [&](int score) {
    // The vector owns the element and the tree gets the bare pointer. Growth of the vector moves
    // only the unique_ptrs, so pointers already in the tree stay valid.
    items.push_back(std::make_unique<TreeWrap>(score));
    tree.Insert(items.back().get());
    return items.back().get();
  };
  std::vector<TreeWrap*> first;
  for (int s = 0; s <= 5; ++s) first.push_back(add(s));
  WriteLine("Visitor:");
  tree.Accept([&](TreeWrap* w) { Write(Kivra::Format("     {0}", w->m_Score)); });
  WriteLine("");
  // Ascending insertion made a chain of right children, so in this order the node removed is a
  // leaf each time. Scores 0 and 1 remain.
  for (int s : {5, 4, 3, 2}) {
    WriteLine(" RemoveTest:");
    tree.Remove(first[size_t(s)]);
  }
  for (int s : {6, 12, 234, 20, 77, 888, 76}) add(s);
  WriteLine("Iterator:");
  // In-order iteration gives 0, 1, 6, 12, 20, 76, 77, 234, 888, whatever order the scores were
  // added in.
  auto it = tree.Iterator();
  while (it->HasNext()) Write(Kivra::Format("     {0}", it->Next()->m_Score));
  WriteLine("");
  WriteLine("Iterator:");
  WriteEnd("BinarySearchTree");
}

void BinaryHeapTest::StartTest() {
  std::vector<std::unique_ptr<HeapWrap>> items;
  std::vector<HeapWrap*> data;
  for (int i = 0; i < 20; ++i) {
    items.push_back(std::make_unique<HeapWrap>(float(i)));
    data.push_back(items.back().get());
  }
  BinaryHeap<HeapWrap*> heap(10, eBinaryHeapSortMode::kMin);
  heap.Insert(data, eBinaryHeapBuildMode::kNLog);
  BinaryHeap<HeapWrap*> linear(10, eBinaryHeapSortMode::kMin);
  linear.Insert(data, eBinaryHeapBuildMode::kN);

  WriteBegin("BinaryHeap");
  HeapWrap extra(39);
  heap.Insert(&extra);
  // Saved now because the rebuild below may store a new index in the element.
  const int oldIndex = extra.m_HeapIndex;
  if (heap.GetElement(oldIndex) == &extra) WriteLine("## Success: Find Old Element In Index");
  // Changing the score does not move the element; the heap learns of it only through RebuildHeap,
  // which relies on m_HeapIndex still being current.
  extra.m_SortValue = 7;
  extra.RebuildHeap(heap);
  if (heap.GetElement(extra.m_HeapIndex) == &extra) WriteLine("## Success: Find New Element In Index");
  WriteLine("## InserTest: OldIndex:{0}, newIndex:{1}", oldIndex, extra.m_HeapIndex);
  heap.Sort(eBinaryHeapSortMode::kMax);
  WriteLine("## InsertTest: NewIndex After Sort:{0}", extra.m_HeapIndex);
  heap.RemoveAt(extra.m_HeapIndex);
  // The count caps the loop at 99 pops even if HasValue stays true.
  for (int i = 0; i < 99 && heap.HasValue(); ++i) {
    HeapWrap* top = heap.Pop();
    Write(top ? Kivra::Format("     {0}", top->m_SortValue) : std::string("     NULL"));
  }
  WriteLine("");
  WriteEnd("BinaryHeap");
}

int TestEnter::Main() {
  TestEnter enter;
  enter.StartTest();
  return 0;
}

void TestEnter::StartTest() { BinarySearchTreeTest(m_Out).StartTest(); }
void TestEnter::TestLinkList() { LinkedListTest(m_Out).StartTest(); }
void TestEnter::TestBinaryHeap() { BinaryHeapTest(m_Out).StartTest(); }

}  // namespace ZorvFramework
