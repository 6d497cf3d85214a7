#pragma once
// Console walk-throughs of the containers, kept beside them as living
// examples; nothing in the game runs them.
#include <iostream>
#include <string_view>

#include "Engine/Core/Format.h"

namespace ZorvFramework {

class ITestUnit {
 public:
  virtual ~ITestUnit() = default;
  virtual void StartTest() = 0;
};

class BaseTestUnit : public ITestUnit {
 public:
  explicit BaseTestUnit(std::ostream& out = std::cout) : m_Out(out) {}
  void StartTest() override {}

 protected:
  void WriteBegin(std::string_view title) { WriteLine("*********** {0} Begin **********", title); }
  void WriteEnd(std::string_view title) { WriteLine("*********** {0} End **********", title); }
  void Write(std::string_view msg) { m_Out << msg; }
  template <class... A>
  void WriteLine(std::string_view format, A&&... args) {
    m_Out << Kivra::Format(format, std::forward<A>(args)...) << '\n';
  }
  std::ostream& m_Out;
};

class LinkedListTest : public BaseTestUnit {
 public:
  using BaseTestUnit::BaseTestUnit;
  void StartTest() override;
  void TestInt();
  void TestString();
};

class BinarySearchTreeTest : public BaseTestUnit {
 public:
  using BaseTestUnit::BaseTestUnit;
  void StartTest() override;
};

class BinaryHeapTest : public BaseTestUnit {
 public:
  using BaseTestUnit::BaseTestUnit;
  void StartTest() override;
};

class TestEnter : public BaseTestUnit {
 public:
  using BaseTestUnit::BaseTestUnit;
  static int Main();
  // Only the tree; the other two have their own entries.
  void StartTest() override;
  void TestLinkList();
  void TestBinaryHeap();
};

}  // namespace ZorvFramework
