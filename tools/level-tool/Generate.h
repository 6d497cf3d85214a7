#pragma once

#include <cstdint>
#include <filesystem>

namespace LevelTool {

struct GenerateOptions {
  std::filesystem::path levelsDir;    // content/levels: shapes.txt in, the set files out
  std::filesystem::path docsFile;     // docs/levels.md
  std::filesystem::path dailyHeader;  // the daily hard list, as code
  int32_t jobs = 3;
  int32_t only = 0;  // when set, only levels up to this number (for trials)
};

// Designs the whole set reproducibly: lays out every level, picks colours
// and seeds against the difficulty curve, proves every deal, and writes the
// compact source, the difficulty marks and the measured curve.
int Generate(const GenerateOptions& options);

// Lists every layout the generator can choose from, with its size and how far
// colours move its reference win.
int PrintCatalog(const std::filesystem::path& levelsDir, int32_t jobs);

}  // namespace LevelTool
