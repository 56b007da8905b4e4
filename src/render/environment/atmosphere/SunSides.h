#pragma once

namespace SrpEngine::SrpFeatures {

/// Which of the two copies of the sky classes a class belongs to: the game's own, or the render engine's. The two
/// behave alike and differ only in their names and in whom they call.
enum class SkySide { Game, Engine };

template <SkySide kSide>
class CelestialObjectOf;
template <SkySide kSide>
class SunObjectOf;
template <SkySide kSide>
class DayNightCycleProfileOf;
template <SkySide kSide>
class VolumLightSysOf;

}  // namespace SrpEngine::SrpFeatures
