#pragma once

#include "engine/object/Ref.h"
#include "render/environment/atmosphere/SunSides.h"

namespace SrpEngine::SrpFeatures {

/// The process's sun, for the day-night profile, the fog profiles and the light manager. It keeps the last sun
/// registered, also after that sun is disabled or destroyed; a destroyed one reads as none.
template <SkySide kSide>
class VolumLightSysOf {
public:
    static VolumLightSysOf& Instance();

    void Init(const Engine::Ref<SunObjectOf<kSide>>& sun) { sunObject = sun; }

    Engine::Ref<SunObjectOf<kSide>> sunObject;
};

using VolumLightSys = VolumLightSysOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine {
/// The game side's sun registry.
using VolumLightSys = SrpFeatures::VolumLightSysOf<SrpFeatures::SkySide::Game>;
}  // namespace SrpEngine
