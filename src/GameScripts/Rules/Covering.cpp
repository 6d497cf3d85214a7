/*
 * Flattens the layers into one indexed list and finds which cells lie over which. CoverLists and
 * IsFree share those indices, so offBoard must follow the order of the same Flatten result.
 */
#include "GameScripts/Rules/Covering.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace Rules {

bool Overlaps(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
  // Cells (4, 4) and (5, 3) overlap; (4, 4) and (6, 4) do not.
  return std::abs(row1 - row2) <= 1 && std::abs(col1 - col2) <= 1;
}

std::vector<PlacedCell> Flatten(const LevelLayers& layers) {
  std::vector<PlacedCell> cells;
  for (const auto& [layer, list] : layers)
    for (const auto& cell : list) cells.push_back({layer, cell.x, cell.y});
  return cells;
}

std::vector<std::vector<int32_t>> CoverLists(const std::vector<PlacedCell>& cells) {
  // Upper layers are walked in ascending number, whatever the map's order.
  std::vector<int32_t> byLayer(cells.size());
  std::iota(byLayer.begin(), byLayer.end(), 0);
  // The stable sort keeps cells of one layer in list order.
  std::stable_sort(byLayer.begin(), byLayer.end(),
                   [&](int32_t a, int32_t b) { return cells[size_t(a)].layer < cells[size_t(b)].layer; });
  int32_t top = 0;
  for (const auto& c : cells) top = std::max(top, c.layer);

  std::vector<std::vector<int32_t>> covers(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& c = cells[i];
    // Skips a search that could find nothing, since no cell lies above the top layer.
    if (c.layer == top) continue;
    for (int32_t j : byLayer) {
      const auto& o = cells[size_t(j)];
      if (o.layer > c.layer && Overlaps(c.row, c.col, o.row, o.col)) covers[i].push_back(j);
    }
  }
  return covers;
}

bool IsFree(const std::vector<int32_t>& covers, const std::vector<bool>& offBoard) {
  // An empty cover list counts as free.
  return std::all_of(covers.begin(), covers.end(), [&](int32_t j) { return offBoard[size_t(j)]; });
}

}  // namespace Rules
