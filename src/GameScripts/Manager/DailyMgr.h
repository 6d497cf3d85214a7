#pragma once
// The daily-challenge calendar.
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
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
};

}  // namespace MainGame
