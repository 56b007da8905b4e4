/*
 * Supplies the colour lookup table that the uber composite grades the picture with. IsOpening
 * comes first: it reads the volume components, notes in activeFlag which of them take part, and
 * marks the cached table dirty when profiles changed or a rebuild was requested. Execute then
 * binds either the user's own strip or a table drawn from white balance, colour adjustment and
 * tonemapping values. Both paths publish their parameters through ApplyToUber. The drawn table is
 * kept between frames and goes back to the pool when dirty, on pipeline disposal or in the
 * destructor.
 */
#include "render/environment/post/ColorLutPost.h"

#include <cmath>

#include "engine/base/Service.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/TemporaryTextures.h"
#include "engine/graphics/Texture.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

int ColorLutConstantBuffer::lutParams = -1;
int ColorLutConstantBuffer::colorBalance = -1;
int ColorLutConstantBuffer::colorLutTexture = -1;
int ColorLutConstantBuffer::hueSatCon = -1;
int ColorLutConstantBuffer::colorFilter = -1;
int ColorLutConstantBuffer::tonemapParams1 = -1;
int ColorLutConstantBuffer::tonemapParams2 = -1;
int ColorLutConstantBuffer::colorLookupKeyword = -1;
int ColorLutConstantBuffer::whiteBalanceKeyword = -1;
int ColorLutConstantBuffer::colorAdjustmentKeyword = -1;
int ColorLutConstantBuffer::tonemapNeutralKeyword = -1;

void ColorLutConstantBuffer::Fill() {
    lutParams = Engine::PropertyId("_Lut_Params");
    colorBalance = Engine::PropertyId("_ColorBalance");
    colorLutTexture = Engine::PropertyId("_ColorLutTexture");
    hueSatCon = Engine::PropertyId("_HueSatCon");
    colorFilter = Engine::PropertyId("_ColorFilter");
    tonemapParams1 = Engine::PropertyId("_TonemapParams1");
    tonemapParams2 = Engine::PropertyId("_TonemapParams2");
    colorLookupKeyword = Engine::PropertyId("_COLOR_LOOKUP");
    whiteBalanceKeyword = Engine::PropertyId("_WHITE_BALANCE");
    colorAdjustmentKeyword = Engine::PropertyId("_COLOR_ADJUSTMENT");
    tonemapNeutralKeyword = Engine::PropertyId("_TONEMAP_NEUTRAL");
}

namespace {

/// A chromaticity of the CIE 1931 diagram as cone responses (the CAT02 matrix), at a luminance of 1.
Engine::Vector3 CIExyToLMS(float x, float y) {
    // With Y fixed at 1, X = x / y and Z = (1 - x - y) / y, so y must not be zero. The D65 point
    // (0.31271, 0.32902) gives X = 0.9504 and Z = 1.0889.
    const float Y = 1.0f;
    const float X = Y * x / y;
    const float Z = Y * (1.0f - x - y) / y;
    return {0.7328f * X + 0.4296f * Y - 0.1624f * Z, -0.7036f * X + 1.6975f * Y + 0.0061f * Z,
            0.0030f * X + 0.0136f * Y + 0.9834f * Z};
}

}  // namespace

Engine::Vector3 ColorLutPost::ColorBalanceToLMSCoeffs(float temperature, float tint) {
    // The temperature moves the illuminant along the daylight locus from D65, the tint across it.
    const float t1 = temperature / 60.0f;
    const float t2 = tint / 60.0f;
    // The two directions have different slopes: a temperature of -60 raises x by 0.1 to 0.41271,
    // while +60 lowers it by 0.05 to 0.26271.
    const float x = 0.31271f - t1 * (t1 < 0.0f ? 0.1f : 0.05f);
    const float standardIlluminantY = 2.87f * x - 3.0f * x * x - 0.27509507f;
    const float y = standardIlluminantY + t2 * 0.05f;
    const Engine::Vector3 d65(0.949237f, 1.03542f, 1.08728f);
    const Engine::Vector3 shifted = CIExyToLMS(x, y);
    // The division is per component and yields a gain for each cone response. With temperature and
    // tint at 0 the shifted white is D65 itself, so the gains are about 1 and colours stay as they
    // are.
    return d65 / shifted;
}

ColorLutPost::ColorLutPost(UberData& data) : uberData(data) {
    ColorLutConstantBuffer::Fill();
}

ColorLutPost::~ColorLutPost() {
    ReleaseProcedureTexture();
}

namespace {

/// How many rebuilds were asked for, so that each step sees every request once.
struct ColorLutRebuildRequests {
    uint64_t count = 0;
};

}  // namespace

// Touches no texture itself. Each instance compares the shared count with the one it last saw, so
// the rebuild happens after its next IsOpening that passes the settings check.
void ColorLutPost::RequestRebuild() {
    ++Engine::Service<ColorLutRebuildRequests>().count;
}

