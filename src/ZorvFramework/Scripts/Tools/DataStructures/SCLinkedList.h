#pragma once
// A singly linked list without a tail pointer or a count, and the small
// iterator and visitor interfaces the containers share. Nodes are shared, so
// a removed node keeps its successor and an iterator standing on it goes on.
#include <functional>
#include <memory>

namespace ZorvFramework {

template <class T>
class Iterator {
 public:
  virtual ~Iterator() = default;
  virtual bool HasNext() const = 0;
  virtual T Next() = 0;
};

template <class T>
class Iteratable {
 public:
  virtual ~Iteratable() = default;
  // Named as the interface is; the return type is spelled in full because the
  // method hides the class name.
  virtual std::unique_ptr<ZorvFramework::Iterator<T>> Iterator() const = 0;
};

template <class T>
class IListVisitor {
 public:
  virtual ~IListVisitor() = default;
  virtual void Visit(T data) = 0;
};

template <class T>
using ListVisitorDelegate = std::function<void(T)>;

template <class T>
class ISCList {
 public:
  virtual ~ISCList() = default;
  virtual void Accept(IListVisitor<T>& visitor) const = 0;
  virtual void Accept(const ListVisitorDelegate<T>& visitor) const = 0;
};

template <class T>
class ListNode {
 public:
  explicit ListNode(T data = T{}) : m_Data(std::move(data)) {}
  const T& Data() const { return m_Data; }
  void SetData(T data) { m_Data = std::move(data); }
  const std::shared_ptr<ListNode>& Next() const { return m_Next; }
  void SetNext(std::shared_ptr<ListNode> next) { m_Next = std::move(next); }

 private:
  T m_Data;
  std::shared_ptr<ListNode> m_Next;
};

template <class T>
class SCLinkedList : public ISCList<T>, public Iteratable<T> {
 public:
  using Node = ListNode<T>;
  using NodePtr = std::shared_ptr<Node>;

  class LinkedListIterator final : public ZorvFramework::Iterator<T> {
   public:
    // On a non-empty list it starts on a start node of its own, so the first
    // Next lands on the head it saw when it was made.
    explicit LinkedListIterator(NodePtr head) : m_HeadNode(std::move(head)) {
      if (m_HeadNode) {
        m_CurrentNode = std::make_shared<Node>();
        m_CurrentNode->SetNext(m_HeadNode);
      }
    }
    bool HasNext() const override { return m_CurrentNode && m_CurrentNode->Next(); }
    T Next() override {
      m_CurrentNode = m_CurrentNode->Next();
      return m_CurrentNode->Data();
    }

   private:
    NodePtr m_HeadNode;
    NodePtr m_CurrentNode;
  };

  void InsertHead(T data) {
    auto node = std::make_shared<Node>(std::move(data));
    node->SetNext(m_HeadNode);
    m_HeadNode = std::move(node);
  }

  void InsertTail(T data) {
    auto node = std::make_shared<Node>(std::move(data));
    if (NodePtr tail = TailNode())
      tail->SetNext(std::move(node));
    else
      m_HeadNode = std::move(node);
  }

  void RemoveHead() {
    if (m_HeadNode) m_HeadNode = m_HeadNode->Next();
  }

  // An index of 0 or less removes the head.
  bool RemoveAt(int index) {
    if (!m_HeadNode) return false;
    if (index <= 0) {
      RemoveHead();
      return true;
    }
    NodePtr before = m_HeadNode;
    for (int i = 1; i < index; ++i) {
      before = before->Next();
      if (!before) return false;
    }
    NodePtr target = before->Next();
    if (!target) return false;
    before->SetNext(target->Next());
    return true;
  }

  // The first equal element only.
  bool Remove(const T& data) {
    NodePtr previous;
    for (NodePtr n = m_HeadNode; n; previous = n, n = n->Next()) {
      if (!(n->Data() == data)) continue;
      if (previous)
        previous->SetNext(n->Next());
      else
        m_HeadNode = n->Next();
      return true;
    }
    return false;
  }

  int Query(const T& data) const {
    int i = 0;
    for (NodePtr n = m_HeadNode; n; n = n->Next(), ++i)
      if (n->Data() == data) return i;
    return -1;
  }

  T HeadData() const { return m_HeadNode ? m_HeadNode->Data() : T{}; }
  T TailData() const {
    NodePtr tail = TailNode();
    return tail ? tail->Data() : T{};
  }
  bool IsEmpty() const { return !m_HeadNode; }

  void Accept(IListVisitor<T>& visitor) const override {
    auto it = Iterator();
    while (it->HasNext()) visitor.Visit(it->Next());
  }
  void Accept(const ListVisitorDelegate<T>& visitor) const override {
    auto it = Iterator();
    while (it->HasNext()) visitor(it->Next());
  }
  std::unique_ptr<ZorvFramework::Iterator<T>> Iterator() const override {
    return std::make_unique<LinkedListIterator>(m_HeadNode);
  }

 protected:
  const NodePtr& HeadNode() const { return m_HeadNode; }
  NodePtr TailNode() const {
    NodePtr n = m_HeadNode;
    while (n && n->Next()) n = n->Next();
    return n;
  }

 private:
  NodePtr m_HeadNode;
};

// A stack on the list: the top is its head.
template <class T>
class SCStack {
 public:
  void Push(T data) {
    if (!m_List) m_List = std::make_unique<SCLinkedList<T>>();
    m_List->InsertHead(std::move(data));
  }
  T Pop() {
    if (IsEmpty()) return T{};
    T top = m_List->HeadData();
    m_List->RemoveHead();
    return top;
  }
  T Top() const { return IsEmpty() ? T{} : m_List->HeadData(); }
  bool IsEmpty() const { return !m_List || m_List->IsEmpty(); }

 private:
  std::unique_ptr<SCLinkedList<T>> m_List;
};

}  // namespace ZorvFramework
