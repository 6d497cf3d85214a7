/*
 * Walks a dealt level to pick an icon by its tile count and to mark or collect cells, with ties
 * and limits settled by walking order.
 */
#include "GameScripts/Rules/SpecialTiles.h"

#include <algorithm>

namespace Rules {

int32_t MarkIconTiles(LevelLayers& layers, int32_t icon, const CardType& kind, int32_t limit) {
  int32_t marked = 0;
  for (auto& [layer, cells] : layers)
    for (auto& cell : cells)
      if (marked < limit && cell.group == icon) {
        // Each marked cell gets its own copy, so a later change to one tile's kind does not reach
        // the others.
        cell.cardtype = std::make_shared<CardType>(kind);
        ++marked;
      }
  return marked;
}

// Empty when used covers all icons. With icon 5 at 6 tiles, 8 at 3 and 9 at 3, and 8 already used,
// the answer is 9.
std::optional<int32_t> FewestTilesIcon(const IconCounts& counts, const std::vector<int32_t>& used) {
  std::optional<int32_t> best;
  int32_t fewest = INT32_MAX;
  for (const auto& [icon, count] : counts)
    if (std::find(used.begin(), used.end(), icon) == used.end() && count < fewest) {
      fewest = count;
      best = icon;
    }
  return best;
}

std::optional<int32_t> MostTilesIcon(const IconCounts& counts) {
  std::optional<int32_t> best;
  int32_t most = INT32_MIN;
  for (const auto& [icon, count] : counts)
    if (count > most) {
      most = count;
      best = icon;
    }
  return best;
}

// The pointers lead into the lists inside layers, so they must be dropped once a list grows,
// shrinks or is replaced.
std::vector<LevelLayer*> NormalCells(LevelLayers& layers, std::optional<int32_t> icon) {
  std::vector<LevelLayer*> out;
  for (auto& [layer, cells] : layers)
    for (auto& cell : cells)
      if (KindOf(cell.cardtype) == CardType::Normal && (!icon || cell.group == *icon)) out.push_back(&cell);
  return out;
}

}  // namespace Rules
