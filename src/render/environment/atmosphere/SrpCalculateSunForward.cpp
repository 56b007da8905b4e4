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

double SrpCalculateSunForward::SiderealTime(double d, double lw) {
    return (280.16 + 360.9856235 * d) * kRad - lw;
}

double SrpCalculateSunForward::Azimuth(double H, double phi, double dec) {
    return std::atan2(std::sin(H), std::cos(H) * std::sin(phi) - std::tan(dec) * std::cos(phi));
}

double SrpCalculateSunForward::Altitude(double H, double phi, double dec) {
    return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(H));
}

void SrpCalculateSunForward::ConvertAzimuthAtltitudeToUnitVector(double azimuth, double altitude,
                                                                 Engine::Vector3& vector) {
    vector = Engine::Vector3(static_cast<float>(std::sin(azimuth) * std::cos(altitude)),
                             static_cast<float>(std::sin(altitude)),
                             static_cast<float>(std::cos(azimuth) * std::cos(altitude)));
}

double SrpCalculateSunForward::JulianCycle(double d, double lw) {
    return std::nearbyint(d - j0 - lw / (2.0 * std::numbers::pi));
}

double SrpCalculateSunForward::ApproxTransit(double Ht, double lw, double n) {
    return j0 + (Ht + lw) / (2.0 * std::numbers::pi) + n;
}

double SrpCalculateSunForward::SolarTransit(double ds, double M, double L) {
    return j2000 + ds + 0.0053 * std::sin(M) - 0.0069 * std::sin(2.0 * L);
}

double SrpCalculateSunForward::HourAngle(double h, double phi, double dec) {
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
    return Engine::DateTime(1970, 1, 1, 0, 0, 0, 0, Engine::DateTimeKind::Utc)
        .AddSeconds((julianDate - j1970) * 86400.0);
}

void SrpCalculateSunForward::CalculateSunForward(SunInfo& info, float rotateYDegrees) {
    const double milliseconds = static_cast<double>(info.DateTime.Ticks() - Engine::DateTime::kUnixEpochTicks) /
                                static_cast<double>(Engine::TimeSpan::kTicksPerMillisecond);
    const double d = milliseconds / dayMs + jDiff;
    const double M = SolarMeanAnomaly(d);
    const double L = EclipticLongitude(M);
    const double e = info.AxisTilt * kRad;
    const double dec = Declination(e, L, 0.0);
    const double ra = RightAscension(e, L, 0.0);
    const double lw = -info.Longitude * kRad;
    const double phi = info.Latitude * kRad;
    const double H = SiderealTime(d, lw) - ra;
    const double azimuth = Azimuth(H, phi, dec);
    const double altitude = Altitude(H, phi, dec);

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
    info.SiderealTime = H;

    // The day's times take the anomaly, longitude and declination of the given instant, not of that day's noon.
    try {
        const double n = JulianCycle(d, lw);
        const double noon = SolarTransit(ApproxTransit(0.0, lw, n), M, L);
        const double set = JulianDateForSunAltitude(kRiseSetAltitude, lw, phi, dec, n, M, L);
        const double dusk = JulianDateForSunAltitude(kDuskAltitude, lw, phi, dec, n, M, L);
        const double rise = noon - (set - noon);
        const double dawn = noon - (dusk - noon);
        info.Dawn = JulianToDateTime(dawn).TimeOfDay();
        info.Dusk = JulianToDateTime(dusk).TimeOfDay();
        info.SunRise = JulianToDateTime(rise).TimeOfDay();
        info.SunSet = JulianToDateTime(set).TimeOfDay();
    } catch (const Engine::Error&) {
        // Polar day or night, or an instant at the calendar's ends: the times converted so far stand.
    }
}

}  // namespace SrpEngine::SrpFeatures
