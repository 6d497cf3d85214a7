#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameScripts/Model/LevelInfo.h"

namespace LevelTool {

struct LevelCheck {
  std::string name;
  int32_t deals = 0;   // colourings a player can meet
  int32_t proven = 0;  // of them, won by a replayed order with six slots
  std::vector<std::string> errors;
};

// The file's level number, from its name ("Diff_level12" -> 12).
int32_t LevelNumberOf(const std::string& name);

// Checks the limits of a level file and proves every reachable deal
// winnable with six slots and no props.
LevelCheck CheckLevel(const std::string& name, const LevelInfo& info, int64_t nodeLimit = 3000000);

// Plain levels ("level12") must not share a layout; variants may. Adds an
// error to each later level whose layout (fingerprint) an earlier one has.
void MarkSharedLayouts(std::vector<LevelCheck>& checks, const std::vector<std::string>& layouts);

// Where the top layer's tiles of a tutorial level sit: true when none of
// them reaches down into the tutorial's callout.
bool ClearOfCallout(const LevelInfo& info);

}  // namespace LevelTool
