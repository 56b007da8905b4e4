#pragma once

#include <array>
#include <string>

#include "engine/graphics/CommandBuffer.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {

/// Blurs the camera's active colour target down a pyramid of half-size textures, with a vertical and a horizontal
/// Gaussian step per level, and back up; the result goes into tag + "_GrabCache" at half size, or into its owner's
/// target.
class QVBlur final : public IFeature {
public:
    static constexpr int kPyramidLevels = 10;

    struct Level {
        int ver = -1;
        int hor = -1;
    };

    explicit QVBlur(const std::string& tag);

    /// `radius` in 1/512 of the texture; `iteration` is held to the pyramid's 0 to 10 levels.
    void SetValueAll(float radius, int iteration);
    void SetOverrideDestRt(const Engine::RenderTargetIdentifier& target) { overrideDestRt = target; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
    }

    float GaussianMaxRadius() const { return gaussianMaxRadius; }
    int Count() const { return count; }
    const std::string& Tag() const { return tag; }

private:
    void Blur(PipelineContext& context);

    int offsetsID;
    float gaussianMaxRadius = 0.0f;
    int count = 0;
    std::array<Level, kPyramidLevels> m_Pyramid;
    std::string tag;
    std::string bufferName;
    Engine::RenderTargetIdentifier overrideDestRt = RenderTarget::None();
    RenderTargetHandle rtHandle;
};

}  // namespace SrpEngine