bool ColorLutPost::IsOpening(PipelineContext& context) {
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::ColorLut)) {
        return false;
    }
    const auto counter = static_cast<int64_t>(Engine::Service<Engine::VolumeManager>().ProfileChangeCounter());
    // Tested for inequality, since what matters is that the counter moved: the values baked into
    // the table may then be outdated.
    if (counter != prifilerSession) {
        IsProcedureColorLutTextureDirty = true;
        prifilerSession = counter;
    }
    if (const uint64_t requests = Engine::Service<ColorLutRebuildRequests>().count; requests != seenRebuildRequests) {
        IsProcedureColorLutTextureDirty = true;
        seenRebuildRequests = requests;
    }
    Engine::VolumeStack& stack = PostStack();
    colorLookup = stack.GetComponent<SrpEngine::ColorLookup>();
    whiteBalance = stack.GetComponent<SrpEngine::WhiteBalance>();
    colorAdjustments = stack.GetComponent<ColorAdjustments>();
    tonemapping = stack.GetComponent<SrpEngine::Tonemapping>();
    // Rebuilt from nothing on each pass, so that a component switched off since the last frame
    // drops out.
    activeFlag = None;
    if (colorLookup && colorLookup->ValidateLUT()) {
        activeFlag |= ColorLookup;
    }
    if (whiteBalance && whiteBalance->IsActive()) {
        activeFlag |= WhiteBalance;
    }
    if (colorAdjustments && colorAdjustments->IsActive()) {
        activeFlag |= ColorAdjustment;
    }
    if (tonemapping && tonemapping->IsActive()) {
        activeFlag |= Tonemapping;
    }
    return activeFlag != None;
}

void ColorLutPost::Execute(ProcessStep processStep, PipelineContext& context) {
    // Comes before the activeFlag test, so the texture is returned even when no grading is active
    // at disposal.
    if (processStep == ProcessStep::PipelineDispose) {
        ReleaseProcedureTexture();
        return;
    }
    if (processStep != ProcessStep::CamerRender || activeFlag == None || !context.context) {
        return;
    }
    // A user strip excludes the drawn table: white balance, adjustment and tonemapping flags have
    // no effect on the choice while the lookup is active.
    if ((activeFlag & ColorLookup) != 0) {
        RenderUserLut(context);
    } else {
        RenderProcedureLut(context);
    }
}

// Nothing is drawn here; the strip is bound as it is. Its own size is not read, so the parameters
// assume the same width and height as the drawn table. The ColorLookup flag guarantees that
// colorLookup is set.
void ColorLutPost::RenderUserLut(PipelineContext& context) {
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing ColorLut");
    cmd->SetGlobalTexture(ColorLutConstantBuffer::colorLutTexture, colorLookup->texture.Value());
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    ApplyToUber(context, kLutWidth, lutHeight, true);
}

