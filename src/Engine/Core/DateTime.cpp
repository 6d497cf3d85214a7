/*
 * Turns calendar fields into ticks counted from 0001-01-01 and back, and writes and reads them as
 * text by format patterns. Day arithmetic goes through DaysFromCivil and CivilFromDays, which
 * count from 1970, so kDaysTo1970 is added or taken off at the border with ticks. The
 * constructors, AddMonths and ParseExact check their fields through TryMake. Zone offsets and the
 * present moment come from the current Clock, so replacing its sources changes the results here as
 * well.
 */
#include "Engine/Core/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Engine/Core/Clock.h"

namespace Kivra {

namespace {
constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap year
  // doesn't spill into the next one.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February, which the last line moves
  // into the next calendar year.
  const unsigned mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2));
}

const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The sign is taken before the absolute value, so -30 minutes keeps its minus: "-00:30".
std::string OffsetText(int minutes, bool colon) {
  char sign = minutes < 0 ? '-' : '+';
  int a = std::abs(minutes);
  return colon ? fmt::format("{}{:02}:{:02}", sign, a / 60, a % 60) : fmt::format("{}{:02}{:02}", sign, a / 60, a % 60);
}

std::string_view Expand(std::string_view format) {
  if (format == "s") return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
  if (format == "o" || format == "O") return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
  return format;
}
}  // namespace

// Ticks out of range stop at the nearest end instead of failing, so a zone shift near year 1 or
// 9999 can't leave the range.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(std::clamp<int64_t>(ticks, 0, kMaxTicks)), kind_(kind) {}

