#pragma once
// The week operations of the extension helpers.
#include "Engine/Core/DateTime.h"

namespace CustomExtensions {

// How the first week of a year is chosen; weeks begin on Monday.
enum class CalendarWeekRule {
  FirstDay,          // week 1 holds 1 January (the game's rule)
  FirstFullWeek,     // week 1 is the first full week
  FirstFourDayWeek,  // week 1 is the first with at least four days
};

// Days before the year's week 1 count in the previous year's last week.
int GetWeekOfYear(const Kivra::DateTime& date, CalendarWeekRule rule = CalendarWeekRule::FirstDay);
// The date's place (0..6) in a week that begins on `firstDayOfWeek`.
int GetDayOfWeek(const Kivra::DateTime& date, Kivra::DayOfWeek firstDayOfWeek);

}  // namespace CustomExtensions
