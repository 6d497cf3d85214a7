#pragma once
// Recipes: the *.recipe.json files under the art folder. Each lists sprites,
// every one drawn from an SVG template with variables or taken from the emoji
// font, and says which atlas it belongs to, its size, 9-slice border and pivot.
//
//   { "atlas": "ui", "folder": "sprites/ui", "vars": {...}, "defaults": {...},
//     "sprites": [ { "name": "btn_green", "svg": "kit/button.svg", "w": 240, "h": 120,
//                    "border": [60, 40, 60, 40], "vars": { "top": "#8BE04E" } },
//                  { "name": "icon_cake", "emoji": "1F370" },
//                  { "name": "img_avatar${i}", "each": [1, 12], "svg": "...", "vars": { "n": "${i}" } } ],
//     "scenes": { "catalogue": "scenes/catalogue.json", ... } }
//
// An entry with "preview": true is a check picture written under previews/ and
// left out of sprites.json. A picture whose SVG shows other baked pictures with
// baked('name') says "stage": 1, so that it is drawn after them; previews come last.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Expr.h"

namespace artbake {

struct Job {
  std::string name;
  std::string atlas;
  std::string file;  // relative to the output folder
  int w = 0, h = 0;
  std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top
  std::array<double, 2> pivot{0.5, 0.5};
  std::filesystem::path svg;  // empty for an emoji
  std::string emoji;          // code points, hex, space-separated
  double pad = 0;
  bool preview = false;
  int stage = 0;  // 0 first; a picture that shows other pictures with baked() says 1; previews are 2
  Env vars;
  std::string origin;  // recipe file, for messages
};

std::vector<Job> LoadRecipes(const std::filesystem::path& root);

}  // namespace artbake
