/*
 * Keeps the best-scoring element in slot 1, with the children of slot i at 2i and 2i + 1 and the
 * last used slot in m_LastChildIndex. Changes to the array are put right by SiftUp or SiftDown,
 * which also report new slots to the elements. Scores are read afresh at each comparison, so after
 * changing one the owner must call RebuildAtIndex with the element's slot, or SortAsCurrentMode
 * after changing many. The heap stores pointers and never deletes what they point to.
 */
#pragma once
// An array-backed binary heap ordered by each element's float score. Elements
// are told their slot, so one whose score changed can be re-placed and one in
// the middle can be removed. Slot 0 is unused; comparisons are strict, so
// equal scores never swap and the left child wins a tie.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace ZorvFramework {

enum class eBinaryHeapSortMode { kMin = 0, kMax = 1 };
// kNLog sifts each new element up in turn; kN appends them all and then orders the whole heap in
// one linear pass.
enum class eBinaryHeapBuildMode { kNLog = 1, kN = 2 };

template <class T>
class BinaryHeap;

template <class T>
class IBinaryHeapElement {
 public:
  virtual float sortScore() const = 0;
  virtual void SetHeapIndex(int index) = 0;
  virtual void RebuildHeap(BinaryHeap<T>& heap) = 0;

 protected:
  // Protected and not virtual, so an element cannot be deleted through this interface.
  ~IBinaryHeapElement() = default;
};

// T is a pointer to a class implementing IBinaryHeapElement.
template <class T>
class BinaryHeap {
 public:
  // minSize counts the unused slot 0: a heap made with 10 holds nine elements before it grows.
  BinaryHeap(int minSize, eBinaryHeapSortMode sortMode)
      : m_Array(size_t(std::max(minSize, 1)), nullptr), m_SortMode(sortMode) {}
  BinaryHeap(const std::vector<T>& data, eBinaryHeapSortMode sortMode)
      : m_Array(data.size() + 1, nullptr), m_SortMode(sortMode) {
    Insert(data, eBinaryHeapBuildMode::kN);
  }

  // Drops back to 10 slots whatever the earlier capacity. The elements are not told, so their
  // stored indices no longer mean anything.
  void Clear() {
    m_Array.assign(10, nullptr);
    m_LastChildIndex = 0;
  }

  void Insert(T element) {
    if (!element) throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
    if (m_LastChildIndex + 1 >= int(m_Array.size())) Grow(0);  // before counting: a refused growth changes nothing
    ++m_LastChildIndex;
    m_Array[size_t(m_LastChildIndex)] = element;
    SiftUp(m_LastChildIndex);
  }

  void Insert(const std::vector<T>& data, eBinaryHeapBuildMode buildMode) {
    // The whole batch is checked before anything is stored, so a null in it leaves the heap
    // unchanged.
    for (T e : data)
      if (!e) throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
    // One slot more than the elements, for slot 0: 3 held and 4 added need 8 slots, 0 to 7.
    size_t need = size_t(m_LastChildIndex) + data.size() + 1;
    if (need >= m_Array.size()) Grow(need);
    if (buildMode == eBinaryHeapBuildMode::kNLog) {
      for (T e : data) Insert(e);
      return;
    }
    for (T e : data) {
      ++m_LastChildIndex;
      m_Array[size_t(m_LastChildIndex)] = e;
      // Needed even though the ordering pass follows: that pass visits only parents and the slots
      // they disturb, so a leaf that stays put would never learn its index.
      e->SetHeapIndex(m_LastChildIndex);
    }
    SortAsCurrentMode();
  }

  T Pop() {
    if (m_LastChildIndex < 1) return nullptr;
    T top = m_Array[1];
    m_Array[1] = m_Array[size_t(m_LastChildIndex)];
    m_Array[size_t(m_LastChildIndex)] = nullptr;
    --m_LastChildIndex;
    // Also tells the moved element its new slot. When the last element was popped, slot 1 is null
    // and this returns at once.
    SiftDown(1);
    return top;
  }
  T Top() const { return m_LastChildIndex >= 1 ? m_Array[1] : nullptr; }

