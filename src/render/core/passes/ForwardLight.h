#pragma once

#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace Engine {
class CommandBuffer;
class PropertySheet;
}  // namespace Engine

namespace SrpEngine {

/// The forward lights of each camera: picks the main light, writes its constants and those of at most 32
/// additional lights, and rewrites the per-object light-index map so that the main light is not in it. The
/// constants are global and persist between cameras: the frame start clears the main light and the counts once.
class ForwardLight final : public IExecute {
public:
    static constexpr int maxAdditionalLightCount = 32;

    /// The shader property and keyword ids, interned once per runtime.
    struct LightConstantBuffer {
        LightConstantBuffer();

        int MainLightDirection;
        int MainLightColor;
        int MainLightInstensity;
        int AdditionalLightsCount;
        int AdditionalLightsColor;
        int AdditionalLightsPosition;
        int AdditionalLightsAttenuation;
        int AdditionalLightsPixel;
        int MixedLightingSubtractive;
        int LightIndices;
        int LightData;
    };

    static const LightConstantBuffer& Ids();

    ForwardLight();
    ~ForwardLight() override;
    ForwardLight(const ForwardLight&) = delete;
    ForwardLight& operator=(const ForwardLight&) = delete;

    /// The instance that the forward renderer made, or null.
    static ForwardLight* Impl();

    void Execute(ProcessStep processStep, PipelineContext& context) override;

    /// For a custom draw of the current camera: lights each object with the camera's first eight additional lights.
    static void UpdateMaterialBlock(Engine::PropertySheet& block);

    int AdditionalLightCount() const { return additionalLightCount; }

private:
    void ClearLightState(PipelineContext& context);
    void SetupCamera(PipelineContext& context);
    void ReSetupLightIndices(PipelineContext& context);
    void SetupMainLightConstants(Engine::CommandBuffer& buffer, PipelineContext& context);
    void SetupAdditionalLightConstants(Engine::CommandBuffer& buffer, PipelineContext& context);

    std::vector<Engine::Vector4> additionalLightPositions;
    std::vector<Engine::Vector4> additionalLightColors;
    std::vector<Engine::Vector4> additionalLightAttenuations;
    std::vector<int> lightIndexMap;  ///< Reused for each camera's rewrite.
    int additionalLightCount = 0;
};

}  // namespace SrpEngine
