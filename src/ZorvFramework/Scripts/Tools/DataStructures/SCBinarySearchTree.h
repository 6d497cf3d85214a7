#pragma once
// An unbalanced binary search tree ordered by each element's float score:
// smaller scores go left, equal and greater ones right, so equal scores keep
// their order of insertion. T is a pointer to an IBinarySearchTreeElement.
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ZorvFramework/Scripts/Tools/DataStructures/SCLinkedList.h"

namespace ZorvFramework {

class IBinarySearchTreeElement {
 public:
  virtual float SortScore() const = 0;

 protected:
  ~IBinarySearchTreeElement() = default;
};

template <class T>
class SCBinarySearchTree : public Iteratable<T> {
 public:
  enum class eNodeType { kLeft = 0, kRight = 1, kRoot = 2 };
  using DataVisitor = std::function<void(T)>;

  class Node {
   public:
    explicit Node(T data) : m_Data(std::move(data)) {}
    std::shared_ptr<Node> LeftChild;
    std::shared_ptr<Node> RightChild;

    Node* Parent() const { return m_Parent; }
    eNodeType NodeType() const { return m_NodeType; }
    void SetParent(Node* parent, eNodeType type) {
      m_Parent = parent;
      m_NodeType = type;
    }
    const T& Data() const { return m_Data; }
    float SortScore() const { return m_Data->SortScore(); }
    bool IsLeaf() const { return !LeftChild && !RightChild; }

   private:
    Node* m_Parent = nullptr;  // a parent owns its children
    eNodeType m_NodeType = eNodeType::kRoot;
    T m_Data;
  };
  using NodePtr = std::shared_ptr<Node>;

  // In order, one element per Next. Nodes already on its stack stay there
  // whatever the tree does meanwhile.
  class BinarySearchTreeIterator final : public ZorvFramework::Iterator<T> {
   public:
    explicit BinarySearchTreeIterator(NodePtr root) : m_HeadNode(root), m_Current(std::move(root)) {}
    bool HasNext() const override { return m_Current || !m_Stack.IsEmpty(); }
    T Next() override {
      for (; m_Current; m_Current = m_Current->LeftChild) m_Stack.Push(m_Current);
      NodePtr top = m_Stack.Pop();
      if (!top) return T{};
      m_Current = top->RightChild;
      return top->Data();
    }

   private:
    NodePtr m_HeadNode;
    NodePtr m_Current;
    SCStack<NodePtr> m_Stack;
  };

  void Insert(T data) {
    if (!data) throw std::invalid_argument("BinarySearchTree Not Support Insert Null Object");
    auto node = std::make_shared<Node>(std::move(data));
    if (!m_HeadNode) {
      node->SetParent(nullptr, eNodeType::kRoot);
      m_HeadNode = std::move(node);
      return;
    }
    const float score = node->SortScore();
    Node* at = m_HeadNode.get();
    for (;;) {
      NodePtr& slot = score < at->SortScore() ? at->LeftChild : at->RightChild;
      if (!slot) {
        node->SetParent(at, &slot == &at->LeftChild ? eNodeType::kLeft : eNodeType::kRight);
        slot = std::move(node);
        return;
      }
      at = slot.get();
    }
  }

  // Refused whole when absent or holding an empty element: the tree is unchanged.
  void Insert(const std::vector<T>* dataArray) {
    if (!dataArray) throw std::invalid_argument("BinarySearchTree Not Support Insert Null Object");
    for (const T& d : *dataArray)
      if (!d) throw std::invalid_argument("BinarySearchTree Not Support Insert Null Object");
    for (const T& d : *dataArray) Insert(d);
  }
  void Insert(const std::vector<T>& dataArray) { Insert(&dataArray); }

  void Remove(const T& data) {
    if (!data) return;
    Node* n = Find(m_HeadNode.get(), data);
    if (!n) {
      std::cout << "Not Find DeleteNode" << std::endl;
      return;
    }
    NodePtr keep = SlotOf(n);  // n lives until its subtrees are re-hung
    NodePtr left = n->LeftChild, right = n->RightChild;
    if (right) {
      Replace(n, right);
      if (left) {
        Node* min = GetMinNode(right.get());
        left->SetParent(min, eNodeType::kLeft);
        min->LeftChild = left;
      }
    } else {
      Replace(n, left);
    }
  }

  void Accept(const DataVisitor& visitor) const {
    BinarySearchTreeIterator it(m_HeadNode);
    while (it.HasNext()) visitor(it.Next());
  }

  std::unique_ptr<ZorvFramework::Iterator<T>> Iterator() const override {
    return std::make_unique<BinarySearchTreeIterator>(m_HeadNode);
  }

  const NodePtr& root() const { return m_HeadNode; }

 protected:
  // The score is read from `data` now, so an element whose score changed
  // since its insertion may be missed.
  Node* Find(Node* head, const T& data) const {
    if (!data) return nullptr;
    const float score = data->SortScore();
    for (Node* n = head; n;) {
      if (n->Data() == data) return n;
      n = score < n->SortScore() ? n->LeftChild.get() : n->RightChild.get();
    }
    return nullptr;
  }
  Node* GetMinNode(Node* head) const {
    while (head->LeftChild) head = head->LeftChild.get();
    return head;
  }

 private:
  NodePtr& SlotOf(Node* n) {
    if (!n->Parent()) return m_HeadNode;
    return n->NodeType() == eNodeType::kLeft ? n->Parent()->LeftChild : n->Parent()->RightChild;
  }
  // `with` (perhaps none) takes n's place, parent and node type.
  void Replace(Node* n, NodePtr with) {
    if (with) with->SetParent(n->Parent(), n->NodeType());
    SlotOf(n) = std::move(with);
  }

  NodePtr m_HeadNode;
};

}  // namespace ZorvFramework
