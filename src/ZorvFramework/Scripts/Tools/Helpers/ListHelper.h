#pragma once
// Random picks, deep copies and typed reads of argument arrays.
#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Fields.h"
#include "ZorvFramework/Scripts/Tools/RandomHelper.h"

namespace ZorvFramework {

class ListHelper {
 public:
  // The type's default for an empty list.
  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[size_t(RandomHelper::Range(0, int32_t(list.size())))];
  }

  // Numbers, texts and records with a field table copy deeply; anything else
  // is refused with std::invalid_argument. Null for a null list.
  template <class T>
  static std::optional<std::vector<T>> DeepClone(const std::vector<T>* list) {
    constexpr bool plain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;
    if constexpr (!plain && !Kivra::Record<T>) {
      throw std::invalid_argument("The type must be serializable. (Parameter 'T')");
    } else {
      if (!list) return std::nullopt;
      if constexpr (plain) {
        return *list;
      } else {
        std::vector<T> out(list->size());
        for (size_t i = 0; i < list->size(); ++i) Kivra::CopyFields(out[i], (*list)[i]);
        return out;
      }
    }
  }

  // The element when it is inside the array and holds a T, else T's default.
  template <class T>
  static T TryGet(const std::vector<std::any>& array, int index) {
    if (index < 0 || size_t(index) >= array.size()) return T{};
    const T* v = std::any_cast<T>(&array[size_t(index)]);
    return v ? *v : T{};
  }
};

class ArrayHelper {
 public:
  static std::vector<Kivra::Vec2> Add(const std::vector<Kivra::Vec2>& array, Kivra::Vec2 element) {
    std::vector<Kivra::Vec2> out(array);
    out.push_back(element);
    return out;
  }
};

}  // namespace ZorvFramework
