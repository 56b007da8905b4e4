#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "render/environment/atmosphere/SrpCalculateSunForward.h"

namespace SrpEngine::SrpFeatures {
namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

SunInfo At(const Engine::DateTime& instant, double latitude, double longitude) {
    SunInfo info;
    info.DateTime = instant;
    info.Latitude = latitude;
    info.Longitude = longitude;
    info.AxisTilt = 23.439;
    SrpCalculateSunForward::CalculateSunForward(info, 0.0f);
    return info;
}

double MinutesOfDay(const Engine::TimeSpan& span) {
    return span.TotalSeconds() / 60.0;
}

/// The gap between two times of day in minutes, across midnight.
double MinutesApart(double a, double b) {
    const double gap = std::fabs(a - b);
    return std::min(gap, 1440.0 - gap);
}

double DegreesApart(double a, double b) {
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return std::min(gap, 360.0 - gap);
}

// Two tables for the same instants and places, in universal time. "Low" is the low-precision formulas worked out
// separately with doubles; "full" is the fuller solar position of the standard almanac equations (apparent
// longitude, equation of time), with rise and set for a sun 0.8 degrees below the horizon. Azimuths run from south
// toward west; times are minutes after midnight.
struct SolarRow {
    int year, month, day, hour, minute;
    double latitude, longitude;
    double lowAzimuth, lowAltitude, lowRise, lowSet, lowDawn, lowDusk;
    double fullAzimuth, fullAltitude, fullRise, fullSet;
};

constexpr SolarRow kSolarTable[] = {
    {2000, 9, 21, 19, 0, 40.7608, -111.8910, -8.30, 49.31, 796.2, 87.2, 747.4, 136.0, -7.85, 49.34, 795.0, 85.9},
    {2026, 6, 21, 4, 0, 39.9042, 116.4074, -13.01, 73.18, 1247.4, 707.2, 1187.2, 767.4, -12.88, 73.19, 1246.2, 706.0},
    {2024, 12, 1, 23, 30, -33.8688, 151.2093, -103.12, 58.09, 1119.0, 533.0, 1067.1, 584.8, -103.08, 58.17, 1117.3,
     531.8},
    {2025, 3, 20, 13, 0, 64.1466, -21.9426, -9.88, 25.42, 450.0, 1183.0, 363.6, 1269.5, -9.74, 25.60, 447.2, 1183.0},
    {2023, 1, 15, 9, 20, 0.3476, 32.5825, -23.42, 66.40, 237.1, 962.9, 197.6, 1002.4, -23.30, 66.50, 236.1, 961.8},
    {2019, 11, 5, 15, 45, 51.4779, -0.0015, 57.04, 5.01, 421.4, 988.3, 359.0, 1050.7, 57.11, 4.85, 420.7, 986.4},
    {2030, 8, 10, 2, 10, 35.6762, 139.6503, -24.91, 68.41, 1197.3, 579.1, 1147.8, 628.7, -24.62, 68.28, 1196.5, 577.2},
};

TEST(SunForwardTest, MatchesTheSolarTables) {
    for (const SolarRow& row : kSolarTable) {
        const SunInfo sun =
            At(Engine::DateTime(row.year, row.month, row.day, row.hour, row.minute, 0, 0, Engine::DateTimeKind::Utc),
               row.latitude, row.longitude);
        SCOPED_TRACE(sun.DateTime.ToString());
        EXPECT_LT(DegreesApart(sun.Azimuth * kDeg, row.lowAzimuth), 0.1);
        EXPECT_NEAR(sun.Altitude * kDeg, row.lowAltitude, 0.1);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.SunRise), row.lowRise), 2.0);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.SunSet), row.lowSet), 2.0);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.Dawn), row.lowDawn), 2.0);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.Dusk), row.lowDusk), 2.0);
        // The low-precision formulas stay within half a degree and three minutes of the fuller ones.
        EXPECT_LT(DegreesApart(sun.Azimuth * kDeg, row.fullAzimuth), 0.5);
        EXPECT_NEAR(sun.Altitude * kDeg, row.fullAltitude, 0.5);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.SunRise), row.fullRise), 3.0);
        EXPECT_LT(MinutesApart(MinutesOfDay(sun.SunSet), row.fullSet), 3.0);

        // The vectors point at the sun's azimuth and altitude, and down is the light's way.
        const Engine::Vector3 up = sun.UnitVectorUp;
        EXPECT_NEAR(std::asin(up.y) * kDeg, row.lowAltitude, 0.1);
        EXPECT_LT(DegreesApart(std::atan2(up.x, up.z) * kDeg, row.lowAzimuth), 0.1);
        EXPECT_EQ(sun.UnitVectorDown, -up);
    }
}

