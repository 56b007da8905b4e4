#pragma once

#include "render/environment/post/PostProcessing.h"

namespace Engine {
class RenderTexture;
}

namespace SrpEngine {

/// Property ids of the grading shaders.
struct ColorLutConstantBuffer {
    static void Fill();

    static int lutParams;
    static int colorBalance;
    static int colorLutTexture;
    static int hueSatCon;
    static int colorFilter;
    static int tonemapParams1;
    static int tonemapParams2;
    static int colorLookupKeyword;
    static int whiteBalanceKeyword;
    static int colorAdjustmentKeyword;
    static int tonemapNeutralKeyword;
};

/// Prepares the colour grading that the uber composite applies: a 32 x 32 x 32 lookup table laid out as a strip of
/// 32 tiles (1024 x 32), either the user's strip or one generated from white balance, colour adjustments and
/// neutral tone mapping. The generated table is kept across frames and cameras and built again only once marked
/// dirty: at construction, by ApplySetting, or when a profile was assigned to a volume.
class ColorLutPost final : public IPost, public IExecute {
public:
    /// Which grading components act for the camera; a flag set.
    enum ActiveFlag : int32_t {
        None = 0,
        ColorLookup = 1,
        WhiteBalance = 2,
        ColorAdjustment = 4,
        Tonemapping = 8,
    };

    static constexpr int lutHeight = 32;
    static constexpr int kLutWidth = lutHeight * lutHeight;

    explicit ColorLutPost(UberData& data);
    ~ColorLutPost() override;

    /// Marks the generated table dirty, so that the next camera with grading builds it again.
    void ApplySetting() { IsProcedureColorLutTextureDirty = true; }
    /// Asks every colour-grading step to build its generated table again, from outside the pipeline.
    static void RequestRebuild();

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    /// Grades on CamerRender; PipelineDispose lets the generated table go.
    void Execute(ProcessStep processStep, PipelineContext& context) override;
    void ApplyToUber(PipelineContext& context, int lutWidth, int lutHeightPixels, bool isUserColorLut);

    /// The white-balance coefficients in LMS space for a temperature and a tint, each -100 to 100; (1, 1, 1) for
    /// neither. Scales the cone responses of D65 towards the shifted illuminant.
    static Engine::Vector3 ColorBalanceToLMSCoeffs(float temperature, float tint);

    /// The generated table, or none while it is not built.
    const Engine::Ref<Engine::RenderTexture>& ProcedureTexture() const { return procedureColorLutTexture; }

private:
    void RenderUserLut(PipelineContext& context);
    void RenderProcedureLut(PipelineContext& context);
    void ReleaseProcedureTexture();

    UberData& uberData;
    Engine::Ref<SrpEngine::ColorLookup> colorLookup;
    Engine::Ref<SrpEngine::WhiteBalance> whiteBalance;
    Engine::Ref<ColorAdjustments> colorAdjustments;
    Engine::Ref<SrpEngine::Tonemapping> tonemapping;
    int32_t activeFlag = None;
    Engine::Ref<Engine::RenderTexture> procedureColorLutTexture;
    bool IsProcedureColorLutTextureDirty = true;
    uint64_t seenRebuildRequests = 0;
    int64_t prifilerSession = -1;  ///< The volumes' profile change counter seen last.
};

}  // namespace SrpEngine
