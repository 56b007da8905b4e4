/*
 * Hands out a side's shared sun registry through Engine::Service, and instantiates the template
 * for both sides so that other sources can link to it.
 */
#include "render/environment/atmosphere/VolumLightSys.h"

#include "engine/base/Service.h"
#include "render/environment/atmosphere/CelestialObject.h"

namespace SrpEngine::SrpFeatures {

template <SkySide kSide>
VolumLightSysOf<kSide>& VolumLightSysOf<kSide>::Instance() {
    return Engine::Service<VolumLightSysOf>();
}

template class VolumLightSysOf<SkySide::Game>;
template class VolumLightSysOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
