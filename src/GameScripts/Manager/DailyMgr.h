#pragma once
// The daily-challenge calendar: one level per day from 2025-06-01 to
// 2025-09-30, the passes of each date, the month trophies, and the stamps that
// let the calendar continue a daily board started today.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "GameScripts/Model/LevelInfo.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

struct TrophyInfo {
  Kivra::DateTime date;  // the first day of the month
  std::string trophy;
  bool hasTrophy = false;
  std::string Key() const;
};

struct TrophyTableInfo {
  Kivra::DateTime date;
  std::string trophy;
  std::string table;
};

class DailyMgr : public ZorvFramework::TSingleton<DailyMgr> {
 public:
  // Coins for the first win of today's challenge.
  static constexpr int kFirstWinCoins = 50;

  void OnSingletonInit() override;

  static Kivra::DateTime MinDate() { return Kivra::DateTime(2025, 6, 1); }
  static Kivra::DateTime MaxDate() { return Kivra::DateTime(2025, 9, 30); }
  // The device's date clamped into the window: the window's last day stays today after it.
  static Kivra::DateTime Today();

  const Kivra::DateTime& Date() const { return _date; }
  const LevelInfo& Info() const { return _info; }
  // The file number of the daily level being played.
  int32_t RealLevel() const { return _info.real; }
  const std::vector<TrophyInfo>& Trophies() const { return _trophies; }
  std::vector<TrophyInfo>& Trophies() { return _trophies; }
  const std::vector<TrophyTableInfo>& TableInfos() const { return _tableInfos; }
  int32_t Colors() const { return _colors; }

  bool CheckHasDailyMode();
  void UpdateDailyLevel(const Kivra::DateTime& date);
  bool IsTodayChallenge() const;
  // After a daily failure: a new day began while today's challenge was selected, so today moves on.
  bool CheckAndUpdateDaily();

  int32_t GetDailyLevel(const Kivra::DateTime& date);
  void LoadLevelData(const Kivra::DateTime& date);
  // Colours the loaded level for the board (no special tiles) and returns its layers.
  LevelLayers& GetLevelInfo();

  bool CheckDailyPassed(const Kivra::DateTime& date) const;
  bool CheckFirstPassed(const Kivra::DateTime& date) const;
  // Records a pass of the selected date and, in the same write, pays the first win of today's
  // challenge and awards the month's trophy. The success screen only shows the coins.
  void UpdateDailyPassed();
  // Whether the pass just recorded paid the first-win coins.
  bool FirstWinPaid() const { return _firstWinPaid; }

  bool CheckHasTrophy(const Kivra::DateTime& date) const;
  std::vector<std::string> GetAllTrophies() const;
  void CheckAndUpdateTrophy();
  void UpdateTrophy(const Kivra::DateTime& date);
  void AddUnclaimedTrophy(const Kivra::DateTime& date);
  std::vector<std::string> GetUnclaimedTrophies() const;
  void RemoveUnclaimedTrophy(const std::string& key);

  void UpdateLastDailyDate();
  void CleanLastDailyDate();
  bool CheckHasDailyCache(const Kivra::DateTime& date) const;
  Kivra::DateTime GetLastDailyTime();

  static std::string FormatDateKey(const Kivra::DateTime& date);
  static std::string FormatKey(const Kivra::DateTime& date) { return FormatDateKey(date); }
  // A month's key: "{year}_{month}".
  static std::string FormatMonthKey(const Kivra::DateTime& date) {
    return Kivra::Format("{0}_{1}", date.Year(), date.Month());
  }
  static std::string FormatMonthSortStr(int month);
  // A full date in the current language's words and order (DateText).
  static std::string FormatDateStr(const Kivra::DateTime& date);

  // Debug panel: every day of the selected month passed once.
  void PassAllDaily();
  void FixLevels() {}

 private:
  std::vector<int32_t> DailyList();
  void SaveCache();
  int32_t Passes(const Kivra::DateTime& date) const;

  std::map<std::string, int32_t> _cache;
  Kivra::Own<ZorvFramework::ResLoader> _loader;
  LevelInfo _info;
  Kivra::DateTime _date;
  bool _isToday = false;
  bool _firstWinPaid = false;
  int32_t _colors = 0;
  std::vector<TrophyInfo> _trophies;
  std::vector<TrophyTableInfo> _tableInfos;
};

}  // namespace MainGame
