#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Random.h"
#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

// Collection helpers of the framework. The seeded shuffle lays out a level's
// colours and the board's reshuffles, so its loop must stay exactly as it is.
namespace CustomExtensions {

namespace detail {
template <class List>
List& ShuffleWith(List& list, SubtractiveRandom& random) {
  auto n = static_cast<int32_t>(list.size());
  while (n > 1) {
    const int32_t k = random.Next(n);
    --n;
    using std::swap;
    swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
  }
  return list;
}
}  // namespace detail

// In place, from an unpredictable seed.
template <class List>
List& Shuffle(List& list) {
  SubtractiveRandom random;
  return detail::ShuffleWith(list, random);
}

// In place; a fresh generator each call, so one seed and one length always
// give one permutation.
template <class List>
List& Shuffle(List& list, int32_t seed) {
  SubtractiveRandom random(seed);
  return detail::ShuffleWith(list, random);
}

// ---- random order from the engine's source --------------------------------

// The list form: the shuffle's loop over the engine's integers in [0, n); an
// element may keep its place.
template <class T>
std::vector<T>& SortRandom(std::vector<T>& list) {
  auto n = static_cast<int32_t>(list.size());
  while (n > 1) {
    const int32_t k = Kivra::Random::Current().Range(0, n);
    --n;
    using std::swap;
    swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
  }
  return list;
}

// The array form: j is drawn from [0, i), never i, so the result is one cycle
// through all positions and no element keeps its place.
template <class T>
std::span<T> SortRandom(std::span<T> array) {
  for (auto i = static_cast<int32_t>(array.size()) - 1; i >= 1; --i) {
    const int32_t j = Kivra::Random::Current().Range(0, i);
    using std::swap;
    swap(array[static_cast<size_t>(j)], array[static_cast<size_t>(i)]);
  }
  return array;
}

// The first `count` items of a SortRandom-permuted copy; std::out_of_range
// when count is larger than the collection.
template <class T>
std::vector<T> GetRandomChilds(const std::vector<T>& list, int32_t count) {
  if (count < 0 || size_t(count) > list.size()) throw std::out_of_range("GetRandomChilds: count out of range");
  std::vector<T> copy = list;
  SortRandom(copy);
  copy.resize(size_t(count));
  return copy;
}
template <class T>
std::vector<T> GetRandomChilds(std::span<const T> array, int32_t count) {
  if (count < 0 || size_t(count) > array.size()) throw std::out_of_range("GetRandomChilds: count out of range");
  std::vector<T> copy(array.begin(), array.end());
  SortRandom(std::span<T>(copy));
  copy.resize(size_t(count));
  return copy;
}

template <class List>
void Swap(List& list, int32_t index1, int32_t index2) {
  if (index1 < 0 || index2 < 0 || size_t(index1) >= list.size() || size_t(index2) >= list.size())
    throw std::out_of_range("Swap: index out of range");
  using std::swap;
  swap(list[size_t(index1)], list[size_t(index2)]);
}

// ---- slices ------------------------------------------------------------------

template <class T>
std::vector<T> SubArray(std::span<const T> array, int32_t index, int32_t length) {
  if (index < 0 || length < 0 || size_t(index) + size_t(length) > array.size())
    throw std::out_of_range("SubArray: outside the array");
  return std::vector<T>(array.begin() + index, array.begin() + index + length);
}
template <class T>
std::vector<T> SubArray(const std::vector<T>& array, int32_t index, int32_t length) {
  return SubArray(std::span<const T>(array), index, length);
}

// Runs of sliceSize items in order, the last holding the remainder; a size
// below 1 is an argument error.
template <class T>
std::vector<std::vector<T>> SliceList(const std::vector<T>& list, int32_t sliceSize) {
  if (sliceSize < 1) throw std::invalid_argument("SliceList: sliceSize must be at least 1");
  std::vector<std::vector<T>> runs;
  for (size_t i = 0; i < list.size(); i += size_t(sliceSize))
    runs.emplace_back(list.begin() + i, list.begin() + std::min(list.size(), i + size_t(sliceSize)));
  return runs;
}

// ---- maps (any map with find and insertion-ordered iteration) ----------------

namespace detail {
template <class M>
using MapKey = std::remove_const_t<typename M::value_type::first_type>;
template <class M>
using MapValue = typename M::value_type::second_type;
}  // namespace detail

// The value under key, or the value type's default.
template <class M>
detail::MapValue<M> TryGetValue(const M& map, const detail::MapKey<M>& key) {
  auto it = map.find(key);
  return it == map.end() ? detail::MapValue<M>{} : it->second;
}
template <class M>
detail::MapValue<M> GetValue(const M& map, const detail::MapKey<M>& key) {
  return TryGetValue(map, key);
}

// The key of the last entry, in iteration order, holding an equal value; the
// key type's default when none does.
template <class M>
detail::MapKey<M> GetKey(const M& map, const detail::MapValue<M>& value) {
  detail::MapKey<M> found{};
  for (auto& [k, v] : map)
    if (v == value) found = k;
  return found;
}

// Stores value under key; true when the key was already there.
template <class M>
bool AddAndCover(M& map, const detail::MapKey<M>& key, detail::MapValue<M> value) {
  auto it = map.find(key);
  if (it != map.end()) {
    it->second = std::move(value);
    return true;
  }
  map[key] = std::move(value);
  return false;
}

// A new map with the same entries in ascending (or, when down, descending)
// key order; a stable sort.
template <class K, class V>
Kivra::OrderedMap<K, V> SortDictionary(const Kivra::OrderedMap<K, V>& map, bool down) {
  std::vector<std::pair<K, V>> items(map.begin(), map.end());
  std::stable_sort(items.begin(), items.end(),
                   [down](const auto& a, const auto& b) { return down ? b.first < a.first : a.first < b.first; });
  Kivra::OrderedMap<K, V> out;
  for (auto& [k, v] : items) out.set(k, v);
  return out;
}

// ---- debug text ----------------------------------------------------------------

namespace detail {
template <class T>
std::string TextOf(const T& v) {
  if constexpr (std::is_pointer_v<T>) {
    if (!v) return {};  // null gives empty text
    if constexpr (std::is_convertible_v<T, std::string_view>)
      return std::string(v);
    else
      return TextOf(*v);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (Kivra::NamedEnum<T>) {
    auto n = Kivra::EnumName(v);
    return n.empty() ? std::to_string(int64_t(v)) : std::string(n);
  } else if constexpr (requires { v.ToString(); }) {
    return v.ToString();
  } else {
    return Kivra::Format("{0}", v);
  }
}
}  // namespace detail

template <class T>
std::string ToStr(const std::vector<T>& list, std::string_view end) {
  std::string out = "List ToString:";
  for (auto& item : list) out += detail::TextOf(item) + std::string(end);
  return out;
}
template <class T>
std::string ToStr(const std::vector<T>& list) {
  return ToStr(list, ",");
}
template <class T>
std::string ToStr(std::span<const T> array) {
  std::string out = "List ToString:";
  for (auto& item : array) out += detail::TextOf(item) + ",";
  return out;
}
template <class K, class V>
std::string ToStr(const Kivra::OrderedMap<K, V>& map) {
  std::string out;
  for (auto& [k, v] : map) out += detail::TextOf(k) + ":" + detail::TextOf(v) + ",";
  return out;
}

// ---- enums ---------------------------------------------------------------------

// The member named exactly val; std::invalid_argument for any other text.
template <Kivra::NamedEnum T>
T GetStringEnum(std::string_view val) {
  if (auto e = Kivra::EnumParse<T>(val)) return *e;
  throw std::invalid_argument("no member named \"" + std::string(val) + "\"");
}

}  // namespace CustomExtensions
