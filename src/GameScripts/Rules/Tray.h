#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/OrderedMap.h"

// The tray keeps the tiles of one icon together: icons in the order they
// first entered, tiles of an icon in tap order. Both functions take the tray
// in tap order and a projection to the icon id, so the board can pass its
// tiles and the tools plain ids.
namespace Rules {

template <class T, class IdOf>
std::vector<T> GroupedOrder(const std::vector<T>& tray, IdOf idOf) {
  std::vector<T> out;
  out.reserve(tray.size());
  std::vector<bool> placed(tray.size(), false);
  for (size_t i = 0; i < tray.size(); ++i) {
    if (placed[i]) continue;
    const int32_t id = idOf(tray[i]);
    for (size_t j = i; j < tray.size(); ++j) {
      if (!placed[j] && idOf(tray[j]) == id) {
        placed[j] = true;
        out.push_back(tray[j]);
      }
    }
  }
  return out;
}

// Icon to its tray tiles that are not already leaving in a triple, keys in
// the order their icons first occur among those tiles.
template <class T, class IdOf, class Leaving>
Kivra::OrderedMap<int32_t, std::vector<T>> TripleGroups(const std::vector<T>& tray, IdOf idOf, Leaving leaving) {
  Kivra::OrderedMap<int32_t, std::vector<T>> groups;
  for (const T& tile : GroupedOrder(tray, idOf))
    if (!leaving(tile)) groups[idOf(tile)].push_back(tile);
  return groups;
}

// Slot i of the ordinary seven-slot layout, in the tray's local units.
constexpr float SlotX(int32_t i) { return static_cast<float>(i * 136 - 408); }

}  // namespace Rules