// Sets up the material, redraws the table if there is none, and binds it. The parameters are
// written on each run, but they reach the table's texels only when a build follows.
void ColorLutPost::RenderProcedureLut(PipelineContext& context) {
    const Engine::Ref<Engine::Material> material =
        context.resources ? context.TryGetSharedMaterial(context.resources->postShaders.colorLut) : nullptr;
    if (!material) {
        return;
    }
    constexpr auto kHeight = static_cast<float>(lutHeight);
    // Holds the height, half a texel in each direction, and a stretch factor. Texel positions
    // start half a texel in, so once that is subtracted they end short of 1: a height of 32 would
    // end at 31/32, and the factor 32/31 brings that to 1.
    material->SetVector(
        ColorLutConstantBuffer::lutParams,
        Engine::Vector4(kHeight, 0.5f / static_cast<float>(kLutWidth), 0.5f / kHeight, kHeight / (kHeight - 1.0f)));
    using Ids = ColorLutConstantBuffer;
    // The material is shared and keeps its keywords between runs, so those of effects no longer
    // active have to be cleared before the current ones are set.
    for (const int keyword :
         {Ids::colorLookupKeyword, Ids::whiteBalanceKeyword, Ids::colorAdjustmentKeyword, Ids::tonemapNeutralKeyword}) {
        material->SetKeyword(keyword, false);
    }
    bool applies = false;
    if ((activeFlag & WhiteBalance) != 0) {
        material->SetKeyword(Ids::whiteBalanceKeyword, true);
        const Engine::Vector3 balance =
            ColorBalanceToLMSCoeffs(whiteBalance->temperature.Value(), whiteBalance->tint.Value());
        material->SetVector(ColorLutConstantBuffer::colorBalance, Engine::Vector4(balance, 0.0f));
        applies = true;
    }
    if ((activeFlag & ColorAdjustment) != 0) {
        material->SetKeyword(Ids::colorAdjustmentKeyword, true);
        // Converts the settings into shader units: a hue shift of 90 degrees becomes 0.25 of a
        // turn, a saturation of -100 becomes 0, and a contrast of 50 becomes a factor of 1.5.
        material->SetVector(ColorLutConstantBuffer::hueSatCon,
                            Engine::Vector4(colorAdjustments->hueShift.Value() / 360.0f,
                                            colorAdjustments->saturation.Value() / 100.0f + 1.0f,
                                            colorAdjustments->contrast.Value() / 100.0f + 1.0f, 0.0f));
        material->SetVector(ColorLutConstantBuffer::colorFilter,
                            colorAdjustments->colorFilter.Value().Linear().ToVector());
        applies = true;
    }
    // Tonemapping in another mode sets no keyword and leaves applies alone, so by itself it does
    // not switch the table on in the composite.
    if ((activeFlag & Tonemapping) != 0 && tonemapping->mode.Value() == TonemappingMode::Neutral) {
        material->SetKeyword(Ids::tonemapNeutralKeyword, true);
        material->SetVector(ColorLutConstantBuffer::tonemapParams1,
                            Engine::Vector4(tonemapping->factorA.Value(), tonemapping->factorB.Value(),
                                            tonemapping->factorC.Value(), tonemapping->factorD.Value()));
        material->SetVector(ColorLutConstantBuffer::tonemapParams2,
                            Engine::Vector4(tonemapping->factorE.Value(), tonemapping->factorF.Value(),
                                            tonemapping->whiteLevel.Value(), tonemapping->whiteClip.Value()));
        applies = true;
    }
    // Dropping the texture is what triggers the rebuild, because the build test below looks for an
    // empty reference.
    if (IsProcedureColorLutTextureDirty) {
        IsProcedureColorLutTextureDirty = false;
        ReleaseProcedureTexture();
    }
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing ColorLut");
    const bool build = !procedureColorLutTexture;
    if (build) {
        Engine::RenderTextureDescriptor descriptor;
        descriptor.width = kLutWidth;
        descriptor.height = lutHeight;
        descriptor.colorFormat = static_cast<Engine::RenderTextureFormat>(
            RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, false));
        procedureColorLutTexture = Engine::RenderTexture::GetTemporary(descriptor);
        procedureColorLutTexture->SetName("ProcedureColorLutTexture");
        // Clamping keeps lookups at the edge of the table from blending with texels of the
        // opposite edge.
        procedureColorLutTexture->SetWrapMode(Engine::TextureWrapMode::Clamp);
        procedureColorLutTexture->SetFilter(Engine::FilterMode::Bilinear);
    }
    // Bound on every run of this path: a user strip of another camera or frame may hold the name.
    cmd->SetGlobalTexture(ColorLutConstantBuffer::colorLutTexture, {procedureColorLutTexture, -1, false});
    if (build) {
        // The shader computes the table from the texel position alone, so the draw reads no texture: drawing the
        // table from itself would read the target being written.
        cmd->Blit(RenderTarget::None(), {procedureColorLutTexture, -1, false}, material, -1);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    // A run that merely binds the cached table has not changed the render target, so there is
    // nothing to restore.
    if (build) {
        RenderTarget::Instance()->RevertRenderTarget(context);
    }
    if (applies) {
        ApplyToUber(context, kLutWidth, lutHeight, false);
    }
}

void ColorLutPost::ApplyToUber(PipelineContext& /*context*/, int lutWidth, int lutHeightPixels, bool isUserColorLut) {
    uberData.colorLutIsActed = true;
    uberData.isUserColorLut = isUserColorLut;
    // The last component means two things, told apart by isUserColorLut: the blend share of a user
    // strip, or an exposure multiplier. Exposure counts in stops, so 1 gives 2, -1 gives 0.5, and
    // a missing component gives 1. It is passed here and not to the table's material, so the table
    // does not contain it.
    const float weight = isUserColorLut ? colorLookup->contribution.Value()
                                        : std::exp2(colorAdjustments ? colorAdjustments->postExposure.Value() : 0.0f);
    uberData.lutParams =
        Engine::Vector4(1.0f / static_cast<float>(lutWidth), 1.0f / static_cast<float>(lutHeightPixels),
                        static_cast<float>(lutHeightPixels) - 1.0f, weight);
}

// Can be called repeatedly: an empty reference skips the return to the pool. The reference is
// cleared in either case, so the next run of the drawn path builds a new table.
void ColorLutPost::ReleaseProcedureTexture() {
    // At the runtime's end the pool may be gone before the pipeline; the texture goes with it then.
    if (procedureColorLutTexture && Engine::ExistingService<Engine::TemporaryTextures>()) {
        Engine::RenderTexture::ReleaseTemporary(procedureColorLutTexture);
    }
    procedureColorLutTexture = {};
}

}  // namespace SrpEngine
