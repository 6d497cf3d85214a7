#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which level file a level number plays, over plain data; the level manager
// supplies the stored values and the A/B groups and keeps what changes.
namespace Rules {

inline constexpr int32_t MaxConfigLevel = 600;

// The stored queue of files for levels beyond the last one.
struct ReplayQueue {
  std::vector<int32_t> notPlayed;  // "user_not_played_levels"
  int32_t replayLevel = 1;         // "user_replay_level": the next candidate file
};

// Up to 600 a level is its own file. Beyond, a set-aside file comes first,
// else the files 101 to 600 in turn, then 101 again.
int32_t RealLevel(int32_t level, ReplayQueue& queue);

struct FileChoice {
  int32_t stored = 0;                      // the level number the player is on
  int32_t real = 0;                        // its file number
  bool oldPlayerCheck = false;             // the old-player test holds
  int32_t oldFriendlyGroup = 0;            // group of "TEST_Oldfriendly1"
  bool newLevelTest = false;               // 100..200 and "TEST_New_Level101_200" above 1
  int32_t rangeGroup = 0;                  // group of the range test covering stored, 0 when none
  std::optional<std::string> debugPrefix;  // debug tool on with a level-name override
};

// The range test covering a level: 200-300, 301-400 and 401-500, the first
// match winning; empty outside them.
std::string RangeTestOf(int32_t stored);

// The resource name to load: variants by group with their fallbacks, the
// debug override, the range tests, and "level{real}" when nothing else is
// found. exists tells whether a text resource of that name is there.
std::string ChooseLevelFile(const FileChoice& in, const std::function<bool(const std::string&)>& exists);

}  // namespace Rules