TEST(SunForwardTest, CountsDaysFromTheMillenniumNoon) {
    const SunInfo sun = At(Engine::DateTime(2000, 1, 1, 12, 0, 0, 0, Engine::DateTimeKind::Utc), 0.0, 0.0);
    EXPECT_DOUBLE_EQ(sun.JulianDays, 0.0);
    EXPECT_DOUBLE_EQ(sun.SolarMeanAnomaly, 357.5291 * SrpCalculateSunForward::degreesToRadians);
    // At J2000.0 the sun stands near 280.5 degrees of ecliptic longitude and 23 degrees south.
    EXPECT_NEAR(std::fmod(sun.EclipticLongitude * kDeg, 360.0), 280.4, 0.2);
    EXPECT_NEAR(sun.Declination * kDeg, -23.03, 0.05);
}

TEST(SunForwardTest, TurnsItsVectorsAboutTheVertical) {
    Engine::Vector3 vector;
    SrpCalculateSunForward::ConvertAzimuthAtltitudeToUnitVector(0.0, 0.0, vector);
    EXPECT_EQ(vector, Engine::Vector3(0, 0, 1));
    SrpCalculateSunForward::ConvertAzimuthAtltitudeToUnitVector(1.234, std::numbers::pi / 2, vector);
    EXPECT_NEAR(vector.x, 0.0f, 1e-6f);
    EXPECT_NEAR(vector.y, 1.0f, 1e-6f);
    EXPECT_NEAR(vector.z, 0.0f, 1e-6f);

    SunInfo plain = At(Engine::DateTime(2010, 5, 5, 8, 0, 0, 0, Engine::DateTimeKind::Utc), 30.0, 10.0);
    SunInfo turned = plain;
    SrpCalculateSunForward::CalculateSunForward(turned, 90.0f);
    // A quarter turn takes +z to +x and +x to -z.
    EXPECT_NEAR(turned.UnitVectorUp.x, plain.UnitVectorUp.z, 1e-5f);
    EXPECT_NEAR(turned.UnitVectorUp.y, plain.UnitVectorUp.y, 1e-5f);
    EXPECT_NEAR(turned.UnitVectorUp.z, -plain.UnitVectorUp.x, 1e-5f);
    EXPECT_DOUBLE_EQ(turned.Azimuth, plain.Azimuth);
}

TEST(SunForwardTest, RoundsTheCycleToTheEvenNeighbour) {
    // lw 0: the cycle is d - 0.0009 rounded.
    EXPECT_EQ(SrpCalculateSunForward::JulianCycle(2.5009, 0.0), 2.0);
    EXPECT_EQ(SrpCalculateSunForward::JulianCycle(3.5009, 0.0), 4.0);
    EXPECT_EQ(SrpCalculateSunForward::JulianCycle(3.6, 0.0), 4.0);
}

TEST(SunForwardTest, KeepsTheDayTimesWhereTheSunNeverSets) {
    SunInfo sun;
    sun.DateTime = Engine::DateTime(2020, 6, 21, 12, 0, 0, 0, Engine::DateTimeKind::Utc);
    sun.Latitude = 80.0;
    sun.AxisTilt = 23.439;
    sun.SunRise = Engine::TimeSpan(0, 1, 2, 3);
    sun.SunSet = Engine::TimeSpan(0, 4, 5, 6);
    SrpCalculateSunForward::CalculateSunForward(sun, 0.0f);
    EXPECT_EQ(sun.SunRise, Engine::TimeSpan(0, 1, 2, 3));
    EXPECT_EQ(sun.SunSet, Engine::TimeSpan(0, 4, 5, 6));
    // The midnight sun still moves: at noon it stands 90 - 80 + 23.4 degrees high, to the south.
    EXPECT_NEAR(sun.Altitude * kDeg, 33.4, 0.3);
    EXPECT_GT(sun.UnitVectorUp.y, 0.5f);
}

TEST(SunForwardTest, RefusesJulianDatesOutsideTheCalendar) {
    EXPECT_EQ(SrpCalculateSunForward::JulianToDateTime(SrpCalculateSunForward::j2000),
              Engine::DateTime(2000, 1, 1, 12, 0, 0));
    EXPECT_THROW(SrpCalculateSunForward::JulianToDateTime(std::nan("")), Engine::Error);
    EXPECT_THROW(SrpCalculateSunForward::JulianToDateTime(1e12), Engine::Error);
    EXPECT_THROW(SrpCalculateSunForward::JulianToDateTime(0.0), Engine::Error);
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures
