#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// A zoom blur of the picture around a point of the screen, with an optional shake and a colour-tinted distortion,
/// drawn from the current intermediate into the next one with the pipeline's radial-blur material.
class RadiaBlurPost final : public IPost, public IExecute {
public:
    /// Property ids of the radial-blur material.
    struct RadiaBlurConstantBuffer {
        static void Fill();

        static int mainTex;
        static int blurFactor;
        static int blurCenter;
        static int shakeStrength;
        static int additionalColor;
        static int distortSpeed;
        static int distortStrength;
        static int distortionKeyword;
    };

    RadiaBlurPost() { RadiaBlurConstantBuffer::Fill(); }

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

private:
    Engine::Ref<RadiaBlur> blur;
};

}  // namespace SrpEngine
