#include "render/core/passes/LightProbeUtility.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderSettings.h"

namespace SrpEngine {

void LightProbeUtility::SampleLightProbe(const Engine::Vector3& /*position*/, Engine::PropertySheet& block) {
    const std::array<Engine::Vector4, 7> sh = Engine::Service<Engine::RenderSettings>().PackedAmbientProbe();
    block.SetFloats(Engine::PropertyId("_AmbientProbe"), {&sh[0].x, sh.size() * 4},
                    Engine::PropertySheet::Kind::VectorArray);
}

void LightProbeUtility::SampleLightProbe(std::span<const Engine::Vector3> positions, Engine::PropertySheet& block) {
    if (!positions.empty()) {
        SampleLightProbe(positions.front(), block);
    }
}

}  // namespace SrpEngine
