/*
 * Reads silhouettes from text and builds layered boards from them by recipe. Positions are in half
 * tiles: neighbouring tiles are 2 apart and an odd offset means half a tile. BuildLayout applies
 * the recipe letters from the bottom layer up, adds side stacks, trims the total to whole triples
 * and passes the result through CheckShape before returning it. Parse and Text convert a plan from
 * and to its written form, and Fingerprint gives boards a comparable key.
 */
#include "Layout.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "GameScripts/Rules/BoardGeometry.h"
#include "GameScripts/Rules/Covering.h"

namespace LevelTool {
namespace {

using Point = std::pair<int32_t, int32_t>;  // row, column
using Points = std::set<Point>;

bool Has(const Points& p, int32_t r, int32_t c) { return p.contains({r, c}); }

// Keeps the cells that have a neighbour one tile away on all four sides; diagonals do not matter.
// A 3 x 3 block shrinks to its centre, and anything two tiles wide vanishes.
Points Erode(const Points& p) {
  Points out;
  for (auto [r, c] : p)
    if (Has(p, r - 2, c) && Has(p, r + 2, c) && Has(p, r, c - 2) && Has(p, r, c + 2)) out.insert({r, c});
  return out;
}

Points Minus(const Points& a, const Points& b) {
  Points out;
  for (const auto& x : a)
    if (!b.contains(x)) out.insert(x);
  return out;
}

// Upper-case letters work from the full silhouette, lower-case ones from the layer just below. The
// result may be empty; BuildLayout rejects that.
Points Layer(char op, const Points& full, const Points& prev) {
  Points out;
  switch (op) {
    case 'F':
      return full;
    case 'I':
      return Erode(full);
    case 'O':
      return Minus(full, Erode(full));
    case 'C': {
      // Two erosions, or one where the shape is too small to survive the second.
      auto core = Erode(Erode(full));
      return core.empty() ? Erode(full) : core;
    }
    case 'm':
      // Four tiles at (0,0), (0,2), (2,0) and (2,2) give one at (1,1), resting on a corner of
      // each.
      for (auto [r, c] : prev)
        if (Has(prev, r, c + 2) && Has(prev, r + 2, c) && Has(prev, r + 2, c + 2)) out.insert({r + 1, c + 1});
      return out;
    case 'h':
      // A row at columns 0, 2 and 4 gives tiles at 1 and 3, one fewer than below.
      for (auto [r, c] : prev)
        if (Has(prev, r, c + 2)) out.insert({r, c + 1});
      return out;
    case 'v':
      for (auto [r, c] : prev)
        if (Has(prev, r + 2, c)) out.insert({r + 1, c});
      return out;
    case 's':
      return prev;
    case 'e':
      return Erode(prev);
    case 'r':
      return Minus(prev, Erode(prev));
    case 'd':
      for (auto [r, c] : prev) out.insert({r + 1, c});
      return out;
    default:
      throw std::runtime_error(std::string("unknown recipe letter '") + op + "'");
  }
}

}  // namespace

std::vector<Shape> LoadShapes(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<Shape> shapes;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(path.string() + ":" + std::to_string(lineNo) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // A row can itself begin with '#', so a comment needs a space after the sign or nothing at
    // all. A lone '#' is therefore never read as a row.
    if (line.empty() || line == "#" || line.rfind("# ", 0) == 0) continue;  // rows hold no spaces
    if (line.rfind("shape ", 0) == 0) {
      std::istringstream words(line.substr(6));
      Shape s;
      // A missing word leaves the family empty, which the next check reports.
      words >> s.name >> s.family;
      if (s.family.empty()) fail("a shape needs a name and a family");
      shapes.push_back(s);
      continue;
    }
    if (shapes.empty()) fail("rows before the first shape");
    auto& rows = shapes.back().rows;
    if (line.find_first_not_of("#.") != std::string::npos) fail("a row holds only '#' and '.'");
    if (!rows.empty() && line.size() != rows[0].size()) fail("rows of one shape have one width");
    if (!std::equal(line.begin(), line.end(), line.rbegin())) fail("row is not mirror-symmetric");
    rows.push_back(line);
  }
  // Height is known only after the last row has been read, so sizes are checked at the end.
  for (const auto& s : shapes)
    if (s.rows.empty() || s.Width() > 8 || s.Height() > 9)
      throw std::runtime_error(path.string() + ": shape " + s.name + " is empty or larger than 8 x 9");
  return shapes;
}

// The pointer leads into the given vector and is valid only while that vector lives and is not
// resized. The first of two equal names wins.
const Shape* FindShape(const std::vector<Shape>& shapes, const std::string& name) {
  for (const auto& s : shapes)
    if (s.name == name) return &s;
  return nullptr;
}

std::string LayoutPlan::Text() const { return shape + "/" + recipe + (piles > 0 ? "+" + std::to_string(piles) : ""); }

// "heart/Fm+3" gives shape heart, recipe Fm and three piles; without a '+' piles keeps its
// default. A '+' without a number after it makes std::stoi throw.
LayoutPlan LayoutPlan::Parse(const std::string& text) {
  LayoutPlan plan;
  const auto slash = text.find('/');
  if (slash == std::string::npos) throw std::runtime_error("layout \"" + text + "\" lacks '/'");
  plan.shape = text.substr(0, slash);
  auto rest = text.substr(slash + 1);
  const auto plus = rest.find('+');
  if (plus != std::string::npos) {
    plan.piles = std::stoi(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
  }
  plan.recipe = rest;
  return plan;
}

LevelLayers BuildLayout(const Shape& shape, const LayoutPlan& plan) {
  // The first layer has nothing below it, so a lower-case letter would have no cells to work from.
  if (plan.recipe.empty() || !std::isupper(static_cast<unsigned char>(plan.recipe[0])))
    throw std::runtime_error(plan.Text() + ": a recipe starts from the silhouette");
  // The stacks add a tile column on either side, so a width of 6 already reaches the limit of 8.
  if (plan.piles > 0 && shape.Width() > 6)
    throw std::runtime_error(plan.Text() + ": side stacks need a shape of 6 or less");
  // Moves the silhouette one tile to the right, leaving column 0 free for the left stack.
  const int32_t colOffset = plan.piles > 0 ? 2 : 0;
  Points full;
  for (int32_t r = 0; r < shape.Height(); ++r)
    for (int32_t c = 0; c < shape.Width(); ++c)
      if (shape.rows[size_t(r)][size_t(c)] == '#') full.insert({2 * r, 2 * c + colOffset});

  std::vector<Points> layers;
  Points prev;
  for (char op : plan.recipe) {
    auto next = Layer(op, full, prev);
    if (next.empty()) throw std::runtime_error(plan.Text() + ": layer " + std::to_string(layers.size()) + " is empty");
    layers.push_back(next);
    prev = std::move(next);
  }
  int32_t maxRow = 0;
  for (const auto& l : layers)
    for (auto [r, c] : l) maxRow = std::max(maxRow, r);
  // Side stacks: one tile per layer, each half a tile lower, so the one on
  // top hides most of those beneath it.
  const int32_t leftCol = 0, rightCol = 2 * shape.Width() + 2;
  Points pileCells;
  for (int32_t k = 0; k < plan.piles; ++k) {
    // Stacks taller than the recipe add layers that hold nothing but their two tiles.
    if (size_t(k) >= layers.size()) layers.emplace_back();
    // The stack ends level with the lowest row: with maxRow 8 and three piles the rows are 6, 7
    // and 8. If the board is too short for that, it starts at row 0 and reaches below.
    const int32_t row = std::max(0, maxRow - (plan.piles - 1)) + k;
    layers[size_t(k)].insert({row, leftCol});
    layers[size_t(k)].insert({row, rightCol});
    pileCells.insert({row, leftCol});
    pileCells.insert({row, rightCol});
  }

  int32_t minCol = INT32_MAX, maxCol = INT32_MIN;
  size_t total = 0;
  for (const auto& l : layers) {
    total += l.size();
    for (auto [r, c] : l) {
      minCol = std::min(minCol, c);
      maxCol = std::max(maxCol, c);
    }
  }
  // With columns 0 to 14 the sum is 14: column 4 pairs with 10, and column 7 is the axis.
  const int32_t mirrorSum = minCol + maxCol;  // c and mirrorSum - c pair up

  // Trim to whole triples from the top down, keeping the mirror: a tile on
  // the axis counts one, a mirrored pair two.
  int32_t excess = static_cast<int32_t>(total % 3);
  // The whole excess comes out of a single layer, the highest that can give it; otherwise the
  // search moves one layer down.
  for (size_t li = layers.size(); excess > 0 && li-- > 0;) {
    auto& l = layers[li];
    std::vector<Point> singles, pairs;
    for (auto [r, c] : l) {
      // Side stacks are never trimmed.
      if (pileCells.contains({r, c}) && li < size_t(plan.piles)) continue;
      if (2 * c == mirrorSum)
        singles.push_back({r, c});
      else if (2 * c < mirrorSum)
        pairs.push_back({r, c});
    }
    // Outermost and lowest first, so the middle of the picture stays.
    auto outer = [&](const Point& a, const Point& b) {
      const int32_t da = std::abs(2 * a.second - mirrorSum), db = std::abs(2 * b.second - mirrorSum);
      return da != db ? da > db : a.first > b.first;
    };
    std::sort(pairs.begin(), pairs.end(), outer);
    std::sort(singles.begin(), singles.end(), [](const Point& a, const Point& b) { return a.first > b.first; });
    const size_t n = l.size();
    std::vector<Point> drop;
    // An excess of 1 takes one axis tile or two pairs, since four tiles also leave 1 over three:
    // 40 tiles become 39 or 36. An excess of 2 takes one pair or two axis tiles. The limits on n
    // keep the layer from becoming empty.
    if (excess == 1 && !singles.empty() && n > 1)
      drop = {singles[0]};
    else if (excess == 1 && pairs.size() >= 2 && n > 4)
      drop = {pairs[0],
              {pairs[0].first, mirrorSum - pairs[0].second},
              pairs[1],
              {pairs[1].first, mirrorSum - pairs[1].second}};
    else if (excess == 2 && !pairs.empty() && n > 2)
      drop = {pairs[0], {pairs[0].first, mirrorSum - pairs[0].second}};
    else if (excess == 2 && singles.size() >= 2 && n > 2)
      drop = {singles[0], singles[1]};
    for (const auto& p : drop) l.erase(p);
    if (!drop.empty()) excess = 0;
  }
  if (excess > 0) throw std::runtime_error(plan.Text() + ": cannot trim to whole triples");

  int32_t minRow = INT32_MAX;
  for (const auto& l : layers)
    for (auto [r, c] : l) minRow = std::min(minRow, r);
  LevelLayers out;
  for (size_t li = 0; li < layers.size(); ++li) {
    auto& cells = out[static_cast<int32_t>(li)];
    // The set yields its points by row, then column, which is the order CheckShape requires.
    for (auto [r, c] : layers[li]) cells.push_back(LevelLayer(r - minRow, c - minCol, 0));
  }
  if (auto why = CheckShape(out); !why.empty()) throw std::runtime_error(plan.Text() + ": " + why);
  return out;
}

// Returns the first broken rule as text, or an empty string when the board passes.
std::string CheckShape(const LevelLayers& layers) {
  if (layers.empty()) return "no layers";
  int32_t expect = 0;
  int32_t minRow = INT32_MAX, maxRow = INT32_MIN, minCol = INT32_MAX, maxCol = INT32_MIN;
  int32_t total = 0;
  for (const auto& [layer, cells] : layers) {
    if (layer != expect++) return "layers are not numbered 0, 1, 2... in order";
    if (cells.empty()) return "layer " + std::to_string(layer) + " is empty";
    for (size_t i = 0; i < cells.size(); ++i) {
      const auto& a = cells[i];
      minRow = std::min(minRow, a.x), maxRow = std::max(maxRow, a.x);
      minCol = std::min(minCol, a.y), maxCol = std::max(maxCol, a.y);
      // The order must be strictly ascending, so a repeated cell is refused here as well.
      if (i > 0 && std::pair(cells[i - 1].x, cells[i - 1].y) >= std::pair(a.x, a.y))
        return "layer " + std::to_string(layer) + " is not listed by row, then column";
      for (size_t j = 0; j < i; ++j)
        if (Rules::Overlaps(a.x, a.y, cells[j].x, cells[j].y))
          return "layer " + std::to_string(layer) + " has overlapping cells";
    }
    total += static_cast<int32_t>(cells.size());
  }
  if (Rules::TilesOfSpan(maxRow - minRow) > 9) return "more than 9 rows of tiles";
  if (Rules::TilesOfSpan(maxCol - minCol) > 8) return "more than 8 columns of tiles";
  if (total % 3 != 0) return "cells are not whole triples";
  return {};
}

int32_t CellCount(const LevelLayers& layers) {
  int32_t n = 0;
  for (const auto& [layer, cells] : layers) n += static_cast<int32_t>(cells.size());
  return n;
}

// Two layers might read "0:0,0;0,2;1:1,1;". Groups are left out, so boards that differ only in
// their icons match. Cell order counts, so compare boards that keep the order CheckShape demands.
std::string Fingerprint(const LevelLayers& layers) {
  std::string out;
  for (const auto& [layer, cells] : layers) {
    out += std::to_string(layer) + ":";
    for (const auto& c : cells) out += std::to_string(c.x) + "," + std::to_string(c.y) + ";";
  }
  return out;
}

// The axis comes from the whole board, so a layer that is symmetric by itself but off centre
// fails. A cell's mirror image must lie in the same layer and row. An empty board passes.
bool IsMirrorSymmetric(const LevelLayers& layers) {
  int32_t minCol = INT32_MAX, maxCol = INT32_MIN;
  for (const auto& [layer, cells] : layers)
    for (const auto& c : cells) minCol = std::min(minCol, c.y), maxCol = std::max(maxCol, c.y);
  for (const auto& [layer, cells] : layers) {
    std::set<Point> set;
    for (const auto& c : cells) set.insert({c.x, c.y});
    for (const auto& [r, c] : set)
      if (!set.contains({r, minCol + maxCol - c})) return false;
  }
  return true;
}

}  // namespace LevelTool
