/*
 * Turns interpolated light probes into shader vectors, seven per point, and stores them in the
 * caller's property sheet. The single-point form keeps its data on the stack, while the
 * many-points form refills two lists held in a service, so its calls must not overlap.
 */
#include "render/core/passes/LightProbeUtility.h"

#include <vector>

#include "engine/base/Service.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/PropertySheet.h"

namespace SrpEngine {
namespace {

/// Interned once, with the lists that the many-points form reuses.
struct ProbeSampling {
    int ambientProbe = Engine::PropertyId("_AmbientProbe");
    int instanceProbes = Engine::PropertyId("_InstanceProbes");
    std::vector<Engine::SphericalHarmonicsL2> probes;
    std::vector<Engine::Vector4> packed;
};

}  // namespace

void LightProbeUtility::SampleLightProbe(const Engine::Vector3& position, Engine::PropertySheet& block) {
    const ProbeSampling& sampling = Engine::Service<ProbeSampling>();
    const std::array<Engine::Vector4, 7> sh =
        Engine::PackSphericalHarmonics(Engine::LightProbes::GetInterpolatedProbe(position, nullptr), 1.0f);
    block.SetFloats(sampling.ambientProbe, {&sh[0].x, sh.size() * 4}, Engine::PropertySheet::Kind::VectorArray);
}

void LightProbeUtility::SampleLightProbe(std::span<const Engine::Vector3> positions, Engine::PropertySheet& block) {
    // The sheet keeps its earlier values, and the access to the first packed element below needs
    // at least one point.
    if (positions.empty()) {
        return;
    }
    ProbeSampling& sampling = Engine::Service<ProbeSampling>();
    Engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(positions, sampling.probes);
    sampling.packed.clear();
    for (const Engine::SphericalHarmonicsL2& probe : sampling.probes) {
        const std::array<Engine::Vector4, 7> sh = Engine::PackSphericalHarmonics(probe, 1.0f);
        // Point i starts at vector 7 * i, so point 2 begins at vector 14.
        sampling.packed.insert(sampling.packed.end(), sh.begin(), sh.end());
    }
    // The size is counted in floats: three points make 21 vectors, or 84 floats.
    block.SetFloats(sampling.instanceProbes, {&sampling.packed[0].x, sampling.packed.size() * 4},
                    Engine::PropertySheet::Kind::VectorArray);
    // Draws that are not instanced read the first point's light.
    block.SetFloats(sampling.ambientProbe, {&sampling.packed[0].x, 7 * 4}, Engine::PropertySheet::Kind::VectorArray);
}

}  // namespace SrpEngine
