/*
 * Computes where the sun stands for a universal instant and a place, and the times of dawn,
 * sunrise, sunset and dusk. The small functions are the separate steps of the calculation;
 * CalculateSunForward repeats most of them inline and calls the rest. Angles flow from mean
 * anomaly to ecliptic longitude, then to declination and right ascension, and with the sidereal
 * time to azimuth and altitude. No state is kept between calls except two constant sines, so
 * results depend only on the inputs, apart from day times that could not be converted.
 */
#include "render/environment/atmosphere/SrpCalculateSunForward.h"

#include <cmath>
#include <numbers>

#include "engine/base/Error.h"

namespace SrpEngine::SrpFeatures {
namespace {

constexpr double kRad = SrpCalculateSunForward::degreesToRadians;
constexpr double kPerihelion = 1.796593062783907;           // 102.9372 degrees
constexpr double kRiseSetAltitude = -0.013962634015954637;  // -0.8 degrees
constexpr double kDuskAltitude = -0.17453292519943295;      // -10 degrees

}  // namespace

// `d` counts days from noon on 1 January 2000. The angle is not wrapped to one turn, which does no
// harm because it goes only into sines and sums.
double SrpCalculateSunForward::SolarMeanAnomaly(double d) {
    return (357.5291 + 0.98560028 * d) * kRad;
}

double SrpCalculateSunForward::EclipticLongitude(double M) {
    const double center = (1.9148 * std::sin(M) + 0.02 * std::sin(2.0 * M) + 0.0003 * std::sin(3.0 * M)) * kRad;
    return M + center + kPerihelion + std::numbers::pi;
}

double SrpCalculateSunForward::Declination(double e, double l, double b) {
    return std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
}

double SrpCalculateSunForward::RightAscension(double e, double l, double b) {
    return std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l));
}

// `lw` is the longitude counted positive to the west, in radians, hence the subtraction.
double SrpCalculateSunForward::SiderealTime(double d, double lw) {
    return (280.16 + 360.9856235 * d) * kRad - lw;
}

// Measured from south and growing toward west: at noon north of the tropics H is 0 and so is the
// azimuth, and in the afternoon it is positive.
double SrpCalculateSunForward::Azimuth(double H, double phi, double dec) {
    return std::atan2(std::sin(H), std::cos(H) * std::sin(phi) - std::tan(dec) * std::cos(phi));
}

double SrpCalculateSunForward::Altitude(double H, double phi, double dec) {
    return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(H));
}

// Before any turn, +z points south, +x west and +y up; an altitude of pi / 2 gives (0, 1, 0) for
// any azimuth.
void SrpCalculateSunForward::ConvertAzimuthAtltitudeToUnitVector(double azimuth, double altitude,
                                                                 Engine::Vector3& vector) {
    vector = Engine::Vector3(static_cast<float>(std::sin(azimuth) * std::cos(altitude)),
                             static_cast<float>(std::sin(altitude)),
                             static_cast<float>(std::cos(azimuth) * std::cos(altitude)));
}

double SrpCalculateSunForward::JulianCycle(double d, double lw) {
    return std::nearbyint(d - j0 - lw / (2.0 * std::numbers::pi));
}

// A full turn is one day, so an hour angle of pi / 2 adds a quarter day, and a place 90 degrees
// east (lw = -pi / 2) has its transit a quarter day earlier.
double SrpCalculateSunForward::ApproxTransit(double Ht, double lw, double n) {
    return j0 + (Ht + lw) / (2.0 * std::numbers::pi) + n;
}

// The two sine terms are in days and shift the transit by at most about 7.6 and 9.9 minutes.
double SrpCalculateSunForward::SolarTransit(double ds, double M, double L) {
    return j2000 + ds + 0.0053 * std::sin(M) - 0.0069 * std::sin(2.0 * L);
}

double SrpCalculateSunForward::HourAngle(double h, double phi, double dec) {
    // At the equator with declination 0 and h = 0 this is acos(0) = pi / 2, six hours either side
    // of noon. Where the quotient leaves -1 to 1, acos yields NaN, which JulianToDateTime turns
    // into an exception.
    return std::acos((std::sin(h) - std::sin(phi) * std::sin(dec)) / (std::cos(phi) * std::cos(dec)));
}

double SrpCalculateSunForward::JulianDateForSunAltitude(double h, double lw, double phi, double dec, double n, double M,
                                                        double L) {
    return SolarTransit(ApproxTransit(HourAngle(h, phi, dec), lw, n), M, L);
}

