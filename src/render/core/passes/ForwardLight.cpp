/*
 * Publishes the lights of each camera as global shader constants. The frame start resets them,
 * then each camera step stores the visible lights and the main light's index in the context,
 * removes the main light from the per-object index map and writes the constants. The map and the
 * additional-light arrays must number the lights alike, so both skip the main light and stop at
 * the same cap. The live instance registers itself in a service slot, through which the static
 * UpdateMaterialBlock finds the latest count.
 */
#include "render/core/passes/ForwardLight.h"

#include "engine/base/Service.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine {

namespace {

// A plain pointer without ownership: the constructor sets it and the destructor clears it.
struct ForwardLightInstance {
    ForwardLight* impl = nullptr;
};

}  // namespace

ForwardLight::LightConstantBuffer::LightConstantBuffer()
    : MainLightDirection(Engine::PropertyId("_MainLightDirection")),
      MainLightColor(Engine::PropertyId("_MainLightColor")),
      MainLightInstensity(Engine::PropertyId("_MainLightInstensity")),
      AdditionalLightsCount(Engine::PropertyId("_AdditionalLightsCount")),
      AdditionalLightsColor(Engine::PropertyId("_AdditionalLightsColor")),
      AdditionalLightsPosition(Engine::PropertyId("_AdditionalLightsPosition")),
      AdditionalLightsAttenuation(Engine::PropertyId("_AdditionalLightsAttenuation")),
      AdditionalLightsPixel(Engine::PropertyId("_ADDITIONAL_LIGHTS")),
      MixedLightingSubtractive(Engine::PropertyId("_MIXED_LIGHTING_SUBTRACTIVE")),
      LightIndices(Engine::PropertyId("_LightIndices")),
      LightData(Engine::PropertyId("_LightData")) {}

const ForwardLight::LightConstantBuffer& ForwardLight::Ids() {
    return Engine::Service<LightConstantBuffer>();
}

ForwardLight* ForwardLight::Impl() {
    return Engine::Service<ForwardLightInstance>().impl;
}

// The arrays get their full size here and keep it, so each upload hands over all 32 entries; the
// separate count tells how many belong to the current camera.
ForwardLight::ForwardLight()
    : additionalLightPositions(maxAdditionalLightCount, Engine::Vector4(0.0f)),
      additionalLightColors(maxAdditionalLightCount, Engine::Vector4(0.0f)),
      additionalLightAttenuations(maxAdditionalLightCount, Engine::Vector4(0.0f)) {
    Engine::Service<ForwardLightInstance>().impl = this;
}

// The slot is cleared only while it still points here, so destroying an older instance does not
// unregister a newer one.
ForwardLight::~ForwardLight() {
    // Also at the runtime's end, when the slot may be gone already.
    if (auto* slot = Engine::ExistingService<ForwardLightInstance>(); slot && slot->impl == this) {
        slot->impl = nullptr;
    }
}

void ForwardLight::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep == ProcessStep::MonitorRenderBegin) {
        ClearLightState(context);
    } else if (processStep == ProcessStep::CamerRender) {
        SetupCamera(context);
    }
}

// The zeroed main light matters because SetupMainLightConstants writes nothing when a camera has
// no directional main light; without this reset the last frame's light would go on shining.
void ForwardLight::ClearLightState(PipelineContext& context) {
    const auto buffer = Engine::CommandBufferPool::Get("ClearLightState");
    buffer->SetGlobalVector(Ids().AdditionalLightsCount, Engine::Vector4(0.0f));
    buffer->SetShaderKeyword(Ids().AdditionalLightsPixel, false);
    buffer->SetShaderKeyword(Ids().MixedLightingSubtractive, false);
    buffer->SetGlobalVector(Ids().MainLightDirection, Engine::Vector4(0.0f));
    buffer->SetGlobalVector(Ids().MainLightColor, Engine::Vector4(0.0f));
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
}

// The list and the index go into the context first, since the three setup steps read them there,
// as does the main shadowmap later. Without culling results the context and the constants stay as
// they were.
void ForwardLight::SetupCamera(PipelineContext& context) {
    if (!context.cullingResults) {
        return;
    }
    context.visibleLights = &context.cullingResults->VisibleLights();
    context.mainLightIndex = RenderPipelineUtil::GetMainLightIndex(context);
    const auto buffer = Engine::CommandBufferPool::Get("Setup Light Constants");
    ReSetupLightIndices(context);
    SetupMainLightConstants(*buffer, context);
    SetupAdditionalLightConstants(*buffer, context);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
}

