#pragma once
// Countdown texts, English month and weekday names, Unix millisecond stamps
// and the seven days around a date, all on Kivra::DateTime. "Now" and
// "today" are the device's local time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/DateTime.h"

namespace ZorvFramework {

class DateHelper {
 public:
  // "01:01:40", or "01:40" without the hours.
  static std::string FormatLeftTime(int seconds, bool showHour);
  // "1d 0h", "1h 0m" or "1m 1s".
  static std::string FormatLeftTimeTwo(int seconds);
  // "1d 1hr 1min 1s", "1hr 1min 1s" or "0min 59s".
  static std::string FormatLeftTimeLong(int seconds);

  static std::string FormatDate(const Kivra::DateTime& time);  // "yyyy-MM-dd"
  static std::string GetMonthString(int month);                // "not a month" outside 1..12
  static std::string GetMonthStringShort(int month);
  static std::string GetDayOfWeekStr(const Kivra::DateTime& date);  // "Mon" .. "Sun"
  static int GetDayOfWeekInt(const Kivra::DateTime& date);          // Sunday 1 .. Saturday 7
  static char GetWeekTitle(const Kivra::DateTime& date);            // 'S', 'M', 'T', 'W' or 'F'

  // Milliseconds since 1970 UTC; a local or unspecified date counts as local.
  static int64_t GetNowTimeStampMil();
  static int64_t GetTimeStampMil(const Kivra::DateTime& date);
  // Local time at that instant, with the zone's offset then (summer time
  // included).
  static Kivra::DateTime GetLocalZoneDateTimeFromStampMil(int64_t timestamp);
  // Unspecified kind; std::invalid_argument for a text that is no integer.
  static Kivra::DateTime GetUTCDateTimeFromStampMil(std::string_view timestamp);
  static Kivra::DateTime GetToday();

  // Seven dates ending, resp. starting, at the given one.
  static std::vector<Kivra::DateTime> GetBeforeWeek(const Kivra::DateTime& dateTime);
  static std::vector<Kivra::DateTime> GetAfterWeek(const Kivra::DateTime& dateTime);
  // The week in which the date stands at position `amount` (1..7); past 7,
  // the `amount` dates ending at it; 0 or less, GetAfterWeek.
  static std::vector<Kivra::DateTime> GetWeekByTimeAndAmount(const Kivra::DateTime& dateTime, int amount);
};

}  // namespace ZorvFramework
