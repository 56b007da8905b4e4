#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Math.h"

namespace SrpEngine::SrpFeatures {

/// The record that the sun calculator reads its instant and place from and writes the sun's position and the
/// day's times into. Angles are radians unless said otherwise.
struct SunInfo {
    Engine::DateTime DateTime;  ///< The instant, in universal time.
    double Latitude = 0.0;      ///< Degrees, north positive.
    double Longitude = 0.0;     ///< Degrees, east positive.
    double AxisTilt = 0.0;      ///< The obliquity of the ecliptic, in degrees.

    Engine::Vector3 UnitVectorUp{0.0f};    ///< From the ground toward the sun, after the turn about the vertical.
    Engine::Vector3 UnitVectorDown{0.0f};  ///< The direction in which the sunlight travels.

    /// Times of day in universal time: dawn and dusk with the sun 10 degrees below the horizon, rise and set with
    /// it 0.8 degrees below.
    Engine::TimeSpan Dawn;
    Engine::TimeSpan SunRise;
    Engine::TimeSpan SunSet;
    Engine::TimeSpan Dusk;

    double JulianDays = 0.0;  ///< Days since the J2000.0 epoch.
    double Declination = 0.0;
    double RightAscension = 0.0;
    double Azimuth = 0.0;  ///< From +z (south) toward +x (west).
    double Altitude = 0.0;
    double SolarMeanAnomaly = 0.0;
    double EclipticLongitude = 0.0;
    double SiderealTime = 0.0;  ///< The local sidereal time less the right ascension: the sun's hour angle.
};

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using SunInfo = SrpEngine::SrpFeatures::SunInfo;
}
