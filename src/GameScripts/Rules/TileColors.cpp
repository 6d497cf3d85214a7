/*
 * Holds the fixed icon families of each skin and flattens them into one order that takes a member
 * of each family per round.
 */
#include "GameScripts/Rules/TileColors.h"

#include <algorithm>

#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"

namespace Rules {

std::vector<std::vector<int32_t>> ColorFamilies(int32_t skin, bool newFlowers) {
  switch (skin) {
    case 1:
      return {{1, 7, 12}, {2, 8, 13}, {3, 9, 14, 17, 20}, {4, 10, 15, 18}, {5, 11, 16, 19, 21}, {6}};
    case 2:
      if (newFlowers)
        return {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16, 17, 18, 19}, {20, 21, 22, 23}};
      return {{1, 6, 11, 16}, {2, 7, 12, 17, 21}, {3, 8, 13, 18}, {4, 9, 14, 19}, {5, 10, 15, 20}};
    // The ids have gaps here: 7, 15 and 19 belong to no family, so a full range must not be
    // assumed.
    case 3:
      return {{1, 9, 16}, {2, 10, 17, 20}, {3, 11}, {4, 12, 18}, {5, 13}, {6, 14}, {8}};
    default:
      return {{1, 7, 13, 17, 21}, {2, 8, 14, 18}, {3, 9}, {4, 10, 15, 19}, {5, 11, 16, 20}, {6, 12}};
  }
}

std::vector<int32_t> DealingOrder(std::vector<std::vector<int32_t>> families, bool shuffle) {
  if (shuffle)
    for (auto& family : families) CustomExtensions::Shuffle(family);
  size_t longest = 0;
  for (const auto& family : families) longest = std::max(longest, family.size());
  std::vector<int32_t> order;
  // Skin 1 unshuffled gives 1 to 6, then 7 to 11 because {6} has run out, then 12 to 16, 17 to 19,
  // and last 20 and 21.
  for (size_t i = 0; i < longest; ++i)
    for (const auto& family : families)
      if (i < family.size()) order.push_back(family[i]);
  return order;
}

}  // namespace Rules