  void Sort(eBinaryHeapSortMode sortMode) {
    if (sortMode == m_SortMode) return;
    m_SortMode = sortMode;
    SortAsCurrentMode();
  }
  void SortAsCurrentMode() {
    if (m_LastChildIndex < 2) return;
    // Starts at the last parent, since later slots are leaves, and goes backwards so both subtrees
    // are in order before their parent sinks. With 7 elements it visits 3, 2, 1.
    for (int i = m_LastChildIndex / 2; i >= 1; --i) SiftDown(i);
  }

  void RebuildAtIndex(int index) {
    if (index > m_LastChildIndex || index < 1) return;
    if (index > 1 && Beats(m_Array[size_t(index)], m_Array[size_t(index / 2)]))
      SiftUp(index);
    else
      SiftDown(index);
  }

  void RemoveAt(int index) {
    if (index <= 0 || index > m_LastChildIndex) return;
    // The last slot needs no replacement; the general path below would null it and then call
    // through it.
    if (index == m_LastChildIndex) {
      m_Array[size_t(index)] = nullptr;
      --m_LastChildIndex;
      return;
    }
    m_Array[size_t(index)] = m_Array[size_t(m_LastChildIndex)];
    m_Array[size_t(m_LastChildIndex)] = nullptr;
    --m_LastChildIndex;
    m_Array[size_t(index)]->SetHeapIndex(index);
    // The moved element may come from another branch, so it can need to rise. With scores 1, 10,
    // 2, 11, 12, 3, 4 in a min heap, removing slot 4 puts 4 under 10, and it climbs to slot 2.
    RebuildAtIndex(index);
  }

  T GetElement(int index) const { return index >= 1 && index <= m_LastChildIndex ? m_Array[size_t(index)] : nullptr; }
  bool HasValue() const { return m_LastChildIndex > 0; }
  int count() const { return m_LastChildIndex; }
  int capacity() const { return int(m_Array.size()); }

 private:
  bool Beats(T a, T b) const {
    return m_SortMode == eBinaryHeapSortMode::kMin ? a->sortScore() < b->sortScore() : a->sortScore() > b->sortScore();
  }
  void SiftUp(int i) {
    T e = m_Array[size_t(i)];
    if (!e) return;
    // Beaten parents slide down into the gap, and e is written once, where the climb ends.
    while (i > 1 && Beats(e, m_Array[size_t(i / 2)])) {
      m_Array[size_t(i)] = m_Array[size_t(i / 2)];
      m_Array[size_t(i)]->SetHeapIndex(i);
      i /= 2;
    }
    m_Array[size_t(i)] = e;
    e->SetHeapIndex(i);
  }
  void SiftDown(int i) {
    T e = m_Array[size_t(i)];
    if (!e) return;
    int c = 2 * i;
    while (c <= m_LastChildIndex) {
      // Picks the better child, checking first that a right one exists, so the child moved up also
      // beats its sibling or ties with it.
      if (c + 1 <= m_LastChildIndex && Beats(m_Array[size_t(c + 1)], m_Array[size_t(c)])) ++c;
      if (!Beats(m_Array[size_t(c)], e)) break;
      m_Array[size_t(i)] = m_Array[size_t(c)];
      m_Array[size_t(i)]->SetHeapIndex(i);
      i = c;
      c = 2 * i;
    }
    m_Array[size_t(i)] = e;
    e->SetHeapIndex(i);
  }
  void Grow(size_t requested) {
    size_t size = requested;
    if (size == 0) {
      double grown = std::nearbyint(double(m_Array.size()) * double(m_GrowthFactor));
      // The minimum step of 4 matters for small arrays: 1 slot becomes 5, not 2, while 10 become
      // 16.
      size = std::max(m_Array.size() + 4, size_t(grown));
    }
    if (size > (size_t(1) << 30)) throw std::length_error("BinaryHeap cannot grow beyond 2^30 slots");
    m_Array.resize(size, nullptr);
  }

  std::vector<T> m_Array;
  int m_LastChildIndex = 0;
  float m_GrowthFactor = 1.6f;
  eBinaryHeapSortMode m_SortMode;
};

}  // namespace ZorvFramework
