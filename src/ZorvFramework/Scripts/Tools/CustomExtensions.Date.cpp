/*
 * Numbers weeks by deriving the weekday of 1 January from the date's own, then counting sevens
 * from a Monday near it.
 */
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Date.h"

namespace CustomExtensions {

namespace {
constexpr int kMonday = int(Kivra::DayOfWeek::Monday);

int WeekOfYearFullDays(const Kivra::DateTime& date, int fullDays) {
  const int dayOfYear = date.DayOfYear() - 1;
  const int jan1 = ((int(date.dayOfWeek()) - dayOfYear % 7) % 7 + 7) % 7;
  int offset = (kMonday - jan1 + 14) % 7;
  // Enough days before the first Monday make a week 1 of their own: 1 January on a Wednesday gives
  // offset 5, and 5 >= 4 turns it into -2.
  if (offset != 0 && offset >= fullDays) offset -= 7;
  const int day = dayOfYear - offset;
  if (day >= 0) return day / 7 + 1;
  if (date.Year() == 1) return 1;  // nothing before year 1 to count into
  // Lands on 31 December of the previous year, whose last week takes these days.
  return WeekOfYearFullDays(date.AddDays(-(dayOfYear + 1)), fullDays);
}
}  // namespace

int GetWeekOfYear(const Kivra::DateTime& date, CalendarWeekRule rule) {
  switch (rule) {
    case CalendarWeekRule::FirstFullWeek:
      return WeekOfYearFullDays(date, 7);
    case CalendarWeekRule::FirstFourDayWeek:
      return WeekOfYearFullDays(date, 4);
    case CalendarWeekRule::FirstDay:
      break;
  }
  const int d = date.DayOfYear() - 1;
  const int jan1 = ((int(date.dayOfWeek()) - d % 7) % 7 + 7) % 7;
  // 1 January on a Wednesday gives 2, so 6 January (d = 5) is (5 + 2) / 7 + 1 = week 2.
  const int offset = (jan1 - 1 + 7) % 7;
  return (d + offset) / 7 + 1;
}

int GetDayOfWeek(const Kivra::DateTime& date, Kivra::DayOfWeek firstDayOfWeek) {
  return (int(date.dayOfWeek()) - int(firstDayOfWeek) + 7) % 7;
}

}  // namespace CustomExtensions
