/*
 * Pins the calendar and tick arithmetic of DateTime and TimeSpan. Dates are built from fields,
 * turned into ticks and read back, then shifted by days or seconds and converted between universal
 * and local time. Input outside the supported range must throw Error, whether it comes from a
 * field, a raw tick count or the result of an addition. The tests share no state, though the
 * conversion test depends on the zone of the process.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/base/DateTime.h"
#include "engine/base/Error.h"

namespace Engine {
namespace {

TEST(DateTimeTest, FieldsRoundTripThroughTicks) {
    // 2000-01-01 is 730119 days after 0001-01-01: 1999 years of 365 days plus 484 leap days.
    const DateTime millennium(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(millennium.Ticks(), 730'119 * TimeSpan::kTicksPerDay);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    // A millisecond holds 10,000 ticks, so the last one of the calendar starts 9,999 ticks before
    // the maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::kMaxTicks);

    const DateTime leapDay(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Local);
    EXPECT_EQ(leapDay.Year(), 2024);
    EXPECT_EQ(leapDay.Month(), 2);
    EXPECT_EQ(leapDay.Day(), 29);
    EXPECT_EQ(leapDay.Hour(), 13);
    EXPECT_EQ(leapDay.Minute(), 45);
    EXPECT_EQ(leapDay.Second(), 30);
    EXPECT_EQ(leapDay.Millisecond(), 250);
    EXPECT_EQ(leapDay.Kind(), DateTimeKind::Local);
    EXPECT_EQ(leapDay.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(leapDay.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
    EXPECT_EQ(leapDay.ToString(), "2024-02-29 13:45:30.2500000");
}

TEST(DateTimeTest, RefusesFieldsOutsideTheCalendar) {
    // Both ends of the year and month ranges are covered, as are days that only some months have.
    // 1900 is no leap year, being divisible by 100 but not by 400, while 2000 below is one.
    const struct {
        int year, month, day, hour, minute, second;
    } invalid[] = {{2023, 13, 1, 0, 0, 0}, {2023, 0, 1, 0, 0, 0},  {2023, 2, 30, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
                   {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 4, 31, 0, 0, 0}, {2023, 1, 1, 24, 0, 0},
                   {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, -1}};
    for (const auto& date : invalid) {
        EXPECT_THROW(DateTime(date.year, date.month, date.day, date.hour, date.minute, date.second), Error)
            << date.year << "-" << date.month << "-" << date.day;
    }
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(-1), Error);
    EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), Error);
}

TEST(DateTimeTest, AddsAcrossMonthsAndYearsAndRefusesToLeaveTheCalendar) {
    const DateTime newYearsEve(2000, 12, 31, 23, 59, 50, 0, DateTimeKind::Utc);
    const DateTime next = newYearsEve.AddSeconds(15.0);
    EXPECT_EQ(next, DateTime(2001, 1, 1, 0, 0, 5));
    EXPECT_EQ(next.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2000, 3, 1).AddDays(-1.0), DateTime(2000, 2, 29));
    EXPECT_EQ(DateTime(2100, 3, 1).AddDays(-1.0), DateTime(2100, 2, 28));
    // A fraction of a tick rounds to the nearest one.
    EXPECT_EQ(DateTime(2000, 1, 1).AddSeconds(1.5e-7).Ticks() - DateTime(2000, 1, 1).Ticks(), 2);
    // 2000 contains a leap day, so the two New Year dates lie 366 days apart.
    EXPECT_EQ(DateTime(2001, 1, 1) - DateTime(2000, 1, 1), TimeSpan(366, 0, 0, 0));

    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1.0), Error);
    EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1.0), Error);
    EXPECT_THROW(DateTime(2000, 1, 1).AddSeconds(std::numeric_limits<double>::quiet_NaN()), Error);
    EXPECT_THROW(DateTime(2000, 1, 1).AddSeconds(std::numeric_limits<double>::infinity()), Error);
    // The value is finite but far beyond any tick count, so a check for NaN and infinity alone
    // would not catch it.
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(1e300), Error);
}

TEST(DateTimeTest, ConvertsBetweenUniversalAndLocalTimeByTheProcessZone) {
    const DateTime universal(2021, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = universal.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Ticks count from year 1 and time_t from 1970, so the epoch is subtracted before scaling down
    // to seconds. The C library then supplies the expected local fields, which lets the test hold
    // in any zone.
    const std::time_t seconds = (universal.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    std::tm parts{};
    localtime_r(&seconds, &parts);
    EXPECT_EQ(local.Hour(), parts.tm_hour);
    EXPECT_EQ(local.Day(), parts.tm_mday);
    EXPECT_EQ(local.ToUniversalTime(), universal);
    EXPECT_EQ(universal.ToUniversalTime(), universal);
}

TEST(DateTimeTest, SpansGiveTheirPartsAndTotals) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // 86,400 + 7,200 + 180 + 4 seconds, plus 5 milliseconds.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.005);
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    // The fraction is left out when it is zero, and so is the day part.
    EXPECT_EQ((-TimeSpan::FromSeconds(90.0)).ToString(), "-00:01:30");
    EXPECT_EQ(TimeSpan::FromSeconds(43'200.0).Hours(), 12);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), Error);
    EXPECT_THROW(TimeSpan::FromDays(1e20), Error);
    // About 2.1 billion days at 864 billion ticks each overflow a 64-bit count, so the constructor
    // has to notice this instead of wrapping.
    EXPECT_THROW(TimeSpan(std::numeric_limits<int32_t>::max(), 0, 0, 0), Error);
}

}  // namespace
}  // namespace Engine
