#pragma once
// Random members of a named enum, drawn uniformly over its members in value
// order. A draw that could never finish (every member excluded, or more
// members asked for than are left) is std::invalid_argument.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

namespace ZorvFramework {

class EnumHelper {
 public:
  template <Kivra::NamedEnum T>
  static T GetRandomEnum() {
    auto members = Members<T>();
    SubtractiveRandom random;
    return members[size_t(random.Next(int32_t(members.size())))];
  }

  template <Kivra::NamedEnum T>
  static T GetRandomEnum(T except) {
    return GetRandomEnum<T>(std::vector<T>{except});
  }

  // Members are told apart by name, as the except list names them.
  template <Kivra::NamedEnum T>
  static T GetRandomEnum(const std::vector<T>& except) {
    if (Allowed<T>(except) == 0) throw std::invalid_argument("GetRandomEnum: every member is excluded");
    for (;;) {
      T drawn = GetRandomEnum<T>();
      if (!Excluded(drawn, except)) return drawn;
    }
  }

  // `count` different members; none when T has fewer than `count`.
  template <Kivra::NamedEnum T>
  static std::optional<std::vector<T>> GetRandomEnumByCount(int count, const std::vector<T>& except) {
    if (count > int(Members<T>().size())) return std::nullopt;
    if (count > int(Allowed<T>(except)))
      throw std::invalid_argument("GetRandomEnumByCount: fewer members are left than asked for");
    std::vector<T> out;
    while (int(out.size()) < count) {
      T drawn = GetRandomEnum<T>(except);
      if (!Excluded(drawn, out)) out.push_back(drawn);
    }
    return out;
  }

 private:
  template <class T>
  static std::vector<T> Members() {
    std::vector<T> out;
    for (auto& e : Kivra::EnumEntries<T>()) out.push_back(e.value);
    std::stable_sort(out.begin(), out.end());
    return out;
  }
  template <class T>
  static bool Excluded(T v, const std::vector<T>& list) {
    const std::string_view name = Kivra::EnumName(v);
    return std::any_of(list.begin(), list.end(), [&](T e) { return Kivra::EnumName(e) == name; });
  }
  template <class T>
  static size_t Allowed(const std::vector<T>& except) {
    auto members = Members<T>();
    return size_t(std::count_if(members.begin(), members.end(), [&](T m) { return !Excluded(m, except); }));
  }
};

}  // namespace ZorvFramework
