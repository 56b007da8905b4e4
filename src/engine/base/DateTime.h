#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// A signed length of time in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}
    /// Throws when the total leaves the range of ticks.
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

    /// Rounded to the nearest tick; throws for NaN or a length beyond the range of ticks.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return ticks; }
    constexpr int32_t Days() const { return static_cast<int32_t>(ticks / kTicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>(ticks / kTicksPerHour % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>(ticks / kTicksPerMinute % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>(ticks / kTicksPerSecond % 60); }
    constexpr int32_t Milliseconds() const { return static_cast<int32_t>(ticks / kTicksPerMillisecond % 1000); }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks + other.ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks - other.ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

private:
    int64_t ticks = 0;
};

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

/// An instant on the proleptic Gregorian calendar from 0001-01-01 to 9999-12-31, in 100-nanosecond ticks, with a
/// kind that says whether it is universal time or the local time of the process's time zone.
class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  ///< The last tick of 9999-12-31.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    /// Throws for a tick count outside the calendar.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws for a field outside its range, such as month 13 or the 30th of February.
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
             int32_t millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int32_t year);
    /// Throws for a month outside 1..12 or a year outside 1..9999.
    static int32_t DaysInMonth(int32_t year, int32_t month);

    constexpr int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(ticks / TimeSpan::kTicksPerHour % 24); }
    int32_t Minute() const { return static_cast<int32_t>(ticks / TimeSpan::kTicksPerMinute % 60); }
    int32_t Second() const { return static_cast<int32_t>(ticks / TimeSpan::kTicksPerSecond % 60); }
    int32_t Millisecond() const { return static_cast<int32_t>(ticks / TimeSpan::kTicksPerMillisecond % 1000); }
    /// Midnight of the same day, of the same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::kTicksPerDay); }

    /// Each throws when the result leaves the calendar; seconds and days round to the nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    /// Universal time counts as the process's local time converted; an unspecified kind counts as local.
    DateTime ToUniversalTime() const;
    /// An unspecified kind counts as universal time.
    DateTime ToLocalTime() const;

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks - other.ticks); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    /// Instants compare by ticks alone, whatever their kinds.
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

    /// "yyyy-MM-dd HH:mm:ss.fffffff".
    std::string ToString() const;

private:
    void Civil(int32_t& year, int32_t& month, int32_t& day) const;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace Engine
