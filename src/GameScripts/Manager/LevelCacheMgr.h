#pragma once
// Keeps the progress record of the running level, one for the normal run and
// one for the daily challenge, and stores it after every change (also once a
// frame while a level is on screen). Also stores and reads each mode's saved
// board.
#include <optional>
#include <string>

#include "Engine/Core/DateTime.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/Model/BoardText.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/LevelCache.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class LevelCacheMgr : public ZorvFramework::TSingleton<LevelCacheMgr> {
 public:
  const std::optional<LevelCache>& GetLevelCache() const { return _cache; }
  GameMode GetGameMode() const { return _gameMode; }

  void InitLevelCache(int level, int realLevel);
  void InitLevelCacheWithLevel(int level, int realLevel);
  void InitDailyLevelCache(const Kivra::DateTime& date, int level);
  void InitLevelCacheWithDate(const Kivra::DateTime& date, int level);

  int GetSeedIndex() const { return _cache ? _cache->seed : 0; }
  // A new attempt: its counters go back to 0; retries, failures and returns stay.
  void CreateGame();
  void UpdateRetry();
  void UpdateFailed();
  void ReviveGame();
  void SkipRevive();
  void UpdateBackTime();
  void UseUndo();
  void UseShuffle();
  void UseSolve();
  void UpdateStep();
  void UpdateMerged(int freeSlots);
  // Adds the frame's scaled time.
  void UpdatePlayedTime();

  void SaveLevelCache(GameMode mode);
  std::optional<LevelCache> GetLevelCacheWithCache(GameMode mode) const;
  static std::string FormatDate(const Kivra::DateTime& date);

  void DebugUpdateToNextSeedIndex(GameMode mode);
  void DebugUpdateToLastSeedIndex(GameMode mode);

  // The saved board of a mode; a daily board of another day is deleted.
  std::optional<BoardCache> GetLeveCache(GameMode mode);
  void UpdateLevelCache(const std::optional<BoardCache>& board, GameMode mode);
  // The same for a board that is there, without copying it into an optional.
  void UpdateLevelCache(const BoardCache& board, GameMode mode);
  void CleanLevelCache(GameMode mode);

 private:
  template <class F>
  void Change(F&& f) {
    if (_cache) f(*_cache);
    SaveLevelCache(_gameMode);
  }

  std::optional<LevelCache> _cache;
  // Each mode's saved board as last written.
  BoardText _boardText[2];
  Kivra::DateTime _date;
  GameMode _gameMode = GameMode::Normal;
};

}  // namespace MainGame
