/*
 * Checks calendar arithmetic, text formats and time zone handling of DateTime. The first two tests
 * need no clock; the last installs a Clock with fixed time and offset, so its results don't depend
 * on the machine.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"

using namespace Kivra;

TEST(DateTime, CalendarArithmetic) {
  DateTime d(2024, 1, 31, 13, 5, 9);
  EXPECT_EQ(d.AddMonths(1).ToString("yyyy-MM-dd HH:mm:ss"), "2024-02-29 13:05:09") << "the day is clamped";
  EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1).Day(), 28);
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2025, 9, 30).dayOfWeek(), DayOfWeek::Tuesday);
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToUnixMilliseconds(), 0);
  // Ticks are counted from the first day of year 1.
  EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
  EXPECT_EQ(DateTime(9999, 12, 31).Year(), 9999);
  EXPECT_FALSE(DateTime::TryMake(2023, 2, 29));
  EXPECT_EQ(DateTime::MaxValue().AddDays(5), DateTime::MaxValue()) << "clamped, never wrapped";
}

TEST(DateTime, TextsRoundTrip) {
  DateTime d(2025, 3, 4, 5, 6, 7);
  // The date-only formats lose the time of day, so the texts are compared and not the DateTime
  // values.
  for (std::string_view f : {"yyyyMMddHHmmss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyyMMdd", "s"})
    EXPECT_EQ(DateTime::ParseExact(d.ToString(f), f)->ToString(f), d.ToString(f)) << f;
  EXPECT_EQ(d.ToString("yyyyMMddHHmmss"), "20250304050607");
  EXPECT_EQ(d.ToString("s"), "2025-03-04T05:06:07");
  EXPECT_EQ(d.ToString("yy-MM-dd"), "25-03-04");
  EXPECT_FALSE(DateTime::ParseExact("2025-13-01", "yyyy-MM-dd"));
  EXPECT_FALSE(DateTime::ParseExact("garbage", "yyyyMMddHHmmss"));
  EXPECT_FALSE(DateTime::ParseExact("20250304", "yyyyMMddHHmmss"));
  // The first format wants colons and fails; the second matches the dots.
  auto either = DateTime::ParseExactAny("2025-03-04 05.06.07", {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH.mm.ss"});
  ASSERT_TRUE(either);
  EXPECT_EQ(either->Second(), 7);
}

TEST(DateTime, OffsetsFollowTheClock) {
  Clock clock;
  Clock::SetCurrent(&clock);
  clock.wallSource = [] { return int64_t(1735689600000); };  // 2025-01-01 00:00 UTC
  // The offset is in minutes: 480 turns midnight UTC into 08:00 local time.
  clock.offsetSource = [](int64_t) { return 8 * 60; };
  EXPECT_EQ(DateTime::Now().ToString("yyyy-MM-dd HH:mm"), "2025-01-01 08:00");
  auto iso = DateTime::ParseIso8601("2025-01-01T00:00:00.0000000+00:00");
  ASSERT_TRUE(iso);
  EXPECT_EQ(iso->Hour(), 8);
  EXPECT_EQ(DateTime::ParseIso8601(DateTime::Now().ToIso8601()), DateTime::Now());
  EXPECT_FALSE(DateTime::ParseIso8601("2025-01-01T00:00:00+8"));
  // The clock is a local variable, so it must not stay current after the test returns.
  Clock::SetCurrent(nullptr);
}
