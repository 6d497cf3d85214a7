#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "GameScripts/Model/CardType.h"
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"

// The walks the special-tile rules share once a level is dealt: which icon
// they pick and which cells they mark. Layers in map order, cells in list
// order, as everywhere.
namespace Rules {

// Gives up to limit cells of the icon a fresh kind of their own; answers how
// many were marked.
int32_t MarkIconTiles(LevelLayers& layers, int32_t icon, const CardType& kind, int32_t limit);

// The icon with the fewest tiles outside used; the first of equal counts.
std::optional<int32_t> FewestTilesIcon(const IconCounts& counts, const std::vector<int32_t>& used);

// The icon with the most tiles; the first of equal counts.
std::optional<int32_t> MostTilesIcon(const IconCounts& counts);

// Pointers to the cells still of the normal kind, optionally of one icon only.
std::vector<LevelLayer*> NormalCells(LevelLayers& layers, std::optional<int32_t> icon = std::nullopt);

}  // namespace Rules
