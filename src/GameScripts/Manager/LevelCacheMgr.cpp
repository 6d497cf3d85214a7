/*
 * Holds a single progress record in memory, _cache, which serves whichever mode was opened last,
 * and writes it under that mode's key. The Init methods choose the mode and open the record, so
 * they have to run before the counter updates, which all pass through Change and save at once.
 * Saved boards are kept apart from the record under their own keys, and the daily one depends on
 * _date as set by InitDailyLevelCache.
 */
#include "GameScripts/Manager/LevelCacheMgr.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"

namespace MainGame {

namespace {
const char* RecordKey(GameMode mode) {
  return mode == GameMode::Daily ? Constants::KEY_USER_DAILY_CACHE : Constants::KEY_USER_LEVEL_CACHE;
}
const char* BoardKey(GameMode mode) {
  return mode == GameMode::Daily ? Constants::KEY_USER_DAILY_PLAYED_CACHE : Constants::KEY_BOARD_PLAYED_CACHE;
}
// The kind is checked as well as the level because both modes share _cache: a daily record of
// level 12 must not pass for normal level 12.
bool IsNormalRecordOf(const std::optional<LevelCache>& c, int level) { return c && !c->isDaily && c->level == level; }
bool IsDailyRecordOf(const std::optional<LevelCache>& c, const std::string& day) {
  return c && c->isDaily && c->today == day;
}
}  // namespace

void LevelCacheMgr::InitLevelCache(int level, int realLevel) {
  _gameMode = GameMode::Normal;
  InitLevelCacheWithLevel(level, realLevel);
}

// Looks in memory, then in the store, and opens a fresh record if neither matches. A record of the
// same level keeps its counters and its old real number, so realLevel matters for a fresh one.
// Going from level 12 to 13 overwrites the stored record of 12.
void LevelCacheMgr::InitLevelCacheWithLevel(int level, int realLevel) {
  if (IsNormalRecordOf(_cache, level)) return;
  auto stored = GetLevelCacheWithCache(GameMode::Normal);
  if (IsNormalRecordOf(stored, level)) {
    _cache = std::move(stored);
    return;
  }
  LevelCache fresh;
  fresh.level = level;
  fresh.real = realLevel;
  _cache = std::move(fresh);
  SaveLevelCache(GameMode::Normal);
}

void LevelCacheMgr::InitDailyLevelCache(const Kivra::DateTime& date, int level) {
  _gameMode = GameMode::Daily;
  _date = date;
  InitLevelCacheWithDate(date, level);
}

void LevelCacheMgr::InitLevelCacheWithDate(const Kivra::DateTime& date, int level) {
  const std::string day = FormatDate(date);
  // The day alone identifies a daily record; a different level number for the same day does not
  // open a new one.
  if (IsDailyRecordOf(_cache, day)) return;
  auto stored = GetLevelCacheWithCache(GameMode::Daily);
  if (IsDailyRecordOf(stored, day)) {
    _cache = std::move(stored);
    return;
  }
  LevelCache fresh;
  fresh.level = level;
  fresh.real = level;
  fresh.isDaily = true;
  fresh.today = day;
  _cache = std::move(fresh);
  SaveLevelCache(GameMode::Daily);
}

void LevelCacheMgr::CreateGame() {
  Change([](LevelCache& c) {
    // The seed index and skipRevive are also left alone, so the new attempt keeps the seed that
    // UpdateRetry moved to.
    c.step = c.revive = c.solve = c.shuffle = c.undo = 0;
    c.time = 0;
    c.empties.clear();
  });
}

void LevelCacheMgr::UpdateRetry() {
  Change([](LevelCache& c) {
    // Moving the seed index makes the next attempt use another seed; the debug steps move it
    // without counting a retry.
    ++c.seed;
    ++c.retry;
  });
}
void LevelCacheMgr::UpdateFailed() {
  Change([](LevelCache& c) { ++c.failed; });
}
void LevelCacheMgr::ReviveGame() {
  Change([](LevelCache& c) { ++c.revive; });
}
void LevelCacheMgr::SkipRevive() {
  Change([](LevelCache& c) { ++c.skipRevive; });
}
void LevelCacheMgr::UpdateBackTime() {
  Change([](LevelCache& c) { ++c.backTime; });
}
void LevelCacheMgr::UseUndo() {
  Change([](LevelCache& c) { ++c.undo; });
}
void LevelCacheMgr::UseShuffle() {
  Change([](LevelCache& c) { ++c.shuffle; });
}
void LevelCacheMgr::UseSolve() {
  Change([](LevelCache& c) { ++c.solve; });
}
void LevelCacheMgr::UpdateStep() {
  Change([](LevelCache& c) { ++c.step; });
}
void LevelCacheMgr::UpdateMerged(int freeSlots) {
  Change([freeSlots](LevelCache& c) { c.empties.push_back(freeSlots); });
}
void LevelCacheMgr::UpdatePlayedTime() {
  const float delta = Kivra::Clock::Current().deltaTime();
  Change([delta](LevelCache& c) { c.time += delta; });
}

void LevelCacheMgr::SaveLevelCache(GameMode mode) {
  // Without a record the stored one is deleted. The mode picks just the key, so it has to match
  // the kind of record held in _cache.
  if (!_cache) {
    CPlayerPrefs::DeleteKey(RecordKey(mode));
    return;
  }
  CPlayerPrefs::SetRecord(RecordKey(mode), *_cache);
}

std::optional<LevelCache> LevelCacheMgr::GetLevelCacheWithCache(GameMode mode) const {
  return CPlayerPrefs::GetRecord<LevelCache>(RecordKey(mode));
}

std::string LevelCacheMgr::FormatDate(const Kivra::DateTime& date) {
  // Month and day are not padded, as in 2024_3_7. Stored records and boards are matched on this
  // exact text, so a changed format would orphan them.
  return Kivra::Format("{0}_{1}_{2}", date.Year(), date.Month(), date.Day());
}

void LevelCacheMgr::DebugUpdateToNextSeedIndex(GameMode mode) {
  if (_cache) ++_cache->seed;
  SaveLevelCache(mode);
}

void LevelCacheMgr::DebugUpdateToLastSeedIndex(GameMode mode) {
  if (_cache && _cache->seed > 0) --_cache->seed;
  SaveLevelCache(mode);
}

std::optional<BoardCache> LevelCacheMgr::GetLeveCache(GameMode mode) {
  auto board = CPlayerPrefs::GetRecord<BoardCache>(BoardKey(mode));
  if (!board) return std::nullopt;
  // Needs _date to be set for the current challenge first; a normal board carries no such check.
  if (mode == GameMode::Daily && board->date != FormatDate(_date)) {
    CleanLevelCache(mode);
    return std::nullopt;
  }
  return board;
}

void LevelCacheMgr::UpdateLevelCache(const std::optional<BoardCache>& board, GameMode mode) {
  if (!board) {
    CleanLevelCache(mode);
    return;
  }
  UpdateLevelCache(*board, mode);
}

void LevelCacheMgr::UpdateLevelCache(const BoardCache& board, GameMode mode) {
  if (mode != GameMode::Daily) {
    CPlayerPrefs::SetString(BoardKey(mode), _boardText[0].Of(board), true);
    return;
  }
  // Copied so that the day can be stamped on it; GetLeveCache compares that stamp when the board
  // is read back.
  BoardCache daily = board;
  daily.date = FormatDate(_date);
  CPlayerPrefs::SetString(BoardKey(mode), _boardText[1].Of(daily), true);
}

void LevelCacheMgr::CleanLevelCache(GameMode mode) { CPlayerPrefs::DeleteKey(BoardKey(mode)); }

}  // namespace MainGame
