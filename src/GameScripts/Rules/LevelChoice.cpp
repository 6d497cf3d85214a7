/*
 * Maps a player's level to a configured one and picks the name of its file. RealLevel changes the
 * queue it is given, so each call past the configured levels uses up a step. ChooseLevelFile lets
 * later rules replace earlier ones: old-player groups, then the debug prefix, then the range test.
 */
#include "GameScripts/Rules/LevelChoice.h"

namespace Rules {

int32_t RealLevel(int32_t level, ReplayQueue& queue) {
  if (level <= MaxConfigLevel) return level;
  if (!queue.notPlayed.empty() && queue.notPlayed.front() <= MaxConfigLevel) {
    const int32_t real = queue.notPlayed.front();
    queue.notPlayed.erase(queue.notPlayed.begin());
    return real;
  }
  int32_t r = queue.replayLevel;
  // A stored 0 returns 101 and saves 102. After MaxConfigLevel the count starts again at 101.
  if (r <= 101 || r >= MaxConfigLevel + 1) r = 101;
  queue.replayLevel = r + 1;
  return r;
}

std::string RangeTestOf(int32_t stored) {
  if (stored >= 200 && stored <= 300) return "TEST_Level201_300";
  if (stored >= 301 && stored <= 400) return "TEST_Level301_400";
  if (stored >= 401 && stored <= 500) return "TEST_Level401_500_KEY";
  return {};
}

std::string ChooseLevelFile(const FileChoice& in, const std::function<bool(const std::string&)>& exists) {
  const std::string n = std::to_string(in.real);
  auto found = [&](const std::string& name) -> std::optional<std::string> {
    if (exists(name)) return name;
    return std::nullopt;
  };
  std::optional<std::string> chosen;
  if (in.oldPlayerCheck) {
    const int32_t g = in.oldFriendlyGroup;
    if (g == 5)
      chosen = found((in.newLevelTest ? "old_level" : "Diff_level") + n);
    else if (g == 6)
      chosen = found("More_level" + n);
    else if (g == 7)
      chosen = found("Easy_level" + n);
    else if (g == 8)
      chosen = found("Hard_level" + n);
    else if (g == 9)
      chosen = found("QuickHard_level" + n);
    // Groups 7 to 9 try More_level before old_level; the others go straight to old_level.
    if (!chosen && g >= 7 && g <= 9) chosen = found("More_level" + n);
    if (!chosen) chosen = found("old_level" + n);
  }
  // Replaces the choice even when its file is missing, which leads to the plain level name.
  if (in.debugPrefix) chosen = found(*in.debugPrefix + "_level" + n);
  if (const auto test = RangeTestOf(in.stored); !test.empty() && in.rangeGroup >= 1 && in.rangeGroup <= 3) {
    static const char* const prefixes[3][3] = {{"level", "TEST_201_300_Diff_level", "old_level"},
                                               {"level", "TEST_301_400_Diff_level", "old_level"},
                                               {"level", "TEST_401_500_Diff_level", "old_level"}};
    const int32_t row = in.stored <= 300 ? 0 : in.stored <= 400 ? 1 : 2;
    // Stored and real level 350 in group 2 give "TEST_301_400_Diff_level350".
    chosen = found(prefixes[row][in.rangeGroup - 1] + n);
  }
  return chosen ? *chosen : "level" + n;
}

}  // namespace Rules
