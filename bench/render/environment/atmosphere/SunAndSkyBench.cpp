/*
 * Times two pieces of sky code against leaner versions of the same work. SunForward runs the sun
 * calculator over a list of instants, and FormulasInline works out the position and day times for
 * the same list in one function. SkyMesh builds the dome with one call, and SkyMeshWithoutSeams
 * goes through the builder's steps itself. Each goal at the end names the measured function first
 * and its baseline second, so an input changed on one side has to change on the other.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "render/environment/atmosphere/SrpCalculateSunForward.h"
#include "render/environment/atmosphere/SrpCreateMesh.h"
#include "support/Goal.h"

namespace SrpEngine::SrpFeatures {
namespace {

constexpr int kInstants = 1000;  ///< A minute apart, from a spring morning on.

std::vector<Engine::DateTime> Instants() {
    std::vector<Engine::DateTime> instants;
    const Engine::DateTime start(2024, 3, 20, 6, 0, 0, 0, Engine::DateTimeKind::Utc);
    for (int i = 0; i < kInstants; ++i) {
        // Reckoned from the start each time and not from the instant before. The last one, 999
        // minutes on, is 22:39 UTC of the same day.
        instants.push_back(start.AddSeconds(60.0 * i));
    }
    return instants;
}

void SunForward(benchmark::State& state) {
    const std::vector<Engine::DateTime> instants = Instants();
    SunInfo info;
    info.Latitude = 30.0;
    info.Longitude = 120.0;
    info.AxisTilt = 23.4397;
    double sum = 0.0;
    for (auto _ : state) {
        for (const Engine::DateTime& instant : instants) {
            info.DateTime = instant;
            // The results come back in info, which the next line reads. The sum goes to
            // DoNotOptimize after the loop, so the compiler cannot drop the work. The 30 degrees
            // are the same as in the AngleAxis call of FormulasInline.
            SrpCalculateSunForward::CalculateSunForward(info, 30.0f);
            sum += static_cast<double>(info.UnitVectorUp.y) + static_cast<double>(info.SunRise.Ticks());
        }
    }
    benchmark::DoNotOptimize(sum);
}

/// The same position and day times in one function on doubles, the times taken as the fraction of their Julian day.
void FormulasInline(benchmark::State& state) {
    const std::vector<Engine::DateTime> instants = Instants();
    constexpr double rad = std::numbers::pi / 180.0;
    // The place comes from the record at run time, as it does for the calculator, so nothing folds into constants.
    SunInfo place;
    place.Latitude = 30.0;
    place.Longitude = 120.0;
    place.AxisTilt = 23.4397;
    benchmark::DoNotOptimize(place);
    const double latitude = place.Latitude * rad;
    const double lw = -place.Longitude * rad;
    const double tilt = place.AxisTilt * rad;
    // Turns a Julian date into ticks since midnight UTC. 2440587.5 is the start of 1970, so
    // 2440588.0 gives 0.5 days, 43200 seconds and 432,000,000,000 ticks, which is noon. Using
    // floor instead of truncation keeps the time of day from going negative for dates before 1970.
    const auto ticksOfDay = [](double julianDate) {
        const double seconds = (julianDate - 2440587.5) * 86400.0;
        const double ofDay = seconds - std::floor(seconds / 86400.0) * 86400.0;
        return static_cast<int64_t>(std::llround(ofDay * 1.0e7));
    };
    Engine::Vector3 up;
    int64_t times[4] = {};
    double sum = 0.0;
    for (auto _ : state) {
        for (const Engine::DateTime& instant : instants) {
            // Ticks become milliseconds, then days since 1970, and the 10957.5 days up to noon of
            // 1 January 2000 come off. The first instant, 06:00 on 20 March 2024, gives 19802.25 -
            // 10957.5 = 8844.75.
            const double d =
                static_cast<double>(instant.Ticks() - Engine::DateTime::kUnixEpochTicks) / 1.0e4 / 86400000.0 - 10957.5;
            const double M = (357.5291 + 0.98560028 * d) * rad;
            const double C = (1.9148 * std::sin(M) + 0.02 * std::sin(2 * M) + 0.0003 * std::sin(3 * M)) * rad;
            const double L = M + C + 102.9372 * rad + std::numbers::pi;
            const double dec = std::asin(std::sin(tilt) * std::sin(L));
            const double ra = std::atan2(std::sin(L) * std::cos(tilt), std::cos(L));
            // Grows with d and is not wrapped to one turn, which does no harm because only its
            // sine and cosine are used.
            const double H = (280.16 + 360.9856235 * d) * rad - lw - ra;
            const double azimuth =
                std::atan2(std::sin(H), std::cos(H) * std::sin(latitude) - std::tan(dec) * std::cos(latitude));
            const double altitude =
                std::asin(std::sin(latitude) * std::sin(dec) + std::cos(latitude) * std::cos(dec) * std::cos(H));
            up = Engine::AngleAxis(30.0f, Engine::kUp) *
                 Engine::Vector3(static_cast<float>(std::sin(azimuth) * std::cos(altitude)),
                                 static_cast<float>(std::sin(altitude)),
                                 static_cast<float>(std::cos(azimuth) * std::cos(altitude)));
            // Picks the solar noon nearest to the instant at this longitude. At 120 degrees east
            // lw is minus a third of a turn, so for d = 8844.75 the sum 8844.75 - 0.0009 + 0.3333
            // = 8845.08 rounds to 8845. transit(0.0) then lies near day 8844.67, about 04:01 UTC
            // before the two sine terms.
            const double n = std::nearbyint(d - 0.0009 - lw / (2 * std::numbers::pi));
            const auto transit = [&](double hourAngle) {
                const double ds = 0.0009 + (hourAngle + lw) / (2 * std::numbers::pi) + n;
                // 2451545.0 is 2440587.5 + 10957.5, so it turns a day counted like d back into the
                // Julian date that ticksOfDay expects.
                return 2451545.0 + ds + 0.0053 * std::sin(M) - 0.0069 * std::sin(2 * L);
            };
            const auto hourAngle = [&](double h) {
                // acos needs an argument from -1 to 1. At latitude 30 with this tilt the sun
                // passes both heights asked for below on every day of the year; at a place where
                // it does not, the result would be NaN.
                return std::acos((std::sin(h) - std::sin(latitude) * std::sin(dec)) /
                                 (std::cos(latitude) * std::cos(dec)));
            };
            const double noon = transit(0.0);
            const double set = transit(hourAngle(-0.8 * rad));
            const double dusk = transit(hourAngle(-10.0 * rad));
            // The morning times mirror the evening ones about noon. With noon near 04:00 UTC,
            // sunrise falls late on the day before, and ticksOfDay drops the date and keeps the
            // time.
            times[0] = ticksOfDay(noon - (dusk - noon));
            times[1] = ticksOfDay(noon - (set - noon));
            times[2] = ticksOfDay(set);
            times[3] = ticksOfDay(dusk);
            sum += static_cast<double>(up.y) + static_cast<double>(times[1]);
        }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(times);
}

struct Graphics {
    Graphics() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::RegisterGraphicsTypes(Engine::Service<Engine::TypeRegistry>());
    }
    Engine::Runtime runtime;
};

void SkyMesh(benchmark::State& state) {
    Graphics graphics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SrpCreateMesh::Create("Sky", 6, UVMode::Dome));
    }
}

/// The same sphere built by the same steps, but for the seam fixing.
void SkyMeshWithoutSeams(benchmark::State& state) {
    Graphics graphics;
    using Builder = SrpCreateMesh;
    constexpr int r = 1 << 6;
    constexpr Engine::Vector3 bottom{0, -1, 0};
    constexpr Engine::Vector3 top{0, 1, 0};
    constexpr Engine::Vector3 front{0, 0, 1};
    for (auto _ : state) {
        // With r = 64 this asks for 4 * 65 * 65 - 384 + 3 = 16519 vertices and 3 * 32768 = 98304
        // indices. The vertices are four copies of the bottom, 4 * i + 1 for each ring and four
        // copies of the top.
        MeshData m = Builder::CreateMesh("Sky", 4 * (r + 1) * (r + 1) - 6 * r + 3, 3 * (1 << (2 * 6 + 3)), "Dome");
        int v = 4;
        int t = 0;
        int vBottom = 0;
        for (int k = 0; k < 4; ++k) {
            m.Vertices[static_cast<size_t>(k)] = bottom;
        }
        for (int i = 1; i <= r; ++i) {
            const float p = static_cast<float>(i) / static_cast<float>(r);
            Engine::Vector3 from = Engine::Lerp(bottom, front, p);
            m.Vertices[static_cast<size_t>(v++)] = from;
            for (const Engine::Vector3& direction : Builder::directions) {
                t = Builder::CreateLowerStrip(m, i, v, vBottom, t);
                const Engine::Vector3 to = Engine::Lerp(bottom, direction, p);
                v = Builder::CreateVertexLine(m, from, to, i, v);
                // The ring below has i - 1 steps on each of its four sides. For i = 1 it is the
                // four copies of the bottom point, one to a side, so the step is 1 instead of 0.
                vBottom += i > 1 ? i - 1 : 1;
                from = to;
            }
            // Goes back to the first vertex of the ring just written, which becomes the lower edge
            // of the next strip. For i = 1 the ring fills indices 4 to 8, v is 9 and vBottom
            // becomes 4.
            vBottom = v - 4 * i - 1;
        }
        // Starts at r - 1 because the widest ring, r, was already written by the lower half. From
        // here on the ring below is the larger one, hence the step of i + 1 per side.
        for (int i = r - 1; i >= 1; --i) {
            const float p = static_cast<float>(i) / static_cast<float>(r);
            Engine::Vector3 from = Engine::Lerp(top, front, p);
            m.Vertices[static_cast<size_t>(v++)] = from;
            for (const Engine::Vector3& direction : Builder::directions) {
                t = Builder::CreateUpperStrip(m, i, v, vBottom, t);
                const Engine::Vector3 to = Engine::Lerp(top, direction, p);
                v = Builder::CreateVertexLine(m, from, to, i, v);
                vBottom += i + 1;
                from = to;
            }
            vBottom = v - 4 * i - 1;
        }
        // Closes the top with four triangles. vBottom is the start of the last ring, which has
        // five vertices, so k + 1 stays inside it; the copies of the top point take the last four
        // places, v to v + 3.
        for (int k = 0; k < 4; ++k) {
            m.Triangles[static_cast<size_t>(t++)] = vBottom + k;
            m.Triangles[static_cast<size_t>(t++)] = v + k;
            m.Triangles[static_cast<size_t>(t++)] = vBottom + k + 1;
            m.Vertices[static_cast<size_t>(v + k)] = top;
        }
        Builder::CreateNormals(m);
        Builder::CreateTangents(m);
        Builder::CreateUV(m, UVMode::Dome);
        m.Apply();
        benchmark::DoNotOptimize(m.Mesh);
    }
}

const Bench::Goal kSun("The sun's direction and day times for 1,000 instants, against the formulas inline on doubles",
                       SunForward, FormulasInline, 1.3);
const Bench::Goal kSky("The sky sphere at subdivision 6, against the same sphere without its seams fixed", SkyMesh,
                       SkyMeshWithoutSeams, 2.0);

}  // namespace
}  // namespace SrpEngine::SrpFeatures
