/*
 * Checks a linked list, a stack and a binary search tree, then runs the demo programs built around
 * them. The list and tree are read back through Accept, whose visiting order shows whether links
 * survived insertions and removals. The tree tests also compare node types and parent links, since
 * a wrong back link would not show in the visiting order. The demos write to a stream, and the
 * test searches the text for expected lines.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Tools/DataStructures/DataStructureDemos.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/SCBinarySearchTree.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/SCLinkedList.h"

using namespace ZorvFramework;

namespace {
template <class T>
std::vector<T> Items(const SCLinkedList<T>& list) {
  std::vector<T> out;
  list.Accept([&](T v) { out.push_back(v); });
  return out;
}

// The tree stores plain pointers to these, so in the tests the elements are declared before the
// tree and outlive it.
struct Scored final : IBinarySearchTreeElement {
  float score;
  int id;
  Scored(float s, int i) : score(s), id(i) {}
  float SortScore() const override { return score; }
};
using Tree = SCBinarySearchTree<Scored*>;

// Exposes the protected search for the removal checks.
struct OpenTree : Tree {
  using Tree::Find;
};

// Lists the ids in visiting order, which for a sound tree is ascending score.
std::vector<int> InOrder(const Tree& t) {
  std::vector<int> out;
  t.Accept([&](Scored* s) { out.push_back(s->id); });
  return out;
}
}  // namespace

TEST(SCLinkedList, RemovalsQueriesAndDefaults) {
  struct Case {
    int index;
    bool removed;
    std::vector<std::string> left;
  };
  // A negative index removes the head just as 0 does, while an index past the end removes nothing
  // and returns false.
  for (const Case& c : {Case{0, true, {"b", "c"}}, Case{-3, true, {"b", "c"}}, Case{1, true, {"a", "c"}},
                        Case{2, true, {"a", "b"}}, Case{3, false, {"a", "b", "c"}}}) {
    SCLinkedList<std::string> list;
    for (auto s : {"a", "b", "c"}) list.InsertTail(s);
    EXPECT_EQ(list.RemoveAt(c.index), c.removed) << c.index;
    EXPECT_EQ(Items(list), c.left) << c.index;
  }

  SCLinkedList<std::string> list;
  for (auto s : {"a", "b", "a"}) list.InsertTail(s);
  EXPECT_TRUE(list.Remove("a"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a"})) << "only the first equal element";
  // Positions count from 0: the list is now b, a, so "a" is at 1. A missing element gives -1.
  EXPECT_EQ(list.Query("a"), 1);
  EXPECT_EQ(list.Query("z"), -1);
  EXPECT_FALSE(list.Remove("z"));
  list.InsertHead("h");
  EXPECT_EQ(list.HeadData(), "h");
  EXPECT_EQ(list.TailData(), "a");

  SCLinkedList<int> empty;
  EXPECT_TRUE(empty.IsEmpty());
  // An empty list answers with the default value, so callers need IsEmpty to tell this from a
  // stored 0.
  EXPECT_EQ(empty.HeadData(), 0);
  EXPECT_EQ(empty.TailData(), 0);
  EXPECT_FALSE(empty.RemoveAt(0));
  empty.RemoveHead();
  EXPECT_FALSE(empty.Iterator()->HasNext());
  int visits = 0;
  empty.Accept([&](int) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST(SCLinkedList, AnIteratorOutlivesChangesAroundIt) {
  SCLinkedList<int> list;
  for (int i = 1; i <= 3; ++i) list.InsertTail(i);
  auto it = list.Iterator();
  list.InsertHead(0);  // made after the iterator: not seen
  ASSERT_TRUE(it->HasNext());
  EXPECT_EQ(it->Next(), 1);
  // The iterator last returned 1. Its node must keep its link to 2 after leaving the list, or the
  // walk would end here. Links are followed live, so the 4 added next is seen as well.
  list.Remove(1);  // the node it stands on keeps its successor
  list.InsertTail(4);
  std::vector<int> rest;
  while (it->HasNext()) rest.push_back(it->Next());
  EXPECT_EQ(rest, (std::vector<int>{2, 3, 4}));
}

TEST(SCStack, LastInFirstOut) {
  SCStack<int> s;
  EXPECT_TRUE(s.IsEmpty());
  // Popping an empty stack gives the default value and leaves the stack usable; it doesn't throw.
  EXPECT_EQ(s.Pop(), 0);
  EXPECT_EQ(s.Top(), 0);
  EXPECT_TRUE(s.IsEmpty());
  for (int i = 1; i <= 3; ++i) s.Push(i);
  EXPECT_EQ(s.Top(), 3);
  EXPECT_EQ(s.Pop(), 3);
  EXPECT_EQ(s.Pop(), 2);
  EXPECT_EQ(s.Pop(), 1);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(SCBinarySearchTree, SortedInsertionMakesAChainAndRemovalsRelink) {
  std::vector<std::unique_ptr<Scored>> items;
  for (int i = 0; i <= 5; ++i) items.push_back(std::make_unique<Scored>(float(i), i));
  OpenTree tree;
  for (auto& s : items) tree.Insert(s.get());
  // Scores 0 to 5 arrive in rising order, so each goes to the right of the one before. The tree
  // does no balancing: its depth equals the number of elements.
  const Tree::Node* n = tree.root().get();
  for (int i = 0; i <= 5; ++i, n = n->RightChild.get()) {
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Data()->id, i);
    EXPECT_FALSE(n->LeftChild);
  }
  // Removes from the far end of the chain, so the node removed is a leaf each time and its
  // parent's right link must be cleared.
  for (int i : {5, 4, 3, 2}) tree.Remove(items[size_t(i)].get());
  EXPECT_EQ(InOrder(tree), (std::vector<int>{0, 1}));
  EXPECT_EQ(tree.root()->Data()->id, 0);
  EXPECT_EQ(tree.root()->RightChild->Data()->id, 1);
  EXPECT_TRUE(tree.root()->RightChild->IsLeaf());
  EXPECT_EQ(tree.root()->RightChild->Parent(), tree.root().get());

  // Two children, the right one without a left child: it takes the place and
  // gets the whole left subtree.
  Scored m(50, 50), l(30, 30), ll(20, 20), r(70, 70), rr(80, 80);
  OpenTree t2;
  for (Scored* s : {&m, &l, &ll, &r, &rr}) t2.Insert(s);
  // The root 50 goes and 70 moves up, keeping 80 on its right and taking 30, with 20 below it, on
  // its left. The moved node must also change its type to root and the subtree must point back to
  // it.
  t2.Remove(&m);
  EXPECT_EQ(t2.root()->Data(), &r);
  EXPECT_EQ(t2.root()->NodeType(), Tree::eNodeType::kRoot);
  EXPECT_EQ(t2.root()->LeftChild->Data(), &l);
  EXPECT_EQ(t2.root()->LeftChild->Parent(), t2.root().get());
  EXPECT_EQ(t2.root()->LeftChild->NodeType(), Tree::eNodeType::kLeft);
  EXPECT_EQ(InOrder(t2), (std::vector<int>{20, 30, 70, 80}));

  // Deeper: the left subtree hangs under the leftmost node of the right one.
  Scored a(50, 1), b(30, 2), c(70, 3), d(60, 4), e(65, 5);
  OpenTree t3;
  for (Scored* s : {&a, &b, &c, &d, &e}) t3.Insert(s);
  // 70 becomes the root. The leftmost node on its side is 60, so the old left subtree, 30, goes to
  // the left of 60; 65 stays on its right.
  t3.Remove(&a);
  EXPECT_EQ(t3.root()->Data(), &c);
  EXPECT_EQ(t3.root()->LeftChild->Data(), &d);
  EXPECT_EQ(t3.root()->LeftChild->LeftChild->Data(), &b);
  // Searches down from the root by element, then checks that the moved node's parent link was
  // updated too.
  EXPECT_EQ(t3.Find(t3.root().get(), &b)->Parent()->Data(), &d);

  testing::internal::CaptureStdout();
  // The element is already gone: the tree prints a message and stays as it is.
  t3.Remove(&a);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Find DeleteNode\n");
  EXPECT_EQ(InOrder(t3), (std::vector<int>{2, 4, 5, 3}));
}

TEST(SCBinarySearchTree, EqualScoresKeepInsertionOrderAndNullsAreRefused) {
  Scored a(1, 1), b(1, 2), c(0, 3), d(1, 4);
  Tree tree;
  for (Scored* s : {&a, &b, &c, &d}) tree.Insert(s);
  EXPECT_EQ(InOrder(tree), (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(tree.root()->RightChild->Data(), &b) << "an equal score goes right";

  EXPECT_THROW(tree.Insert(static_cast<Scored*>(nullptr)), std::invalid_argument);
  // A valid element comes before the null, so the whole list has to be checked before anything is
  // inserted. Otherwise a would be in the tree twice when the exception leaves.
  std::vector<Scored*> withNull{&a, nullptr};
  EXPECT_THROW(tree.Insert(withNull), std::invalid_argument);
  // The cast picks the overload that takes a pointer to a list; a null list is refused like a null
  // element.
  EXPECT_THROW(tree.Insert(static_cast<const std::vector<Scored*>*>(nullptr)), std::invalid_argument);
  EXPECT_EQ(InOrder(tree), (std::vector<int>{3, 1, 2, 4})) << "unchanged";

  auto it = tree.Iterator();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(it->Next());
  EXPECT_FALSE(it->HasNext());
  // Null marks the end without ambiguity, because null elements can't be inserted.
  EXPECT_EQ(it->Next(), nullptr) << "exhausted";
  Tree empty;
  EXPECT_FALSE(empty.Iterator()->HasNext());
}

TEST(DataStructureDemos, WalkThroughsWriteTheirResults) {
  std::ostringstream out;
  LinkedListTest(out).StartTest();
  BinarySearchTreeTest(out).StartTest();
  BinaryHeapTest(out).StartTest();
  const std::string text = out.str();
  // Looks for chosen lines anywhere in the joined output, so their order and other text around
  // them are not checked.
  for (const char* line :
       {"*********** LinkListTest(Int) Begin **********", "Build:[0:10]", "Remove At:19-Result:True",
        "Remove Data:7-Result:True", "FindData9: Result:7", "Remove Data:Index:7-Result:True",
        "FindDataIndex:9: Result:7", "     0     1     6     12     20     76     77     234     888",
        "## Success: Find Old Element In Index", "## Success: Find New Element In Index",
        "*********** BinaryHeap End **********"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_NE(text.find("     19     18"), std::string::npos) << "the heap pops largest first after the re-sort";
  testing::internal::CaptureStdout();
  EXPECT_EQ(TestEnter::Main(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("BinarySearchTree Begin"), std::string::npos);
}
