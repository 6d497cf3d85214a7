/*
 * Splits second counts into units by integer division, takes month and weekday names from fixed
 * English tables, and converts between ticks and Unix milliseconds by shifting with the epoch's
 * tick count. The date ranges share one helper that adds successive days to a start date. Nothing
 * is kept between calls.
 */
#include "ZorvFramework/Scripts/Tools/Helpers/DateHelper.h"

#include <charconv>
#include <stdexcept>

#include "Engine/Core/Format.h"

namespace ZorvFramework {

using Kivra::DateTime;
using Kivra::DayOfWeek;

std::string DateHelper::FormatLeftTime(int seconds, bool showHour) {
  // Hours are not wrapped into days: 90000 seconds give "25:00:00".
  const int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  if (showHour)
    return Kivra::Format("{0}:{1}:{2}", Kivra::FormatInteger(h, "D2"), Kivra::FormatInteger(m, "D2"),
                         Kivra::FormatInteger(s, "D2"));
  // Whole hours are dropped, not added to the minutes: 3700 seconds give "01:40".
  return Kivra::Format("{0}:{1}", Kivra::FormatInteger(m, "D2"), Kivra::FormatInteger(s, "D2"));
}

// Shows two neighbouring units, starting at the largest that is not zero, and cuts off the rest:
// 90061 seconds give "1d 1h", without the minute and second.
std::string DateHelper::FormatLeftTimeTwo(int seconds) {
  if (seconds >= 86400) return Kivra::Format("{0}d {1}h", seconds / 86400, seconds % 86400 / 3600);
  const int inDay = seconds % 86400;
  if (inDay >= 3600) return Kivra::Format("{0}h {1}m", inDay / 3600, inDay % 3600 / 60);
  return Kivra::Format("{0}m {1}s", inDay % 3600 / 60, inDay % 60);
}

std::string DateHelper::FormatLeftTimeLong(int seconds) {
  // Each unit is taken from what the larger one leaves, so 90061 splits into 1, 1, 1 and 1. Zero
  // units after the first shown stay in the text: 86400 gives "1d 0hr 0min 0s".
  const int d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  if (seconds >= 86400) return Kivra::Format("{0}d {1}hr {2}min {3}s", d, h, m, s);
  if (seconds >= 3600) return Kivra::Format("{0}hr {1}min {2}s", h, m, s);
  return Kivra::Format("{0}min {1}s", m, s);
}

std::string DateHelper::FormatDate(const DateTime& time) { return time.ToString("yyyy-MM-dd"); }

std::string DateHelper::GetMonthString(int month) {
  static const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "not a month";
}

std::string DateHelper::GetMonthStringShort(int month) {
  static const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "not a month";
}

std::string DateHelper::GetDayOfWeekStr(const DateTime& date) {
  // Indexed by the weekday's number, which counts from Sunday as 0; the order must stay so, here
  // and in GetWeekTitle.
  static const char* kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return kNames[int(date.dayOfWeek())];
}

int DateHelper::GetDayOfWeekInt(const DateTime& date) { return int(date.dayOfWeek()) + 1; }

char DateHelper::GetWeekTitle(const DateTime& date) {
  static const char kTitles[] = {'S', 'M', 'T', 'W', 'T', 'F', 'S'};
  return kTitles[int(date.dayOfWeek())];
}

int64_t DateHelper::GetNowTimeStampMil() { return GetTimeStampMil(DateTime::UtcNow()); }

int64_t DateHelper::GetTimeStampMil(const DateTime& date) {
  // The epoch count is in UTC, so the date has to be as well before the subtraction. The division
  // then drops any part of a millisecond.
  const DateTime utc = date.kind() == Kivra::DateTimeKind::Utc ? date : date.ToUniversalTime();
  return (utc.ticks() - DateTime::kUnixEpochTicks) / Kivra::TimeSpan::kTicksPerMillisecond;
}

DateTime DateHelper::GetLocalZoneDateTimeFromStampMil(int64_t timestamp) {
  // Marked as UTC first, so that ToLocalTime knows which zone it converts from.
  return DateTime(DateTime::kUnixEpochTicks + timestamp * Kivra::TimeSpan::kTicksPerMillisecond,
                  Kivra::DateTimeKind::Utc)
      .ToLocalTime();
}

DateTime DateHelper::GetUTCDateTimeFromStampMil(std::string_view timestamp) {
  std::string_view t = timestamp;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // from_chars accepts a leading minus but no plus, so the plus is removed by hand.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t ms = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), ms);
  // The number must fill the whole text: "12x" stops before the end and a value beyond 64 bits
  // sets an error, and both throw.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw std::invalid_argument("Input string was not in a correct format: " + std::string(timestamp));
  return DateTime(DateTime::kUnixEpochTicks + ms * Kivra::TimeSpan::kTicksPerMillisecond);
}

DateTime DateHelper::GetToday() { return DateTime::Today(); }

namespace {
// A `count` of 0 or less gives an empty list.
std::vector<DateTime> Days(const DateTime& from, int count) {
  std::vector<DateTime> out;
  for (int i = 0; i < count; ++i) out.push_back(from.AddDays(i));
  return out;
}
}  // namespace

// Six days back, because the date itself is the seventh: the 10th gives the 4th to the 10th.
std::vector<DateTime> DateHelper::GetBeforeWeek(const DateTime& dateTime) { return Days(dateTime.AddDays(-6), 7); }
std::vector<DateTime> DateHelper::GetAfterWeek(const DateTime& dateTime) { return Days(dateTime, 7); }

std::vector<DateTime> DateHelper::GetWeekByTimeAndAmount(const DateTime& dateTime, int amount) {
  if (amount <= 0) return GetAfterWeek(dateTime);
  // With `amount` 3 the 10th gives the 8th to the 14th, so the date stands third of seven.
  if (amount <= 7) return Days(dateTime.AddDays(-(amount - 1)), 7);
  // With `amount` 10 the list starts nine days earlier and ends at the date.
  return Days(dateTime.AddDays(-(amount - 1)), amount);
}

}  // namespace ZorvFramework
