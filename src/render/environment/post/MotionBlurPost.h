#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// A full-screen sampled blur of the whole picture, drawn from the current intermediate into the next one.
class MotionBlurPost final : public IPost, public IExecute {
public:
    /// Property ids of the motion-blur shader.
    struct MotionBlurConstantBuffer {
        static void Fill();

        static int mainTex;
        static int blurDist;      ///< "_fSampleDist".
        static int blurStrength;  ///< "_fSampleStrength".
    };

    MotionBlurPost() { MotionBlurConstantBuffer::Fill(); }

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

private:
    Engine::Ref<MotionBlur> blur;
};

}  // namespace SrpEngine
