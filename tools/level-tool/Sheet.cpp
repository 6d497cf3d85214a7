/*
 * Paints a list of levels into one PNG with cairo, in a grid filled row by row. Each level is
 * dealt with its first seed if it has one, flattened into a cell list, scaled to fit its square
 * and painted tile by tile, then labelled. Cells, covers and icons are separate lists matched by
 * index, so all three must keep the same order.
 */
#include "Sheet.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

#include "Deals.h"
#include "GameScripts/Rules/Covering.h"

namespace LevelTool {
namespace {

constexpr double kLabel = 28;

// Icon 1 takes the first colour, as does 0 or less, and the 17 colours repeat, so icon 18 looks
// like icon 1. A shade below 1 darkens the colour.
void Colour(cairo_t* cr, int icon, double shade) {
  static const double palette[][3] = {{0.90, 0.25, 0.25}, {0.25, 0.70, 0.30}, {0.60, 0.40, 0.20}, {0.25, 0.45, 0.90},
                                      {0.95, 0.80, 0.20}, {0.60, 0.30, 0.80}, {0.95, 0.55, 0.15}, {0.20, 0.75, 0.75},
                                      {0.90, 0.45, 0.70}, {0.50, 0.55, 0.60}, {0.55, 0.80, 0.20}, {0.15, 0.30, 0.55},
                                      {0.75, 0.15, 0.45}, {0.95, 0.90, 0.55}, {0.35, 0.20, 0.15}, {0.55, 0.75, 0.95},
                                      {0.30, 0.50, 0.30}};
  const auto& c = palette[(icon > 0 ? icon - 1 : 0) % 17];
  cairo_set_source_rgb(cr, c[0] * shade, c[1] * shade, c[2] * shade);
}

}  // namespace

void DrawSheet(const std::vector<std::pair<std::string, LevelInfo>>& levels, const std::filesystem::path& png,
               int columns, double kCell) {
  // Rounds up, so 9 levels in 8 columns need two rows, and an empty list still gets one. The
  // column count must be positive because it is a divisor.
  const int rows = std::max<int>(1, int((levels.size() + size_t(columns) - 1) / size_t(columns)));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kCell * columns), int((kCell + kLabel) * rows));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.98, 0.95, 0.88);
  cairo_paint(cr);

  for (size_t n = 0; n < levels.size(); ++n) {
    const auto& [name, info] = levels[n];
    const double ox = kCell * double(n % size_t(columns)),
                 oy = (kCell + kLabel) * double(n / size_t(columns));  // whole rows
    const LevelLayers dealt = info.seeds.empty() ? info.layers : DealLayers(info.layers, info.seeds[0]);
    const auto cells = Rules::Flatten(dealt);
    const auto covers = Rules::CoverLists(cells);
    int32_t minR = INT32_MAX, maxR = INT32_MIN, minC = INT32_MAX, maxC = INT32_MIN, top = 0;
    for (const auto& c : cells)
      minR = std::min(minR, c.row), maxR = std::max(maxR, c.row), minC = std::min(minC, c.col),
      maxC = std::max(maxC, c.col), top = std::max(top, c.layer);
    // Half-tile grid: 16 rows and 14 columns at most, plus room for the stacks' rise.
    const double unit = std::min((kCell - 16) / double(maxC - minC + 2), (kCell - 24) / double(maxR - minR + 2));
    // A tile spans two units, hence the + 2 in the extents. With kCell 200, columns 0 to 12 allow
    // 184 / 14 = 13.1 and rows 0 to 14 allow 176 / 16 = 11, so the unit is 11 and the 154 wide
    // board gets a margin of 23 on each side.
    const double bx = ox + (kCell - unit * double(maxC - minC + 2)) / 2, by = oy + 16;
    // Gathered by walking the layers in order; the icons[i] lookup below relies on Flatten listing
    // the cells the same way.
    std::vector<int32_t> icons;
    for (const auto& [layer, list] : dealt)
      for (const auto& c : list) icons.push_back(c.group);
    for (size_t i = 0; i < cells.size(); ++i) {
      const auto& c = cells[i];
      // Each layer is raised two pixels so stacked tiles stay distinguishable. Later cells paint
      // over earlier ones.
      const double lift = 2.0 * c.layer;
      const double x = bx + unit * double(c.col - minC), y = by + unit * double(c.row - minR) - lift;
      const double size = unit * 2 - 1.5;
      // The shadow goes first, so the tile painted next hides all but its right and lower edges.
      cairo_rectangle(cr, x + 1.5, y + 2.5, size, size);
      cairo_set_source_rgba(cr, 0.2, 0.1, 0.0, 0.35);
      cairo_fill(cr);
      cairo_rectangle(cr, x, y, size, size);
      cairo_set_source_rgb(cr, 0.99, 0.96, 0.86);
      // Preserving the path lets the stroke below outline the same rectangle.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.55, 0.33, 0.12);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      const bool free = covers[i].empty();
      Colour(cr, icons[i], free ? 1.0 : 0.55);
      cairo_rectangle(cr, x + size * 0.22, y + size * 0.22, size * 0.56, size * 0.56);
      cairo_fill(cr);
      if (!free) {
        cairo_rectangle(cr, x, y, size, size);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.25);
        cairo_fill(cr);
      }
    }
    cairo_set_source_rgb(cr, 0.42, 0.25, 0.11);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    const std::string label = name + "  " + std::to_string(cells.size()) + " tiles, " +
                              std::to_string(info.seeds.empty() ? 0 : info.seeds[0].groups.size()) + " col";
    cairo_move_to(cr, ox + 6, oy + kCell + kLabel - 10);
    cairo_show_text(cr, label.c_str());
  }
  cairo_destroy(cr);
  // The status is held until the surface is released, so a failed write frees it before throwing.
  const auto status = cairo_surface_write_to_png(surface, png.string().c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + png.string());
}

}  // namespace LevelTool
