#pragma once
// The one enum-name facility. Next to an enum, in its namespace:
//   KIVRA_ENUM_NAMES(GameState, None, Pause, Gaming, Finished, Guide)
// then EnumName(GameState::Gaming) == "Gaming" and
// EnumParse<GameState>("Gaming") == GameState::Gaming.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Engine/Core/Macros.h"

namespace Kivra {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) { KivraEnumNames(e); };

template <NamedEnum E>
constexpr auto EnumEntries() {
  return KivraEnumNames(static_cast<E*>(nullptr));
}

// The member's name, or an empty view for a value with no name.
template <NamedEnum E>
constexpr std::string_view EnumName(E v) {
  for (auto& e : EnumEntries<E>())
    if (e.value == v) return e.name;
  return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
  for (auto& e : EnumEntries<E>())
    if (e.name == name) return e.value;
  return std::nullopt;
}

// As EnumParse, with ASCII letters of either case ("activation" too).
template <NamedEnum E>
constexpr std::optional<E> EnumParseAnyCase(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (auto& e : EnumEntries<E>())
    if (std::equal(e.name.begin(), e.name.end(), name.begin(), name.end(),
                   [&](char a, char b) { return lower(a) == lower(b); }))
      return e.value;
  return std::nullopt;
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E v) {
  for (auto& e : EnumEntries<E>())
    if (e.value == v) return true;
  return false;
}

}  // namespace Kivra

#define KIVRA_ENUM_ENTRY_(E, m) ::Kivra::EnumEntry<E>{E::m, #m},
#define KIVRA_ENUM_NAMES(E, ...) \
  constexpr auto KivraEnumNames(E*) { return std::array{KIVRA_FOR_EACH(KIVRA_ENUM_ENTRY_, E, __VA_ARGS__)}; }
