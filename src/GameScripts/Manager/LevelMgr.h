#pragma once
// The level manager: which level the player is on, which file that level
// plays, and the coloured cells the board is built from. After a win it moves
// the player on at once and runs the bookkeeping of the features that count
// wins. It also keeps the failure count of every level.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/OrderedMap.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/LevelInfo.h"
#include "GameScripts/Model/SeedColor.h"
#include "GameScripts/Rules/ColorReduction.h"
#include "GameScripts/Rules/Dealing.h"
#include "GameScripts/Rules/LevelChoice.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// Level number to the times it was lost and restarted.
using FailedRecord = Kivra::OrderedMap<int32_t, int32_t>;

class LevelMgr : public ZorvFramework::TMonoSingleton<LevelMgr> {
  KIVRA_COMPONENT(LevelMgr, ZorvFramework::TMonoSingleton<LevelMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/LevelMgr";
  static constexpr int32_t MaxConfigLevel = Rules::MaxConfigLevel;

  // Made early (the first coin grant asks for the level), so it draws no group.
  void OnSingletonInit() override;

  int32_t Level() const { return _level; }
  // The level being played: the manager's, or the saved one before it is up.
  static int32_t CurrentLevel();
  int32_t RealLevel() const { return _realLevel; }
  int32_t Colors() const { return _colors; }
  // The loaded level of the normal run (the property LevelInfo).
  const LevelInfo& Info() const { return _info; }
  // Icon id to its tiles, from the last colouring.
  const Rules::IconCounts& Groups() const { return _groups; }

  // Reads the stored level numbers again and opens the normal run's record.
  void Init();
  // The same, for a screen that takes the current level. In daily mode the
  // daily record stays open: only the numbers are read.
  int32_t UpdateGameLevel(GameMode mode);

  // Chooses, decrypts and stores the file of the stored level; a level keeps
  // the file chosen for it across restarts. False (logged, nothing changed)
  // when not even the plain file can be read.
  bool LoadLevelData();

  // The cells of the current level, coloured in place for this attempt. With
  // hasCache the board restores a saved board, so no special tiles are placed.
  LevelLayers& GetLevelInfo(bool hasCache);
  // The colouring of the current attempt: its seed, with fewer colours for
  // players who keep failing. Empty for a level without seeds.
  LevelSeed GetLevelSeed(const LevelInfo& info);
  // The attempt's shuffle seed, 0 for a level without seeds.
  int32_t GetSeed();

  // The whole step of a won normal level.
  void UpdateAndLoadNextData();
  // The milestone conversion events of the level just won.
  void LogPassedLevel();
  // Re-evaluates the base colour change from the failures of the segment
  // just finished.
  void HandlerBaseColorCount();
  // Steps 4 to 7 of that evaluation for the segment row in hand; false when
  // a level of the segment has no failure entry.
  bool ApplySeedColor(const SeedColor& row, int32_t lastLevel);

  // A lost normal level restarted; daily losses never count here.
  void RecordLevelFailed(int32_t level, GameMode mode);
  FailedRecord GetFailedRecord();
  // -1 when the level has no entry.
  int32_t GetFailedRecord(int32_t level);
  void InitFailedRecord(int32_t level);

  std::vector<int32_t> GetAllNotPlayedLevels();
  void AddNotPlayedLevel(int32_t level);
  void RemoveNotPlayedLevel(int32_t level);

  // Reads the stored record of the level loaded last into the level in hand;
  // true when it is the record of this level.
  bool LoadLastLevel(int32_t level);
  void UpdateLastLevel();

  // The real level of a level number; beyond 600 it takes the next file.
  int32_t GetRealLevel(int32_t level, bool& beyond);

  // Debug jumps; they never go below level 1, which has the first file.
  Kivra::Task<> DebugUpdateToLevel(int32_t level);
  Kivra::Task<> DebugUpdateToNextLevel();
  Kivra::Task<> DebugUpdateToLastLevel();
  void DebugUpdateToNextSeedIndex(GameMode mode);
  void DebugUpdateToLastSeedIndex(GameMode mode);
  // The won-level step as a sequence; nothing calls it.
  Kivra::Task<> UpdateAndLoadNextLevel();

  // The level record of a level file's bytes, or nothing.
  static std::optional<LevelInfo> DecryptLevelData(const std::string& bytes);

 private:
  Rules::ReductionInputs ReductionInputs() const;
  // The bytes of a level file by resource name; nothing when it is missing
  // or not a text resource.
  std::optional<std::string> LoadFileBytes(const std::string& name);
  using FileTest = std::function<bool(const std::string&)>;
  // What the file choice asks of the groups and the debug settings, drawing
  // the groups it needs in the order the choice asks for them.
  Rules::FileChoice ChoiceOf(int32_t stored, int32_t real, const FileTest& exists);

  Kivra::Own<ZorvFramework::ResLoader> _loader;
  LevelInfo _info;
  // Which level's record this run stored last (0: none yet).
  int32_t _storedLevel = 0;
  int32_t _level = 1;
  int32_t _realLevel = 1;
  int32_t _colors = 0;
  Rules::IconCounts _groups;
};

}  // namespace MainGame
