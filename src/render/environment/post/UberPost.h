#pragma once

#include "render/environment/post/PostProcessing.h"

namespace Engine {
class CommandBuffer;
class Material;
}  // namespace Engine

namespace SrpEngine {

struct UberConstantBuffer {
    static void Fill();

    static int bloomParams;
    static int bloomTexture;
    static int lensDirtTexture;
    static int lensDirtParams;
    static int lensDirtIntensity;
    static int lutParams;
    static int distortionParams;
    static int bloomKeyword;
    static int colorLutKeyword;
    static int userColorLutKeyword;
    static int distortionWaveKeyword;
};

/// One full-screen pass that adds bloom with its lens dirt, grades through the colour LUT and bends the picture
/// with the wave distortion, into the next intermediate or onto the camera's target.
class UberPost final : public IExecute, public IBlit {
public:
    explicit UberPost(UberData& data);

    void Execute(ProcessStep processStep, PipelineContext& context) override;
    void BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) override;

private:
    Engine::Ref<Engine::Material> SetupMaterial(PipelineContext& context, Engine::CommandBuffer& cmd);
    /// The bloom result is the one target that outlives the bloom step; it goes once the composite has read it.
    void ReleaseBloom(PipelineContext& context);

    UberData& uberData;
};

}  // namespace SrpEngine
