#pragma once
// The daily-challenge calendar.
#include <cstdint>
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "GameScripts/Model/LevelLayer.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the daily-challenge calendar, not written yet.
class DailyMgr : public ZorvFramework::TSingleton<DailyMgr> {
 public:
  // TODO: the last daily level's date as stored; today until then.
  Kivra::DateTime GetLastDailyTime() { return Kivra::DateTime::Today(); }
  // TODO: the challenge's selected date; the month key of its background.
  Kivra::DateTime _date = Kivra::DateTime::Today();
  // A month's key: "{year}_{month}".
  // TODO: the daily challenge is open to this player.
  bool CheckHasDailyMode() { return false; }
  // TODO: the daily level of that date is passed.
  bool CheckDailyPassed(const Kivra::DateTime& date) {
    (void)date;
    return false;
  }
  static std::string FormatMonthKey(const Kivra::DateTime& date) {
    return Kivra::Format("{0}_{1}", date.Year(), date.Month());
  }

  // Used by the game board and screen base.
  // TODO: the coloured cells of the daily level of _date.
  LevelLayers& GetLevelInfo() {
    static LevelLayers none;
    return none;
  }
  // TODO: the file number of the daily level being played.
  int32_t RealLevel() const { return 0; }
  // TODO: records the daily date being played and today's date.
  void UpdateLastDailyDate() {}
  void CleanLastDailyDate() {}
  void UpdateDailyPassed() {}
  // TODO: whether the date is won for the first time.
  bool CheckFirstPassed(const Kivra::DateTime& date) {
    (void)date;
    return false;
  }
  bool IsTodayChallenge() { return false; }
  // Used by the game screen.
  const Kivra::DateTime& Date() const { return _date; }
  // TODO: moves the challenge to a new day's level after midnight; true when it did.
  bool CheckAndUpdateDaily() { return false; }
  // TODO: the month's short localised name.
  static std::string FormatMonthSortStr(int month) { return std::to_string(month); }
};

}  // namespace MainGame
