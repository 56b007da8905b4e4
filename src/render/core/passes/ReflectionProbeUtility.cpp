/*
 * Fills a property sheet with the data of up to two reflection probes. SampleReflectionProbe walks
 * the enabled probes, tests them against the planes of the context's culling results and hands
 * each accepted one to UpdateReflectionProbeMaterialProperty, which writes its texture, intensity,
 * box and position under the property names of its slot. Those names are interned in a shared
 * service, so a draw does not look them up by string again.
 */
#include "render/core/passes/ReflectionProbeUtility.h"

#include <array>

#include "engine/base/Service.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine {
namespace {

/// The property ids of one slot, interned once per runtime.
struct SlotIds {
    // The slots in ReflectionProbeIds are initialised by position, so these fields must keep the
    // order in which the names are listed there.
    int cube;
    int decode;
    int boxMin;
    int boxMax;
    int position;
};

struct ReflectionProbeIds {
    std::array<SlotIds, 2> slots{{
        {Engine::PropertyId("_ReflectionCube"), Engine::PropertyId("_ReflectionCube_HDR"),
         Engine::PropertyId("_ReflectionProbeBoxMin"), Engine::PropertyId("_ReflectionProbeBoxMax"),
         Engine::PropertyId("_ReflectionProbePosition")},
        {Engine::PropertyId("_ReflectionCube1"), Engine::PropertyId("_ReflectionCube1_HDR"),
         Engine::PropertyId("_ReflectionProbeBoxMin1"), Engine::PropertyId("_ReflectionProbeBoxMax1"),
         Engine::PropertyId("_ReflectionProbePosition1")},
    }};
};

}  // namespace

void ReflectionProbeUtility::SampleReflectionProbe(const PipelineContext& context, Engine::PropertySheet& block) {
    if (!context.cullingResults) {
        return;
    }
    const Engine::ScriptableCullingParameters& parameters = context.cullingResults->Parameters();
    // The plane array can be longer than the count in use, so the test is limited to the first
    // cullingPlaneCount entries.
    const std::span<const Engine::Plane> planes(parameters.planes.data(),
                                                static_cast<size_t>(parameters.cullingPlaneCount));
    int taken = 0;
    for (const Engine::ReflectionProbe* probe : Engine::ReflectionProbe::EnabledProbes()) {
        if (taken == 2) {
            break;
        }
        if (!probe->ProbeTexture() || !Engine::TestPlanes(planes, probe->WorldBounds())) {
            continue;
        }
        // The counter rises for accepted probes only, so a skipped one leaves no gap: if the first
        // probe has no texture and the next two pass, they get slots 0 and 1. A slot that no probe
        // reaches is not written.
        UpdateReflectionProbeMaterialProperty(block, *probe, taken++, 1.0f);
    }
}

void ReflectionProbeUtility::UpdateReflectionProbeMaterialProperty(Engine::PropertySheet& block,
                                                                   const Engine::ReflectionProbe& probe,
                                                                   int effectiveProbeIndex, float weight) {
    if (effectiveProbeIndex != 0 && effectiveProbeIndex != 1) {
        return;
    }
    const SlotIds& ids = Engine::Service<ReflectionProbeIds>().slots[static_cast<size_t>(effectiveProbeIndex)];
    const Engine::Bounds bounds = probe.WorldBounds();
    block.SetTexture(ids.cube, probe.ProbeTexture());
    block.SetVector(ids.decode, Engine::Vector4(probe.intensity, 1.0f, 0.0f, 0.0f));
    block.SetVector(ids.boxMin, Engine::Vector4(bounds.Min(), effectiveProbeIndex == 0 ? weight : 0.0f));
    block.SetVector(ids.boxMax, Engine::Vector4(bounds.Max(), 0.0f));
    block.SetVector(ids.position, Engine::Vector4(probe.GetTransform().Position(), 0.0f));
}

}  // namespace SrpEngine
