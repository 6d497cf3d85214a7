#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GameScripts/Model/LevelInfo.h"

namespace LevelTool {

// Draws levels as a contact sheet, each board with its tiles coloured by the
// first seed's deal, covered tiles shaded, and its name beneath.
void DrawSheet(const std::vector<std::pair<std::string, LevelInfo>>& levels, const std::filesystem::path& png,
               int columns = 8, double cell = 200);

}  // namespace LevelTool
