#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameScripts/Model/LevelInfo.h"
#include "Layout.h"

// The committed source of the level set: one text file per file family
// ("level", "Diff_level", ...), one short line per level:
//
//   37 heart/Fmm 4,4,3,3,3,3,3 81923,1022,5531  # win 0.78 hard
//
// number, layout, triples per colour group (groups numbered from 1), seeds.
// A level played as stored gives its icons in board order instead of groups
// ("=111222...") and "-" for seeds. The comment carries the measurements.
namespace LevelTool {

struct SetLine {
  int32_t level = 0;
  LayoutPlan layout;
  std::vector<int32_t> groups;  // triples per group, group k + 1
  std::string icons;            // stored icons, digits, for levels played as stored
  std::vector<int32_t> seeds;
  std::string comment;
};

struct SetFile {
  std::string family;  // "level", "Diff_level", ...
  std::vector<SetLine> lines;
};

// The family's files are named "{family}{n}" with the level number n, as the
// game looks them up ("Diff_level12").
std::string FileName(const std::string& family, int32_t level);

SetFile ReadSetFile(const std::filesystem::path& path);
void WriteSetFile(const SetFile& set, const std::filesystem::path& path, const std::string& header);
// Every family file under dir ("level.txt", "Diff_level.txt", ...), sorted by family.
std::vector<SetFile> ReadSet(const std::filesystem::path& dir);

// The level record of one line, as packed: level and real set to the number.
LevelInfo BuildLevel(const SetLine& line, const std::vector<Shape>& shapes);

}  // namespace LevelTool
