#pragma once
// Dates from year 1 to 9999 as ticks of 100 ns since 0001-01-01 (a nanosecond
// clock since 1970 would overflow), with a kind. Texts are locale-free.
// "Now" reads the engine's Clock, so tests can set it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kivra {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  static TimeSpan FromDays(double d) { return TimeSpan(int64_t(d * double(kTicksPerDay))); }
  static TimeSpan FromHours(double h) { return TimeSpan(int64_t(h * double(kTicksPerHour))); }
  static TimeSpan FromMinutes(double m) { return TimeSpan(int64_t(m * double(kTicksPerMinute))); }
  static TimeSpan FromSeconds(double s) { return TimeSpan(int64_t(s * double(kTicksPerSecond))); }
  static TimeSpan FromMilliseconds(double ms) { return TimeSpan(int64_t(ms * double(kTicksPerMillisecond))); }

  constexpr int64_t ticks() const { return ticks_; }
  // Whole parts, with the sign of the span.
  int Days() const { return int(ticks_ / kTicksPerDay); }
  int Hours() const { return int(ticks_ / kTicksPerHour % 24); }
  int Minutes() const { return int(ticks_ / kTicksPerMinute % 60); }
  int Seconds() const { return int(ticks_ / kTicksPerSecond % 60); }
  double TotalDays() const { return double(ticks_) / double(kTicksPerDay); }
  double TotalHours() const { return double(ticks_) / double(kTicksPerHour); }
  double TotalMinutes() const { return double(ticks_) / double(kTicksPerMinute); }
  double TotalSeconds() const { return double(ticks_) / double(kTicksPerSecond); }
  double TotalMilliseconds() const { return double(ticks_) / double(kTicksPerMillisecond); }

  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }

 private:
  int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
// Sunday 0 to Saturday 6.
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;

  constexpr DateTime() = default;
  // Out-of-range ticks are clamped to the representable years.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range for a date that does not exist.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> TryMake(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                         int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime Now();  // local
  static DateTime UtcNow();
  static DateTime Today();  // local midnight
  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(kMaxTicks); }
  static DateTime FromUnixMilliseconds(int64_t ms, DateTimeKind kind = DateTimeKind::Utc);

  int64_t ticks() const { return ticks_; }
  DateTimeKind kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return int(ticks_ / TimeSpan::kTicksPerHour % 24); }
  int Minute() const { return int(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  int Second() const { return int(ticks_ / TimeSpan::kTicksPerSecond % 60); }
  int Millisecond() const { return int(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
  DayOfWeek dayOfWeek() const { return DayOfWeek((ticks_ / TimeSpan::kTicksPerDay + 1) % 7); }
  int DayOfYear() const;  // 1 to 366
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

  DateTime Add(TimeSpan s) const { return DateTime(ticks_ + s.ticks(), kind_); }
  DateTime AddTicks(int64_t t) const { return DateTime(ticks_ + t, kind_); }
  DateTime AddMilliseconds(double v) const { return Add(TimeSpan::FromMilliseconds(v)); }
  DateTime AddSeconds(double v) const { return Add(TimeSpan::FromSeconds(v)); }
  DateTime AddMinutes(double v) const { return Add(TimeSpan::FromMinutes(v)); }
  DateTime AddHours(double v) const { return Add(TimeSpan::FromHours(v)); }
  DateTime AddDays(double v) const { return Add(TimeSpan::FromDays(v)); }
  // The day is clamped to the target month's length (31 January + 1 month = 28 or 29 February).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  // Local and unspecified values are taken as local time.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  int64_t ToUnixMilliseconds() const;  // of the UTC instant
  // The local zone's offset at this instant, in minutes.
  int32_t LocalOffsetMinutes() const;

  // Custom format: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt,
  // zzz (offset), 'quoted' text and \c; "s" and "o" as whole formats.
  std::string ToString(std::string_view format) const;
  // Exact parse of one format (same tokens); nullopt when the text doesn't fit.
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                            DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> ParseExactAny(std::string_view text, const std::vector<std::string_view>& formats,
                                               DateTimeKind kind = DateTimeKind::Unspecified);
  // ISO 8601 with an offset ("2025-03-04T05:06:07.123+08:00", "Z") into local
  // time, or without one (taken as local).
  static std::optional<DateTime> ParseIso8601(std::string_view text);
  // Round-trip text with the local offset, e.g. "2025-03-04T05:06:07.0000000+08:00".
  std::string ToIso8601() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }
  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return Add(-s); }

 private:
  void Civil(int& year, int& month, int& day) const;
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Kivra
