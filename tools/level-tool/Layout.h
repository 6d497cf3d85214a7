#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"

// Layouts are built from a silhouette and a recipe of layers, so the set's
// source stays a short readable line per level.
namespace LevelTool {

struct Shape {
  std::string name;
  std::string family;
  std::vector<std::string> rows;  // '#' a tile
  int32_t Width() const { return rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()); }
  int32_t Height() const { return static_cast<int32_t>(rows.size()); }
};

// Reads the silhouette file; throws std::runtime_error naming the line on a
// malformed or asymmetric shape.
std::vector<Shape> LoadShapes(const std::filesystem::path& path);
const Shape* FindShape(const std::vector<Shape>& shapes, const std::string& name);

// Recipe letters, one layer each, bottom up. Capitals start from the
// silhouette: F full, C its core (eroded twice), I its inside (eroded once),
// O its outline. Small letters work on the layer below: m the centres of its
// 2x2 blocks (a half-tile offset both ways), h the midpoints of horizontal
// pairs, v of vertical pairs, s the same cells again, e eroded, r its rim,
// d shifted down half a tile.
struct LayoutPlan {
  std::string shape;
  std::string recipe;
  int32_t piles = 0;         // tiles in each of the two side stacks
  std::string Text() const;  // "heart/Fmm+3"
  static LayoutPlan Parse(const std::string& text);
};

// The cells (icon 0, normal kind), layers from 0, each sorted by row then
// column, the total trimmed to a multiple of three keeping the mirror.
// Throws std::runtime_error when the recipe gives nothing or breaks a limit.
LevelLayers BuildLayout(const Shape& shape, const LayoutPlan& plan);

// The limits every level file keeps, checked on any layer map: answers the
// first broken rule, or empty.
std::string CheckShape(const LevelLayers& layers);

int32_t CellCount(const LevelLayers& layers);
// A text that equals another layout's only when the cells are the same.
std::string Fingerprint(const LevelLayers& layers);
// Mirror symmetry of the cells of every layer about the board's middle.
bool IsMirrorSymmetric(const LevelLayers& layers);

}  // namespace LevelTool
