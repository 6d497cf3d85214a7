#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Model/LevelSeed.h"

// Dealing a seed's colours onto a level's cells.
namespace Rules {

// Icon id to its number of tiles, in the order the icons were first dealt.
using IconCounts = Kivra::OrderedMap<int32_t, int32_t>;

// The k-th group (in the map's order) adds icons[k], 3 x its triple count
// times. Throws std::out_of_range when there are more groups than icons.
std::vector<int32_t> BuildDeck(const LevelGroups& groups, const std::vector<int32_t>& icons);

// The deck after the seeded shuffle: entry j is the icon of the j-th cell.
std::vector<int32_t> DealtIcons(const LevelSeed& seed, const std::vector<int32_t>& icons);

// Walks the layers and their cells in order, giving the j-th cell the j-th
// icon and a fresh normal kind. A deck shorter than the cells cannot colour
// them: std::out_of_range. A longer one leaves its surplus undealt.
IconCounts Deal(LevelLayers& layers, const LevelSeed& seed, const std::vector<int32_t>& icons);

}  // namespace Rules
