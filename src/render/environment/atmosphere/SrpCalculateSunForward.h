#pragma once

#include "render/environment/atmosphere/SunInfo.h"

namespace SrpEngine::SrpFeatures {

/// The sun's direction and the day's rise and set from a date, a time, a place and the axis tilt, by the usual
/// low-precision solar formulas. Every step is a pure function of doubles in radians unless said otherwise.
class SrpCalculateSunForward {
public:
    static constexpr double degreesToRadians = 0.017453292519943295;
    static constexpr double dayMs = 86400000.0;
    static constexpr double j0 = 0.0009;
    static constexpr double j1970 = 2440587.5;
    static constexpr double j2000 = 2451545.0;
    static constexpr double jDiff = -10957.5;

    /// Fills every output of `sunInfo` from its four inputs; the vectors are turned by `rotateYDegrees` about the
    /// vertical, a positive angle turning +z toward +x. A day time whose conversion fails keeps its last value.
    static void CalculateSunForward(SunInfo& sunInfo, float rotateYDegrees);

    static double SolarMeanAnomaly(double d);
    static double EclipticLongitude(double M);
    static double Declination(double e, double l, double b);
    static double RightAscension(double e, double l, double b);
    static double SiderealTime(double d, double lw);
    static double Azimuth(double H, double phi, double dec);
    static double Altitude(double H, double phi, double dec);
    static void ConvertAzimuthAtltitudeToUnitVector(double azimuth, double altitude, Engine::Vector3& vector);
    /// The number of the solar transit nearest to day `d`, halves to the even neighbour.
    static double JulianCycle(double d, double lw);
    static double ApproxTransit(double Ht, double lw, double n);
    /// A Julian date.
    static double SolarTransit(double ds, double M, double L);
    /// NaN where the sun never reaches altitude `h`.
    static double HourAngle(double h, double phi, double dec);
    static double JulianDateForSunAltitude(double h, double lw, double phi, double dec, double n, double M, double L);
    /// A universal date-time; throws for a date that is not finite or lies outside the years 1 to 9999.
    static Engine::DateTime JulianToDateTime(double julianDate);
};

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using QVCalculateSunForward = SrpEngine::SrpFeatures::SrpCalculateSunForward;
}
