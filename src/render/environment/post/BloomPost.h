#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// Property ids of the bloom shader: its parameters, the low mip of the upsample and the pyramid's targets.
struct BloomConstantBuffer {
    static constexpr int kMaxLevels = 8;
    static void Fill();

    static int bloomParams;
    static int mainTexLowMip;
    static int bloomMipUp[kMaxLevels];
    static int bloomMipDown[kMaxLevels];
};

/// Extracts the bright parts of the picture, blurs them down a pyramid and combines it back up, for the uber
/// composite to add.
class BloomPost final : public IPost, public IExecute {
public:
    explicit BloomPost(UberData& data);

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

    /// Levels of a pyramid whose first level is width x height: one per halving down to about 4 pixels, within
    /// the setting's size and 8.
    static int LevelCount(int width, int height, int pyramidSize);
    /// Scale (x, y) and offset (z, w) that fit a dirt texture of that aspect over the screen without stretching.
    static Engine::Vector4 DirtScaleOffset(float dirtRatio, float screenRatio);

private:
    void Render(PipelineContext& context);

    UberData& uberData;
    Engine::Ref<Bloom> bloom;
};

}  // namespace SrpEngine
