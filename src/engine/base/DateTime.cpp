/*
 * Implements dates and lengths of time as 64-bit tick counts, with tick 0 of a date at 0001-01-01
 * 00:00. Calendar fields are turned into a day number and back by integer arithmetic, going
 * through days since 1970. Constructors and Add throw when a result leaves the calendar, while the
 * conversions between local and universal time clamp to its ends. The zone's offset comes from the
 * C library for the instant in question.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include <fmt/format.h>

#include "engine/base/Error.h"

namespace Engine {
namespace {

constexpr int64_t kDaysFromYearOneToUnixEpoch = 719'162;

/// Days from 1970-01-01 to the given civil date, on the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Eras are 400 years of 146,097 days. The adjustment rounds down for negative years, where
    // plain division would round towards zero.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // The fraction yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Shifts day 0 from 0000-03-01 to 1970-01-01. For that date itself the era is 4 and dayOfEra
    // 135,080, so 584,388 + 135,080 - 719,468 = 0.
    return era * 146'097 + dayOfEra - 719'468;
}

// The inverse of DaysFromCivil, with the same eras and the same years from March.
void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days before dividing by 365. Day 1460 is the leap day that ends the
    // fourth year: (1460 - 1) / 365 = 3, where 1460 / 365 would already give 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 / 153 = 1,
    // April.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::kMaxTicks) {
        Throw("Ticks {} lie outside the calendar's range of 0001-01-01 to 9999-12-31", ticks);
    }
    return ticks;
}

/// Rounds a tick count given as a double, refusing NaN and counts that no 64-bit tick can hold.
int64_t RoundedTicks(double ticks) {
    constexpr double kLimit = 9.2e18;
    // Written as a negated comparison so that NaN, which compares false, is refused too. The limit
    // lies just below 2^63.
    if (!(std::fabs(ticks) < kLimit)) {
        Throw("A length of {} ticks cannot be held", ticks);
    }
    return static_cast<int64_t>(std::nearbyint(ticks));
}

/// The process's offset from universal time, in seconds, at a universal instant given in seconds since 1970.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        // A time the library cannot convert counts as having no offset.
        return 0;
    }
    return local.tm_gmtoff;
}

// Lets a zone conversion near either end of the calendar stop at that end, where CheckedTicks
// would throw.
int64_t ClampToCalendar(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

}  // namespace

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // Widened before multiplying, so large day counts do not overflow. The parts may have mixed
    // signs and exceed their usual ranges: 1 day and -1 hour make 23 hours.
    const int64_t total = ((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 * 1000 +
                          static_cast<int64_t>(seconds) * 1000 + milliseconds;
    constexpr int64_t kLimit = INT64_MAX / kTicksPerMillisecond;
    if (total > kLimit || total < -kLimit) {
        Throw("A length of {} milliseconds cannot be held", total);
    }
    ticks = total * kTicksPerMillisecond;
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundedTicks(seconds * kTicksPerSecond));
}

TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundedTicks(days * static_cast<double>(kTicksPerDay)));
}

std::string TimeSpan::ToString() const {
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t days = magnitude / kTicksPerDay;
    const uint64_t rest = magnitude % kTicksPerDay;
    std::string text = ticks < 0 ? "-" : "";
    // Days and the fraction appear only when they are not zero: 26 hours read "1.02:00:00", 90
    // minutes "01:30:00".
    if (days != 0) {
        text += fmt::format("{}.", days);
    }
    text += fmt::format("{:02}:{:02}:{:02}", rest / kTicksPerHour, rest / kTicksPerMinute % 60,
                        rest / kTicksPerSecond % 60);
    if (const uint64_t fraction = rest % kTicksPerSecond; fraction != 0) {
        text += fmt::format(".{:07}", fraction);
    }
    return text;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks(CheckedTicks(ticks)), kind(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : kind(kind) {
    // DaysInMonth throws on a bad year or month, so this line checks all three before any
    // arithmetic uses them.
    if (day < 1 || day > DaysInMonth(year, month)) {
        Throw("Day {} does not exist in {:04}-{:02}", day, year, month);
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        Throw("{:02}:{:02}:{:02}.{:03} is not a time of day", hour, minute, second, millisecond);
    }
    const int64_t days = DaysFromCivil(year, month, day) + kDaysFromYearOneToUnixEpoch;
    const int64_t milliseconds = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    ticks = days * TimeSpan::kTicksPerDay + milliseconds * TimeSpan::kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int32_t year) {
    // 1900 is no leap year, 2000 is one.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (year < 1 || year > 9999) {
        Throw("Year {} lies outside 1 to 9999", year);
    }
    if (month < 1 || month > 12) {
        Throw("Month {} lies outside 1 to 12", month);
    }
    constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void DateTime::Civil(int32_t& year, int32_t& month, int32_t& day) const {
    CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysFromYearOneToUnixEpoch, year, month, day);
}

int32_t DateTime::Year() const {
    int32_t year, month, day;
    Civil(year, month, day);
    return year;
}

int32_t DateTime::Month() const {
    int32_t year, month, day;
    Civil(year, month, day);
    return month;
}

int32_t DateTime::Day() const {
    int32_t year, month, day;
    Civil(year, month, day);
    return day;
}

DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeSpan::kTicksPerDay, kind);
}

DateTime DateTime::Add(TimeSpan span) const {
    const int64_t delta = span.Ticks();
    // Compares the span with the room left instead of adding first, since the sum could overflow.
    if ((delta > 0 && ticks > kMaxTicks - delta) || (delta < 0 && ticks < -delta)) {
        Throw("{} plus {} leaves the calendar", ToString(), span.ToString());
    }
    return DateTime(ticks + delta, kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return Add(TimeSpan::FromSeconds(seconds));
}

DateTime DateTime::AddDays(double days) const {
    return Add(TimeSpan::FromDays(days));
}

DateTime DateTime::ToUniversalTime() const {
    // Any kind other than Utc is read as local time.
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset depends on the universal instant; a first guess from the local reading is right outside the hour
    // around a change of the zone's offset.
    const int64_t localSeconds = (ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    // With an offset of one hour, local 12:00 is first looked up as if universal; that offset
    // leads to 11:00, whose own offset is the one used.
    const int64_t offset = LocalOffsetAt(localSeconds - LocalOffsetAt(localSeconds));
    return DateTime(ClampToCalendar(ticks - offset * TimeSpan::kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    // Any kind other than Local is read as universal time, so one lookup is enough here.
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    const int64_t offset = LocalOffsetAt((ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond);
    return DateTime(ClampToCalendar(ticks + offset * TimeSpan::kTicksPerSecond), DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    int32_t year, month, day;
    Civil(year, month, day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:07}", year, month, day, Hour(), Minute(), Second(),
                       ticks % TimeSpan::kTicksPerSecond);
}

}  // namespace Engine