Engine::DateTime SrpCalculateSunForward::JulianToDateTime(double julianDate) {
    if (!std::isfinite(julianDate)) {
        Engine::Throw("Julian date {} is not a date", julianDate);
    }
    // A Julian date of 2440588.5 is one day past j1970, so 86400 seconds are added and the result
    // is midnight on 2 January 1970.
    return Engine::DateTime(Engine::DateTime::kUnixEpochTicks, Engine::DateTimeKind::Utc)
        .AddSeconds((julianDate - j1970) * 86400.0);
}

void SrpCalculateSunForward::CalculateSunForward(SunInfo& info, float rotateYDegrees) {
    // The steps above, written out so that each sine and cosine is taken once; with the ecliptic latitude 0 every
    // value comes out exactly as the steps give it.
    const double milliseconds = static_cast<double>(info.DateTime.Ticks() - Engine::DateTime::kUnixEpochTicks) /
                                static_cast<double>(Engine::TimeSpan::kTicksPerMillisecond);
    // Noon on 1 January 2000 lies 10957.5 days after the Unix epoch, so it comes out as d = 0. The
    // ticks are taken as universal time without a look at the date's kind.
    const double d = milliseconds / dayMs + jDiff;
    const double M = SolarMeanAnomaly(d);
    const double L = EclipticLongitude(M);
    const double e = info.AxisTilt * kRad;
    const double sinE = std::sin(e);
    const double cosE = std::cos(e);
    const double sinL = std::sin(L);
    const double dec = std::asin(sinE * sinL);
    const double ra = std::atan2(sinL * cosE, std::cos(L));
    // Longitude is given positive to the east, while the formulas want it positive to the west.
    const double lw = -info.Longitude * kRad;
    const double phi = info.Latitude * kRad;
    const double H = SiderealTime(d, lw) - ra;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double sinDec = std::sin(dec);
    const double cosDec = std::cos(dec);
    const double sinH = std::sin(H);
    const double cosH = std::cos(H);
    const double azimuth = std::atan2(sinH, cosH * sinPhi - std::tan(dec) * cosPhi);
    const double altitude = std::asin(sinPhi * sinDec + cosPhi * cosDec * cosH);

    Engine::Vector3 up;
    ConvertAzimuthAtltitudeToUnitVector(azimuth, altitude, up);
    up = Engine::AngleAxis(rotateYDegrees, Engine::kUp) * up;
    info.UnitVectorUp = up;
    info.UnitVectorDown = -up;

    info.JulianDays = d;
    info.Declination = dec;
    info.RightAscension = ra;
    info.Azimuth = azimuth;
    info.Altitude = altitude;
    info.SolarMeanAnomaly = M;
    info.EclipticLongitude = L;
    // The value stored is the hour angle: the local sidereal time with the right ascension already
    // taken off.
    info.SiderealTime = H;

    // The day's times take the anomaly, longitude and declination of the given instant, not of that day's noon.
    static const double sinRiseSet = std::sin(kRiseSetAltitude);
    static const double sinDusk = std::sin(kDuskAltitude);
    const double equationOfTime = 0.0053 * std::sin(M);
    const double obliquity = 0.0069 * std::sin(2.0 * L);
    const auto transit = [&](double hourAngle, double n) {
        return j2000 + ApproxTransit(hourAngle, lw, n) + equationOfTime - obliquity;
    };
    const auto hourAngle = [&](double sinH0) { return std::acos((sinH0 - sinPhi * sinDec) / (cosPhi * cosDec)); };
    try {
        const double n = JulianCycle(d, lw);
        const double noon = transit(0.0, n);
        const double set = transit(hourAngle(sinRiseSet), n);
        const double dusk = transit(hourAngle(sinDusk), n);
        // Rise and dawn are mirrored about noon: with noon at .50 and set at .75 of a day, rise
        // falls at .25. A NaN in set or dusk therefore carries over to its partner.
        const double rise = noon - (set - noon);
        const double dawn = noon - (dusk - noon);
        // The first conversion to throw ends the block, so order matters. At latitude 60 in
        // midsummer the sun sets but sinks only to about -6.6 degrees; dusk and dawn are NaN, and
        // all four fields keep their earlier values.
        info.Dawn = JulianToDateTime(dawn).TimeOfDay();
        info.Dusk = JulianToDateTime(dusk).TimeOfDay();
        info.SunRise = JulianToDateTime(rise).TimeOfDay();
        info.SunSet = JulianToDateTime(set).TimeOfDay();
    } catch (const Engine::Error&) {
        // Polar day or night, or an instant at the calendar's ends: the times converted so far stand.
    }
}

}  // namespace SrpEngine::SrpFeatures