// With four visible lights, main light 1 and the map 0, 1, 2, 3, the result is 0, -1, 1, 2. The
// remaining numbers are the slots that SetupAdditionalLightConstants fills, so a change to the
// skipping or the cap in one method must be made in the other.
void ForwardLight::ReSetupLightIndices(PipelineContext& context) {
    // Visible lights come first in the map; the main light leaves it and the lights after it move down one slot.
    lightIndexMap = context.cullingResults->LightIndexMap();
    const int visible = static_cast<int>(context.visibleLights->size());
    const int size = static_cast<int>(lightIndexMap.size());
    int taken = 0;
    int skipped = 0;
    for (int j = 0; j < visible && j < size && taken < maxAdditionalLightCount; ++j) {
        if (j == context.mainLightIndex) {
            lightIndexMap[static_cast<size_t>(j)] = -1;
            ++skipped;
        } else {
            lightIndexMap[static_cast<size_t>(j)] -= skipped;
            ++taken;
        }
    }
    // Each turn of the loop above raised exactly one of the two counters, so their sum is the
    // first entry that it did not reach. Lights past the cap and the entries after the visible
    // lights are switched off with -1.
    for (int j = taken + skipped; j < size; ++j) {
        lightIndexMap[static_cast<size_t>(j)] = -1;
    }
    context.cullingResults->SetLightIndexMap(lightIndexMap);
}

void ForwardLight::SetupMainLightConstants(Engine::CommandBuffer& buffer, PipelineContext& context) {
    const auto& lights = *context.visibleLights;
    const int index = context.mainLightIndex;
    if (index < 0 || index >= static_cast<int>(lights.size()) ||
        lights[static_cast<size_t>(index)].lightType != Engine::LightType::Directional) {
        return;
    }
    const Engine::VisibleLight& mainLight = lights[static_cast<size_t>(index)];
    // The third column is the light's z axis; negated, it points from the scene towards the light.
    const Engine::Vector3 direction = -Engine::Vector3(mainLight.localToWorldMatrix[2]);
    buffer.SetGlobalVector(Ids().MainLightDirection, Engine::Vector4(Engine::Normalized(direction), 0.0f));
    buffer.SetGlobalColor(Ids().MainLightColor, mainLight.finalColor);
    const Engine::Light* light = mainLight.light.Get();
    // Direction and colour come from the culling data and are already written; intensity and the
    // subtractive state need the light object itself.
    if (!light) {
        return;
    }
    buffer.SetGlobalFloat(Ids().MainLightInstensity, light->intensity);
    if (light->lightmapBakeType == Engine::LightmapBakeType::Mixed &&
        light->mixedLightingMode == Engine::MixedLightingMode::Subtractive &&
        light->shadows != Engine::LightShadows::None) {
        // Only the frame start switches it off again.
        buffer.SetShaderKeyword(Ids().MixedLightingSubtractive, true);
    }
}

// Fills the slots from 0 upwards, in the order of the visible lights. The fourth component tells
// the kinds apart: 0 marks a direction, 1 a position in the world.
void ForwardLight::SetupAdditionalLightConstants(Engine::CommandBuffer& buffer, PipelineContext& context) {
    const auto& lights = *context.visibleLights;
    int count = 0;
    for (int j = 0; j < static_cast<int>(lights.size()) && count < maxAdditionalLightCount; ++j) {
        if (j == context.mainLightIndex) {
            continue;
        }
        const Engine::VisibleLight& light = lights[static_cast<size_t>(j)];
        const auto slot = static_cast<size_t>(count++);
        additionalLightColors[slot] = light.finalColor.ToVector();
        if (light.lightType == Engine::LightType::Directional) {
            additionalLightPositions[slot] = Engine::Vector4(-Engine::Vector3(light.localToWorldMatrix[2]), 0.0f);
        } else {
            additionalLightPositions[slot] = Engine::Vector4(Engine::Vector3(light.localToWorldMatrix[3]), 1.0f);
            additionalLightAttenuations[slot].x = light.range;
        }
    }
    // Keyword and count are written even for zero lights, otherwise a camera without any would
    // inherit those of the camera before it. The arrays can then stay as they are, since the count
    // covers none of their entries.
    buffer.SetShaderKeyword(Ids().AdditionalLightsPixel, count > 0);
    buffer.SetGlobalVector(Ids().AdditionalLightsCount, Engine::Vector4(static_cast<float>(count), 0.0f, 0.0f, 0.0f));
    if (count > 0) {
        buffer.SetGlobalVectorArray(Ids().AdditionalLightsColor, additionalLightColors);
        buffer.SetGlobalVectorArray(Ids().AdditionalLightsPosition, additionalLightPositions);
        buffer.SetGlobalVectorArray(Ids().AdditionalLightsAttenuation, additionalLightAttenuations);
    }
    additionalLightCount = count;
    context.additionalLightCount = count;
}

// Stands in for the per-object light indices with the fixed slots 0 to 7, passed as two vectors or
// eight floats. They refer to the arrays of the camera that was set up last, so call it after that
// camera's SetupCamera. Without an instance the count is 0.
void ForwardLight::UpdateMaterialBlock(Engine::PropertySheet& block) {
    static constexpr std::array<Engine::Vector4, 2> kSlots = {{{0, 1, 2, 3}, {4, 5, 6, 7}}};
    block.SetFloats(Ids().LightIndices, {&kSlots[0].x, kSlots.size() * 4}, Engine::PropertySheet::Kind::VectorArray);
    const ForwardLight* impl = Impl();
    const float count = impl ? static_cast<float>(impl->additionalLightCount) : 0.0f;
    block.SetVector(Ids().LightData, Engine::Vector4(0.0f, count, 1.0f, 0.0f));
}

}  // namespace SrpEngine