std::optional<DateTime> DateTime::TryMake(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond, DateTimeKind kind) {
  // The month is checked ahead of the day, since DaysInMonth answers 0 for a month that doesn't
  // exist.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  if (millisecond < 0 || millisecond > 999) return {};
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + kDaysTo1970;
  int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                  second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
  auto d = TryMake(year, month, day, hour, minute, second, millisecond, kind);
  // Same checks as TryMake, but bad fields throw; use TryMake for input that may be wrong.
  if (!d)
    throw std::out_of_range(fmt::format("no such date {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
  *this = *d;
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void DateTime::Civil(int& y, int& m, int& d) const {
  // Ticks are never negative, so this division rounds down to the whole day and drops the time of
  // day.
  CivilFromDays(ticks_ / TimeSpan::kTicksPerDay - kDaysTo1970, y, m, d);
}
int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
int DateTime::DayOfYear() const {
  int y, m, d;
  Civil(y, m, d);
  return int(DaysFromCivil(y, unsigned(m), unsigned(d)) - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::AddMonths(int months) const {
  int y, m, d;
  Civil(y, m, d);
  // Months counted from year 0. 2023-01-31 plus one month: 24277 gives year 2023 and month 2, and
  // the day is cut from 31 to 28.
  int total = y * 12 + (m - 1) + months;
  int ny = total / 12, nm = total % 12 + 1;
  if (ny < 1) return MinValue();
  if (ny > 9999) return MaxValue();
  int nd = std::min(d, DaysInMonth(ny, nm));
  // TryMake can't come back empty here: the year was just checked, the month comes from a
  // remainder and the day fits the month. The remainder of the ticks carries the time of day over.
  return DateTime(TryMake(ny, nm, nd)->ticks() + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms, DateTimeKind kind) {
  return DateTime(kUnixEpochTicks + ms * TimeSpan::kTicksPerMillisecond, kind);
}

DateTime DateTime::UtcNow() { return FromUnixMilliseconds(Clock::Current().WallNowMs(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

int32_t DateTime::LocalOffsetMinutes() const {
  DateTime utc = ToUniversalTime();
  return Clock::Current().LocalOffsetMinutes((utc.ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::ToLocalTime() const {
  // Whatever isn't marked Local is read as UTC and shifted, whereas ToUniversalTime reads whatever
  // isn't marked Utc as local.
  if (kind_ == DateTimeKind::Local) return *this;
  int64_t ms = (ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
  int32_t off = Clock::Current().LocalOffsetMinutes(ms);
  return DateTime(ticks_ + off * TimeSpan::kTicksPerMinute, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset of the instant: guess with the local reading, then correct.
  const Clock& c = Clock::Current();
  int64_t localMs = (ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
  int32_t off = c.LocalOffsetMinutes(localMs);
  // Matters near a zone change. Say the offset goes from -300 to -240 at 07:00 UTC and the local
  // reading is 03:30: the guess gives -300, which points to 08:30 UTC, where the offset is -240,
  // so the answer is 07:30 UTC.
  off = c.LocalOffsetMinutes(localMs - int64_t(off) * 60000);
  return DateTime(ticks_ - off * TimeSpan::kTicksPerMinute, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixMilliseconds() const {
  return (ToUniversalTime().ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
}

std::string DateTime::ToString(std::string_view format) const {
  format = Expand(format);
  int y, mo, d;
  Civil(y, mo, d);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      size_t end = format.find(c, i + 1);
      // A quote that is never closed takes the rest of the format as literal text.
      out += format.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      i = end == std::string_view::npos ? format.size() : end + 1;
      continue;
    }
    if (c == '\\' && i + 1 < format.size()) {
      out += format[i + 1];
      i += 2;
      continue;
    }
    // The length of a run of one letter picks the form: "M" a bare number, "MM" two digits, "MMM"
    // a short name, "MMMM" the full one.
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    switch (c) {
      case 'y':
        out += n <= 2 ? fmt::format("{:0{}}", y % 100, int(n)) : fmt::format("{:0{}}", y, int(n));
        break;
      case 'M':
        out += n >= 4   ? std::string(kMonths[mo - 1])
               : n == 3 ? std::string(kMonths[mo - 1], 3)
                        : fmt::format("{:0{}}", mo, int(n));
        break;
      case 'd': {
        int wd = int(dayOfWeek());
        out += n >= 4 ? std::string(kDays[wd]) : n == 3 ? std::string(kDays[wd], 3) : fmt::format("{:0{}}", d, int(n));
        break;
      }
      case 'H':
        out += fmt::format("{:0{}}", Hour(), int(std::min<size_t>(n, 2)));
        break;
      case 'h':
        // Maps 0 and 12 to 12, and 13 to 1.
        out += fmt::format("{:0{}}", (Hour() + 11) % 12 + 1, int(std::min<size_t>(n, 2)));
        break;
      case 'm':
        out += fmt::format("{:0{}}", Minute(), int(std::min<size_t>(n, 2)));
        break;
      case 's':
        out += fmt::format("{:0{}}", Second(), int(std::min<size_t>(n, 2)));
        break;
      case 'f': {
        int digits = int(std::min<size_t>(n, 7));
        int64_t frac = ticks_ % TimeSpan::kTicksPerSecond;
        // Cuts digits off without rounding: 1234567 ticks under "fff" become 123.
        for (int k = 7; k > digits; --k) frac /= 10;
        out += fmt::format("{:0{}}", frac, digits);
        break;
      }
      case 't':
        out += n >= 2 ? (Hour() < 12 ? "AM" : "PM") : (Hour() < 12 ? "A" : "P");
        break;
      case 'z': {
        int off = kind_ == DateTimeKind::Utc ? 0 : LocalOffsetMinutes();
        out +=
            n >= 3 ? OffsetText(off, true) : fmt::format("{}{:0{}}", off < 0 ? '-' : '+', std::abs(off) / 60, int(n));
        break;
      }
      case 'K':
        // A kind that is neither Utc nor Local writes nothing.
        if (kind_ == DateTimeKind::Utc)
          out += 'Z';
        else if (kind_ == DateTimeKind::Local)
          out += OffsetText(LocalOffsetMinutes(), true);
        break;
      default:
        out.append(n, c);
    }
    i += n;
  }
  return out;
}

// Walks format and text side by side, with t as the place in the text. Fields the format doesn't
// name keep their defaults, so a time alone lands on 0001-01-01. A mismatch anywhere gives an
// empty result.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeKind kind) {
  format = Expand(format);
  int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
  int64_t frac = 0;
  bool pm = false, hasAmPm = false;
  size_t t = 0;
  // Takes up to maxN digits and needs at least minN; value and t change only on success. So "d"
  // reads both "7" and "17", while "dd" insists on two digits.
  auto digits = [&](size_t minN, size_t maxN, int& value) {
    size_t k = 0;
    int v = 0;
    while (k < maxN && t + k < text.size() && std::isdigit(static_cast<unsigned char>(text[t + k]))) {
      v = v * 10 + (text[t + k] - '0');
      ++k;
    }
    if (k < minN) return false;
    value = v;
    t += k;
    return true;
  };
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      size_t end = format.find(c, i + 1);
      std::string_view lit = format.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      // t never passes the end of the text, because it moves only over characters already matched;
      // substr would throw otherwise.
      if (text.substr(t, lit.size()) != lit) return {};
      t += lit.size();
      i = end == std::string_view::npos ? format.size() : end + 1;
      continue;
    }
    if (c == '\\' && i + 1 < format.size()) {
      if (t >= text.size() || text[t] != format[i + 1]) return {};
      ++t;
      i += 2;
      continue;
    }
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    bool ok = true;
    int v = 0;
    switch (c) {
      case 'y':
        ok = n <= 2 ? digits(2, 2, v) : digits(n, n, v);
        // Two-digit years all land in 2000 to 2099.
        y = n <= 2 ? 2000 + v : v;
        break;
      case 'M':
        ok = digits(n == 1 ? 1 : 2, 2, mo);
        break;
      case 'd':
        ok = digits(n == 1 ? 1 : 2, 2, d);
        break;
      case 'H':
      case 'h':
        ok = digits(n == 1 ? 1 : 2, 2, h);
        break;
      case 'm':
        ok = digits(n == 1 ? 1 : 2, 2, mi);
        break;
      case 's':
        ok = digits(n == 1 ? 1 : 2, 2, s);
        break;
      case 'f': {
        ok = digits(n, n, v);
        frac = v;
        // Scales the digits to ticks: "5" under "f" becomes 5000000, half a second.
        for (size_t k = n; k < 7; ++k) frac *= 10;
        break;
      }
      case 't': {
        std::string_view ap = text.substr(t, n >= 2 ? 2 : 1);
        hasAmPm = true;
        pm = !ap.empty() && (ap[0] == 'P' || ap[0] == 'p');
        ok = !ap.empty() && (ap[0] == 'A' || ap[0] == 'a' || pm);
        t += ap.size();
        break;
      }
      default:
        for (size_t k = 0; k < n; ++k, ++t)
          if (t >= text.size() || text[t] != c) return {};
    }
    if (!ok) return {};
    i += n;
  }
  // Text left over after the format ends is a failure.
  if (t != text.size()) return {};
  // Done after the loop because the marker may stand before the hour. 12 AM gives 0, 12 PM gives
  // 12, 3 PM gives 15.
  if (hasAmPm) h = h % 12 + (pm ? 12 : 0);
  // The digits have only been counted so far; ranges such as 30 February or hour 25 are turned
  // down here.
  auto made = TryMake(y, mo, d, h, mi, s, 0, kind);
  if (!made) return {};
  return made->AddTicks(frac);
}

std::optional<DateTime> DateTime::ParseExactAny(std::string_view text, const std::vector<std::string_view>& formats,
                                                DateTimeKind kind) {
  // The first format that fits wins, so the order matters when a text fits several.
  for (auto f : formats)
    if (auto d = ParseExact(text, f, kind)) return d;
  return {};
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  // Date and time, optional fraction, optional offset.
  if (text.size() < 19) return {};
  auto base = ParseExact(text.substr(0, 19), "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
  if (!base) return {};
  size_t i = 19;
  int64_t frac = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Digits past the seventh are read over but not kept, as a tick is the finest step.
      if (n < 7) frac = frac * 10 + (text[i] - '0'), ++n;
      ++i;
    }
    for (; n < 7; ++n) frac *= 10;
  }
  DateTime at = base->AddTicks(frac);
  // Without an offset the text is taken as a local reading: only the kind changes, not the ticks.
  if (i == text.size()) return DateTime(at.ticks(), DateTimeKind::Local);
  int offset = 0;
  if (text[i] == 'Z' && i + 1 == text.size()) {
    offset = 0;
  } else if ((text[i] == '+' || text[i] == '-') && text.size() - i == 6 && text[i + 3] == ':') {
    auto two = [&](size_t p) -> int {
      if (!std::isdigit(static_cast<unsigned char>(text[p])) || !std::isdigit(static_cast<unsigned char>(text[p + 1])))
        return -1;
      return (text[p] - '0') * 10 + (text[p + 1] - '0');
    };
    int hh = two(i + 1), mm = two(i + 4);
    // Two digits that fail to parse come back as -1 and are refused here, along with offsets of 15
    // hours or more.
    if (hh < 0 || mm < 0 || hh > 14 || mm > 59) return {};
    offset = (hh * 60 + mm) * (text[i] == '-' ? -1 : 1);
  } else {
    return {};
  }
  // An offset says how far the reading is ahead of UTC, so it is subtracted: 08:30+02:00 is 06:30
  // UTC. The result is then given in this device's zone.
  DateTime utc(at.ticks() - offset * TimeSpan::kTicksPerMinute, DateTimeKind::Utc);
  return utc.ToLocalTime();
}

std::string DateTime::ToIso8601() const {
  // Marking the value Local makes "o" end in a numeric offset, a form that ParseIso8601 reads
  // back.
  DateTime local = kind_ == DateTimeKind::Utc ? ToLocalTime() : DateTime(ticks_, DateTimeKind::Local);
  return local.ToString("o");
}

}  // namespace Kivra
