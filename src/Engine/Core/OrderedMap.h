/*
 * Keeps key/value pairs in one vector and finds a key by scanning from the front, so a lookup
 * takes time linear in the size. Lookups by key go through find, and keys stay unique because
 * operator[] and set search before they append. Iterators and references point into the vector, so
 * an append or erase can invalidate them.
 */
#pragma once
// A map that keeps insertion order; used wherever order is observable
// (layers, groups, event parameters, JSON objects).
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kivra {

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    // A repeated key keeps its first position and takes the last value: {a:1, b:2, a:3} becomes
    // a:3, b:2.
    for (auto& kv : init) (*this)[kv.first] = kv.second;
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

  iterator find(const K& k) {
    return std::find_if(items_.begin(), items_.end(), [&](const value_type& kv) { return kv.first == k; });
  }
  const_iterator find(const K& k) const {
    return std::find_if(items_.begin(), items_.end(), [&](const value_type& kv) { return kv.first == k; });
  }
  bool contains(const K& k) const { return find(k) != end(); }

  // Inserts at the end when absent.
  V& operator[](const K& k) {
    auto it = find(k);
    if (it != end()) return it->second;
    items_.emplace_back(k, V{});
    return items_.back().second;
  }
  V& at(const K& k) {
    auto it = find(k);
    if (it == end()) throw std::out_of_range("OrderedMap::at");
    return it->second;
  }
  const V& at(const K& k) const {
    auto it = find(k);
    if (it == end()) throw std::out_of_range("OrderedMap::at");
    return it->second;
  }
  // Answers the value or the fallback.
  V get(const K& k, V fallback = V{}) const {
    auto it = find(k);
    // Answers a copy, so the result outlives later changes to the map.
    return it == end() ? fallback : it->second;
  }
  // Replaces in place or appends; answers true when newly added.
  bool set(const K& k, V v) {
    auto it = find(k);
    if (it != end()) {
      it->second = std::move(v);
      return false;
    }
    items_.emplace_back(k, std::move(v));
    return true;
  }
  bool erase(const K& k) {
    auto it = find(k);
    if (it == end()) return false;
    // Later pairs move down one place, which keeps their order.
    items_.erase(it);
    return true;
  }
  template <class Less>
  void stable_sort(Less less) {
    // The comparison receives whole pairs, not just keys. Pairs that compare equal keep their
    // order, and keys added afterwards go to the end, unsorted.
    std::stable_sort(items_.begin(), items_.end(), less);
  }

  // Order counts: the same pairs added in a different order compare unequal.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

 private:
  std::vector<value_type> items_;
};

}  // namespace Kivra
