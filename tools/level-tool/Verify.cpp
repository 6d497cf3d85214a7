/*
 * Judges level records by collecting readable errors instead of stopping at the first one, and
 * counts a deal as proven only when the solver's order also wins a separate replay. CheckLevel
 * returns early where later steps rely on what came before, and sends levels numbered below 3 down
 * a path that plays their stored icons, while the rest are judged by their seeds.
 * MarkSharedLayouts compares whole lists, so it has to run after the single checks.
 */
#include "Verify.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "Deals.h"
#include "FastBoard.h"
#include "GameScripts/Rules/BoardGeometry.h"
#include "Layout.h"
#include "Solver.h"

namespace LevelTool {

int32_t LevelNumberOf(const std::string& name) {
  // Only digits at the very end count: for "Diff_level12" the walk stops at index 10 and "12" is
  // parsed. A name without them gives 0, which CheckLevel then handles as a stored level.
  size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  return i == name.size() ? 0 : std::stoi(name.substr(i));
}

// The layers must not be empty, because the top one is reached through std::prev(end()).
bool ClearOfCallout(const LevelInfo& info) {
  // The board's tile scale by extent, its area centred 15 units above the
  // screen's middle, and the callout's top edge at -272.
  int32_t minRow = INT32_MAX, maxRow = INT32_MIN, minCol = INT32_MAX, maxCol = INT32_MIN;
  // The extent covers all layers, not just the top one, since scale and centring depend on the
  // whole board; x is the row and y the column.
  for (const auto& [layer, cells] : info.layers)
    for (const auto& c : cells)
      minRow = std::min(minRow, c.x), maxRow = std::max(maxRow, c.x), minCol = std::min(minCol, c.y),
      maxCol = std::max(maxCol, c.y);
  const float scale = Rules::DefaultTileScale(Rules::TilesOfSpan(maxRow - minRow), Rules::TilesOfSpan(maxCol - minCol));
  const float size = 132.0f * scale;
  const auto offsets = Rules::StackOffsets(info.layers);
  const int32_t top = std::prev(info.layers.end())->first;
  size_t i = 0;
  for (const auto& [layer, cells] : info.layers)
    for (const auto& c : cells) {
      // Positions step by half a tile per row and fall as the row grows. At scale 1 with rows 0 to
      // 8 and no offset, row 8 is centred at 15 + 66 * (4 - 8) = -249, so its lower edge is -315
      // and fails. The offset index advances for tiles of lower layers too, which keeps it in step
      // with the cells.
      const float centre = 15.0f + size / 2 * (float(minRow + maxRow) / 2 - float(c.x)) + scale * offsets[i++];
      if (layer == top && centre - size / 2 < -272.0f) return false;
    }
  return true;
}

LevelCheck CheckLevel(const std::string& name, const LevelInfo& info, int64_t nodeLimit) {
  LevelCheck out;
  out.name = name;
  auto error = [&](const std::string& why) { out.errors.push_back(why); };
  const int32_t number = LevelNumberOf(name);
  const bool stored = number < 3;

  if (info.level != number || info.real != number) error("level and real are not the file's number");
  if (auto why = CheckShape(info.layers); !why.empty()) {
    error(why);
    return out;
  }
  if (!IsMirrorSymmetric(info.layers)) error("the layout is not mirror-symmetric");
  const int32_t cells = CellCount(info.layers);

  if (stored) {
    // Played as stored, the tutorial hand following the top layer's list.
    std::set<int32_t> icons;
    for (const auto& [layer, list] : info.layers)
      for (const auto& c : list) icons.insert(c.group);
    if (icons.empty() || *icons.begin() < 1 || *icons.rbegin() > 6) error("icons outside 1 to 6");
    const auto& top = std::prev(info.layers.end())->second;
    // i - i % 3 is the first tile of the triple, so tiles 4 and 5 are compared with tile 3. One
    // error is enough, hence the break.
    for (size_t i = 0; i < top.size(); ++i)
      if (top.size() % 3 != 0 || top[i].group != top[i - i % 3].group) {
        error("the top layer is not listed in whole triples");
        break;
      }
    if (number == 2 && (info.layers.size() != 2 || !info.layers.contains(0) || !info.layers.contains(1)))
      error("level 2 must have exactly layers 0 and 1");
    if (!ClearOfCallout(info)) error("the top layer reaches into the tutorial callout");
    out.deals = 1;
    const auto board = FastBoard::From(info.layers);
    const auto result = Solve(board, 6, nodeLimit);
    if (result.order && Replay(info.layers, *result.order, 6))
      out.proven = 1;
    else
      error(std::string("the stored deal is ") + (result.exhausted ? "unwinnable" : "unproven") + " with six slots");
    return out;
  }

  if (info.seeds.size() < 3) error("fewer than three seeds");
  for (size_t s = 0; s < info.seeds.size(); ++s) {
    const auto& g = info.seeds[s].groups;
    int32_t triples = 0, prev = INT32_MIN, smallest = INT32_MAX;
    for (const auto& [group, count] : g) {
      // Since prev keeps the last group, <= rejects repeated groups as well as descending ones.
      if (group <= prev) error("seed " + std::to_string(s) + ": groups not in ascending number");
      if (count < 1) error("seed " + std::to_string(s) + ": an empty group");
      prev = group;
      triples += count;
      smallest = std::min(smallest, count);
    }
    if (g.size() > 17) error("seed " + std::to_string(s) + ": more than 17 groups");
    // Counts are in triples: groups of 4, 5 and 3 need exactly 36 cells.
    if (3 * triples != cells) error("seed " + std::to_string(s) + ": triples do not match the cells");
    if (number >= 30 && smallest > 10) error("seed " + std::to_string(s) + ": no group of 10 triples or fewer");
  }
  // Solving is the costly part, so a record with any error so far, even a wrong number or lost
  // symmetry, skips it and reports zero deals.
  if (!out.errors.empty()) return out;

  for (const auto& deal : ReachableDeals(info)) {
    ++out.deals;
    const auto dealt = DealLayers(info.layers, deal.seed);
    const auto board = FastBoard::From(dealt);
    const auto result = Solve(board, 6, nodeLimit);
    // The replay runs on the dealt layers, not the stored ones, because the order belongs to this
    // colouring.
    if (result.order && Replay(dealt, *result.order, 6))
      ++out.proven;
    else
      error(deal.Name() + ": " + (result.exhausted ? "unwinnable" : "unproven") + " with six slots");
  }
  return out;
}

void MarkSharedLayouts(std::vector<LevelCheck>& checks, const std::vector<std::string>& layouts) {
  std::map<std::string, std::string> firstWith;
  for (size_t i = 0; i < checks.size() && i < layouts.size(); ++i) {
    const std::string& name = checks[i].name;
    if (layouts[i].empty() || name.rfind("level", 0) != 0) continue;
    // emplace leaves an existing entry alone, so a third copy also names the first holder, not the
    // second.
    const auto [it, fresh] = firstWith.emplace(layouts[i], name);
    if (!fresh) checks[i].errors.push_back("same layout as " + it->second);
  }
}

}  // namespace LevelTool
