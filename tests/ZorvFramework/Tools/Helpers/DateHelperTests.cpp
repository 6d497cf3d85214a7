/*
 * Checks countdown texts, calendar names, time stamps and week arithmetic against fixed dates, so
 * no result depends on the day the tests run. Where the current time or the time zone matters, a
 * local engine supplies both through replaceable clock sources. The week tests choose years by the
 * weekday of 1 January, since that decides how week numbers fall.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Date.h"
#include "ZorvFramework/Scripts/Tools/Helpers/DateHelper.h"

using namespace ZorvFramework;
using Kivra::DateTime;
using Kivra::DateTimeKind;
using Kivra::DayOfWeek;

TEST(DateHelper, CountdownTexts) {
  struct Case {
    int seconds;
    const char *withHours, *noHours, *two, *longText;
  };
  // The clock form lets hours run past a day, so 90061 = 86400 + 3600 + 60 + 1 gives 25:01:01, and
  // the form without hours simply drops them. The two-unit form begins at the largest unit in use,
  // but never below minutes: 59 gives 0m 59s.
  for (const Case& c : {
           Case{3700, "01:01:40", "01:40", "1h 1m", "1hr 1min 40s"},
           Case{59, "00:00:59", "00:59", "0m 59s", "0min 59s"},
           Case{61, "00:01:01", "01:01", "1m 1s", "1min 1s"},
           Case{3600, "01:00:00", "00:00", "1h 0m", "1hr 0min 0s"},
           Case{86400, "24:00:00", "00:00", "1d 0h", "1d 0hr 0min 0s"},
           Case{90061, "25:01:01", "01:01", "1d 1h", "1d 1hr 1min 1s"},
       }) {
    EXPECT_EQ(DateHelper::FormatLeftTime(c.seconds, true), c.withHours) << c.seconds;
    EXPECT_EQ(DateHelper::FormatLeftTime(c.seconds, false), c.noHours) << c.seconds;
    EXPECT_EQ(DateHelper::FormatLeftTimeTwo(c.seconds), c.two) << c.seconds;
    EXPECT_EQ(DateHelper::FormatLeftTimeLong(c.seconds), c.longText) << c.seconds;
  }
}

TEST(DateHelper, NamesOfMonthsAndDays) {
  EXPECT_EQ(DateHelper::GetMonthString(1), "January");
  EXPECT_EQ(DateHelper::GetMonthString(12), "December");
  EXPECT_EQ(DateHelper::GetMonthString(0), "not a month");
  EXPECT_EQ(DateHelper::GetMonthStringShort(9), "Sep");
  EXPECT_EQ(DateHelper::GetMonthStringShort(13), "not a month");
  // 1 January 2023 was a Sunday, so adding i days lands on entry i of both tables, and the day
  // number runs from 1 for Sunday to 7 for Saturday.
  const DateTime sunday(2023, 1, 1);
  const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const char titles[] = "SMTWTFS";
  for (int i = 0; i < 7; ++i) {
    DateTime d = sunday.AddDays(i);
    EXPECT_EQ(DateHelper::GetDayOfWeekStr(d), names[i]);
    EXPECT_EQ(DateHelper::GetDayOfWeekInt(d), i + 1);
    EXPECT_EQ(DateHelper::GetWeekTitle(d), titles[i]);
  }
  // The year is padded to four digits and the time of day is left out.
  EXPECT_EQ(DateHelper::FormatDate(DateTime(987, 3, 4, 23, 59)), "0987-03-04");
}

TEST(DateHelper, StampsUseTheOffsetOfTheirOwnInstant) {
  // The helpers take no clock argument, yet their results follow the sources set on this engine,
  // so it has to exist before the first call.
  Kivra::Engine engine;
  // A zone one hour east of UTC in winter and two in summer (April to October of any year).
  engine.clock.offsetSource = [](int64_t utcMs) {
    int month = DateTime::FromUnixMilliseconds(utcMs).Month();
    return month >= 4 && month <= 10 ? 120 : 60;
  };
  EXPECT_EQ(DateHelper::GetTimeStampMil(DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), 0);
  // 01:00 local time less the 60 minutes of winter is midnight UTC, hence 0.
  EXPECT_EQ(DateHelper::GetTimeStampMil(DateTime(1970, 1, 1, 1, 0, 0, 0, DateTimeKind::Local)), 0) << "local counts";
  // A date of unspecified kind is read as local: 14:00 less the 120 minutes of July is 12:00 UTC.
  EXPECT_EQ(DateHelper::GetTimeStampMil(DateTime(2024, 7, 1, 14, 0, 0, 0, DateTimeKind::Unspecified)),
            DateHelper::GetTimeStampMil(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc)));

  const int64_t summer = DateHelper::GetTimeStampMil(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc));
  DateTime local = DateHelper::GetLocalZoneDateTimeFromStampMil(summer);
  EXPECT_EQ(local.Hour(), 14) << "the summer offset, not the one of 1970";
  EXPECT_EQ(local.kind(), DateTimeKind::Local);
  EXPECT_EQ(DateHelper::GetLocalZoneDateTimeFromStampMil(0).Hour(), 1);

  engine.clock.wallSource = [] { return int64_t(1'700'000'000'123); };
  EXPECT_EQ(DateHelper::GetNowTimeStampMil(), 1'700'000'000'123);
  DateTime utc = DateHelper::GetUTCDateTimeFromStampMil("1700000000123");
  EXPECT_EQ(utc.kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(utc.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2023-11-14 22:13:20.123");
  // Negative stamps count back from 1970, so -1000 is one second before it.
  EXPECT_EQ(DateHelper::GetUTCDateTimeFromStampMil("-1000").ToString("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
  EXPECT_THROW(DateHelper::GetUTCDateTimeFromStampMil("12x"), std::invalid_argument);
  // The stamp is 22:13 UTC in November, 23:13 local, so the local date is still the 14th.
  EXPECT_EQ(DateHelper::GetToday(), DateTime(2023, 11, 14)) << "local midnight, an hour east";
}

TEST(DateHelper, WeeksAroundADate) {
  const DateTime d(2024, 3, 1, 10, 30);
  // Both lists hold seven days, include the given date and keep its time of day; one begins with
  // it, the other ends with it.
  auto after = DateHelper::GetAfterWeek(d), before = DateHelper::GetBeforeWeek(d);
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(after.front(), d);
  EXPECT_EQ(after.back(), DateTime(2024, 3, 7, 10, 30));
  EXPECT_EQ(before.front(), DateTime(2024, 2, 24, 10, 30)) << "across a leap day";
  EXPECT_EQ(before.back(), d);
  // The number is the one-based place of the date in the list: 3 puts it at index 2. Zero acts
  // like 1, and a number above 7 lengthens the list so that the date is still its last entry.
  EXPECT_EQ(DateHelper::GetWeekByTimeAndAmount(d, 1), after);
  EXPECT_EQ(DateHelper::GetWeekByTimeAndAmount(d, 7), before);
  EXPECT_EQ(DateHelper::GetWeekByTimeAndAmount(d, 0), after);
  auto third = DateHelper::GetWeekByTimeAndAmount(d, 3);
  EXPECT_EQ(third[2], d);
  EXPECT_EQ(third.size(), 7u);
  auto ten = DateHelper::GetWeekByTimeAndAmount(d, 10);
  EXPECT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.back(), d);
}

TEST(CustomExtensions, WeekOfYearAndDayOfWeek) {
  using CustomExtensions::CalendarWeekRule;
  // Under the default rule the week holding 1 January is week 1, whatever weekday it falls on.
  for (int year = 2017; year <= 2030; ++year) EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(year, 1, 1)), 1);
  // 2017 began on a Sunday: the Monday after it starts week 2.
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2017, 1, 2)), 2);
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2017, 12, 31)), 53);
  // 2012 was a leap year beginning on a Sunday, so its last day is in week 54.
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2012, 12, 31)), 54);
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2024, 1, 7)), 1) << "2024 began on a Monday";
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2024, 1, 8)), 2);
  // The four-day rule: 1 January 2021 (a Friday) belongs to the last week of 2020.
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2021, 1, 1), CalendarWeekRule::FirstFourDayWeek), 53);
  // The week before this Monday has just three days in 2021, too few for the four-day rule.
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2021, 1, 4), CalendarWeekRule::FirstFourDayWeek), 1);
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2024, 1, 1), CalendarWeekRule::FirstFullWeek), 1);
  // This Sunday ends a week that began in 2022, so it is numbered in that year, whose first full
  // week began on 3 January.
  EXPECT_EQ(CustomExtensions::GetWeekOfYear(DateTime(2023, 1, 1), CalendarWeekRule::FirstFullWeek), 52);

  const DateTime monday(2024, 1, 8), sunday(2024, 1, 14);
  // The second argument is the day that counts as 0, so the same Sunday is 6 in a week from Monday
  // and 0 in a week from Sunday.
  EXPECT_EQ(CustomExtensions::GetDayOfWeek(monday, DayOfWeek::Monday), 0);
  EXPECT_EQ(CustomExtensions::GetDayOfWeek(sunday, DayOfWeek::Monday), 6);
  EXPECT_EQ(CustomExtensions::GetDayOfWeek(sunday, DayOfWeek::Sunday), 0);
}
