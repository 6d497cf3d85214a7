#pragma once
// Dates in the current language's words and order. A month named alone (a
// trophy's, a calendar's title) reads "DC_Month_<n>"; inside a date it reads
// "DC_Date_Month_<n>", in the case a date takes ("1 июня 2025" where the month
// alone is "июнь"). Each pattern is a text of its own, so every language keeps
// its order ("Jun 1, 2025", "1. Juni 2025", "2025年6月1日").
#include <string>

#include "Engine/Core/DateTime.h"

namespace ZorvFramework::DateText {

// The month alone; empty outside 1 to 12.
std::string Month(int month);
// The month as it reads inside a date; empty outside 1 to 12.
std::string MonthInDate(int month);
// Day, month and year: "Jun 1, 2025".
std::string Date(const Kivra::DateTime& date);
// Day and month: "Jun 1".
std::string DayMonth(const Kivra::DateTime& date);
// Month and year, as a calendar's title, with a capital: "Jun 2025", "Июнь 2025".
std::string MonthYear(const Kivra::DateTime& date);

}  // namespace ZorvFramework::DateText
