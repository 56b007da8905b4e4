/*
 * Smooths edges over time: the projection is shifted by a fraction of a pixel, and each picture is
 * blended with a history of earlier ones. The component registers two passes that share one data
 * block. UpdateTAAData fills the block with the shifted projection and the previous matrices, the
 * first pass hands that projection to the renderer, and the second blends into a history and
 * copies the result back into the picture. Both passes do nothing until the block is marked as
 * updated. The jitter sample and the history index are shared by the whole process.
 */
#include "render/environment/post/TAAFeature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderTarget.h"

namespace Game {
namespace {

/// The process-wide counters: the jitter's sample and the history that the next blend writes.
struct TaaCounters {
    // Stays between 0 and k_SampleCount - 1.
    int sampleIndex = 0;
    // Between two blends this names the history written last: Blend reads that one, then flips the
    // index and writes the other.
    int indexWrite = 0;
};

TaaCounters& Counters() {
    return Engine::Service<TaaCounters>();
}

/// The shader's property and keyword ids, interned once.
struct TaaIds {
    int params = Engine::PropertyId("_TAA_Params");
    int preTexture = Engine::PropertyId("_TAA_Pretexture");
    int prevViewProj = Engine::PropertyId("_PrevViewProjM_TAA");
    int curInvView = Engine::PropertyId("_I_V_Current_jittered");
    int curInvProj = Engine::PropertyId("_I_P_Current_jittered");
    int high = Engine::PropertyId("_HIGH_TAA");
    int middle = Engine::PropertyId("_MIDDLE_TAA");
    int low = Engine::PropertyId("_LOW_TAA");
};

const TaaIds& Ids() {
    return Engine::Service<TaaIds>();
}

}  // namespace

// Mirrors the digits of the index around the point, giving a value from 0 up to but not including
// 1. Index 6 in radix 2 is 110 and gives 0.011, or 0.375; index 5 in radix 3 is 12 and gives 2/3 +
// 1/9, about 0.778. The radix must be at least 2, as with 1 the loop would not end.
float Taa::HaltonSeq::Get(int index, int radix) {
    if (index < 1) {
        return 0.0f;
    }
    float result = 0.0f;
    float fraction = 1.0f;
    while (index > 0) {
        fraction /= static_cast<float>(radix);
        result += fraction * static_cast<float>(index % radix);
        index /= radix;
    }
    return result;
}

// The offsets are a fixed sequence in pixels, each part from -0.5 up to 0.5, and not random. Each
// call advances the shared counter, whoever makes it.
Engine::Vector2 Taa::Utils::GenerateRandomOffset() {
    int& sampleIndex = Counters().sampleIndex;
    // Starts at 1 because index 0 gives 0 in every radix. The first sample is (0, -0.167) and the
    // second (-0.25, 0.167).
    const int i = (sampleIndex & 1023) + 1;
    const Engine::Vector2 offset(HaltonSeq::Get(i, 2) - 0.5f, HaltonSeq::Get(i, 3) - 0.5f);
    if (++sampleIndex > k_SampleCount - 1) {
        sampleIndex = 0;
    }
    return offset;
}

int Taa::Utils::SampleIndex() {
    return Counters().sampleIndex;
}

Engine::Matrix4x4 Taa::Utils::GetJitteredOrthographicProjectionMatrix(const Engine::Camera& camera,
                                                                      const Engine::Vector2& offset) {
    const float size = camera.orthographicSize;
    const float aspect = camera.Aspect();
    // Turns a pixel offset into world units. With a size of 5, an aspect of 2 and 1000 pixels
    // across, half the width is 10 units, so an offset of 0.5 moves the window by 0.5 * 10 / 500 =
    // 0.01. Both edges move alike and the picture keeps its size.
    const float dx = offset.x * (size * aspect) / (static_cast<float>(camera.PixelWidth()) * 0.5f);
    const float dy = offset.y * size / (static_cast<float>(camera.PixelHeight()) * 0.5f);
    return Engine::MakeOrtho(dx - size * aspect, dx + size * aspect, dy - size, dy + size, camera.nearClipPlane,
                             camera.farClipPlane);
}

Engine::Matrix4x4 Taa::Utils::GetJitteredPerspectiveProjectionMatrix(const Engine::Camera& camera,
                                                                     const Engine::Vector2& offset) {
    Engine::Matrix4x4 projection = camera.ProjectionMatrix();
    // The factor halves the angle and turns it into radians. The half extents cancel out below, so
    // an offset of 0.5 at 1000 pixels shifts by 0.001; they must not be zero, though, since a near
    // plane or angle of 0 would give NaN.
    const float vertical = camera.nearClipPlane * std::tan(camera.fieldOfView * 0.008726646f);
    const float horizontal = vertical * camera.Aspect();
    // Column 2, rows 0 and 1: a shift of twice the offset over the pixel size in clip space.
    projection[2][0] += offset.x * (horizontal / (static_cast<float>(camera.PixelWidth()) * 0.5f)) / horizontal;
    projection[2][1] += offset.y * (vertical / (static_cast<float>(camera.PixelHeight()) * 0.5f)) / vertical;
    return projection;
}

void TAAPassSetting::Describe(Engine::TypeBuilder<TAAPassSetting>& type) {
    type.Named("TAAPassSetting").Base<SrpEngine::SrpFeaturesComponent>();
    type.Stored<&TAAPassSetting::quality>("quality");
    type.Stored<&TAAPassSetting::spread>("spread");
    type.Stored<&TAAPassSetting::feedback>("feedback");
    type.Stored<&TAAPassSetting::rtSize>("rtSize");
}

void TAAPassSetting::OnLoaded() {
    // The loaded values go through Override like values set at run time.
    spread.Override(spread.Value());
    feedback.Override(feedback.Value());
    // Blend divides this value by 100 to size the histories, so an unknown one must not get that
    // far.
    if (!SrpEngine::IsKnownValue(rtSize.Value())) {
        Engine::Log::Error("TAAPassSetting: a size of {} percent is refused", static_cast<int32_t>(rtSize.Value()));
        rtSize = SrpEngine::RtDimensionSizeParameter{SrpEngine::RtDimensionSize::Percent50};
    }
}

void CameraSettingPassSetting::Describe(Engine::TypeBuilder<CameraSettingPassSetting>& type) {
    type.Named("CameraSettingPassSetting").Base<SrpEngine::SrpFeaturesComponent>();
}

void CameraSettingPass::Execute(SrpEngine::PassEvent /*passEvent*/, SrpEngine::PipelineContext& context) {
    if (!m_TaaData || context.camera == nullptr || !context.context) {
        return;
    }
    // The callback is asked only while no data is ready. It may leave the data as it was, hence
    // the second test before the projection is used.
    if (!m_TaaData->updated && needsUpdate) {
        needsUpdate(*context.camera);
    }
    if (!m_TaaData->updated) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get(m_ProfilerTag);
    // The view stays the camera's own; only the projection carries the jitter.
    cmd->SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(), m_TaaData->projOverride);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    Engine::Log::Info("CameraSettingPass ");
}

TAAPass::~TAAPass() {
    Clear();
}

int TAAPass::IndexWrite() {
    return Counters().indexWrite;
}

// The material is made once and kept. If the shader is not found it stays empty, Execute does
// nothing, and the next Setup tries again.
void TAAPass::Setup(const std::shared_ptr<TAAData>& data) {
    m_TaaData = data;
    if (!m_Material) {
        const Engine::Ref<Engine::Shader> shader = Engine::Shader::Find(TaaShader);
        if (shader) {
            m_Material = Engine::Create<Engine::Material>(shader);
            m_Material->SetName("TAA");
        }
    }
}

// The histories are temporary textures and have to be handed back explicitly. A second call finds
// an empty list and no material and does nothing, so the destructor may follow an earlier Clear.
// After it, Setup must run again before the pass can draw.
void TAAPass::Clear() {
    for (Engine::Ref<Engine::RenderTexture>& history : historyBuffer) {
        if (history) {
            Engine::RenderTexture::ReleaseTemporary(history);
        }
    }
    historyBuffer.clear();
    if (m_Material) {
        Engine::DestroyImmediate(m_Material);
        m_Material = {};
    }
}

// Keeps a texture that fits and returns false; otherwise hands the old one back, makes a new one
// and returns true. A change of size therefore loses the accumulated history.
bool TAAPass::EnsureRenderTarget(Engine::Ref<Engine::RenderTexture>& rt, int width, int height,
                                 Engine::RenderTextureFormat format, Engine::FilterMode filterMode, int depthBits,
                                 int antiAliasing) {
    if (rt && (rt->Width() != width || rt->Height() != height || rt->ColorFormat() != format ||
               rt->Filter() != filterMode || rt->Descriptor().msaaSamples != antiAliasing)) {
        Engine::RenderTexture::ReleaseTemporary(rt);
        rt = {};
    }
    if (rt) {
        return false;
    }
    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.colorFormat = format;
    descriptor.depthBufferBits = depthBits;
    descriptor.msaaSamples = antiAliasing;
    rt = Engine::RenderTexture::GetTemporary(descriptor);
    rt->SetFilter(filterMode);
    rt->SetWrapMode(Engine::TextureWrapMode::Clamp);
    // A new history holds nothing: transparent black, which the shader reads as "take the current picture".
    const Engine::Ref<Engine::RenderTexture> active = Engine::RenderTexture::Active();
    // The clearing is issued directly and not through the pass's command buffer, so it comes
    // before the blit recorded later. The active target is put back afterwards, because the rest
    // of the frame relies on it.
    Engine::Graphics::SetRenderTarget(rt);
    Engine::Graphics::ClearRenderTarget(false, true, Engine::Color(0, 0, 0, 0));
    Engine::Graphics::SetRenderTarget(active);
    return true;
}

void TAAPass::Execute(SrpEngine::PassEvent /*passEvent*/, SrpEngine::PipelineContext& context) {
    const TAAPassSetting* setting =
        context.srpFeaturesSettings ? context.srpFeaturesSettings->GetCom<TAAPassSetting>() : nullptr;
    // Without the settings row in the active profile the picture passes through unchanged.
    if (setting == nullptr || !m_TaaData || !m_TaaData->updated || !m_Material || !context.context ||
        context.camera == nullptr) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get(m_ProfilerTag);
    Blend(*cmd, context, *setting);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    Engine::Log::Info("TAAPass ");
}

// Needs the camera, the data and the material that Execute has checked. When it returns early,
// nothing is recorded and the history index does not flip.
void TAAPass::Blend(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, const TAAPassSetting& setting) {
    SrpEngine::RenderTarget* targets = SrpEngine::RenderTarget::Instance();
    if (context.cameraTag == SrpEngine::CameraTag::PreviewCamera || targets == nullptr ||
        targets->IntermediateIndex() == -1) {
        return;
    }
    const Engine::Camera& camera = *context.camera;
    // At 50 percent a width of 1921 gives 960.5, cut to 960; the lower bound of 1 keeps a tiny
    // camera from asking for an empty texture.
    const float share = static_cast<float>(setting.rtSize.Value()) / 100.0f;
    const int width = std::max(static_cast<int>(share * static_cast<float>(camera.PixelWidth())), 1);
    const int height = std::max(static_cast<int>(share * static_cast<float>(camera.PixelHeight())), 1);
    // Two histories are needed because the blend samples one while drawing into the other.
    EnsureArray(historyBuffer, 2, Engine::Ref<Engine::RenderTexture>());
    for (Engine::Ref<Engine::RenderTexture>& history : historyBuffer) {
        EnsureRenderTarget(history, width, height, Engine::RenderTextureFormat::DefaultHDR,
                           Engine::FilterMode::Bilinear, 0, 1);
    }
    int& indexWrite = Counters().indexWrite;
    // With an index of 0 this blend reads history 0 and writes 1; the next reads 1 and writes 0.
    // The old value must be taken before the flip.
    const int read = indexWrite;
    indexWrite = (indexWrite + 1) % 2;
    const int write = indexWrite;

    const TaaIds& ids = Ids();
    const TAAData& data = *m_TaaData;
    const float spread = setting.spread.Value();
    // The two inverses lead from the jittered clip space back to the world, and the matrix after
    // them leads from the world to the previous picture. The projection must be the one the
    // setting pass used, or the positions would be off by the jitter.
    m_Material->SetMatrix(ids.curInvView, Engine::Inverse(camera.WorldToCameraMatrix()));
    m_Material->SetMatrix(ids.curInvProj, Engine::Inverse(data.projOverride));
    m_Material->SetMatrix(ids.prevViewProj, data.porjPreview * data.viewPreview);
    // The first two values are the jitter as a share of the picture's size, scaled by the spread,
    // and the third is the feedback.
    m_Material->SetVector(ids.params,
                          {data.sampleOffset.x * spread, data.sampleOffset.y * spread, setting.feedback.Value(), 0.0f});
    m_Material->SetTexture(ids.preTexture, Engine::Ref<Engine::Texture>(historyBuffer[read].Get()));
    // Each keyword is set both on and off, so a change of quality also switches the former one
    // off. A value outside 0 to 2 leaves all three off.
    cmd.SetShaderKeyword(ids.high, setting.quality == 0);
    cmd.SetShaderKeyword(ids.middle, setting.quality == 1);
    cmd.SetShaderKeyword(ids.low, setting.quality == 2);

    // This target is both the input and the place the result returns to, so later passes find the
    // picture where it was.
    const Engine::RenderTargetIdentifier current = targets->GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier history{historyBuffer[write]};
    cmd.Blit(current, history, m_Material, 0);
    // A history of another size than the picture goes back through a scaling blit.
    const Engine::Ref<Engine::RenderTexture>& picture = current.texture;
    if (picture && picture->Width() == width && picture->Height() == height) {
        cmd.CopyTexture(history, current);
    } else {
        cmd.Blit(history, current);
    }
}

void TAAFeature::Describe(Engine::TypeBuilder<TAAFeature>& type) {
    type.Named("TAAFeature").Base<Engine::Component>();
}

// Takes one jitter sample and fills the data for one frame. With no camera the data and its
// updated mark stay untouched.
void TAAFeature::UpdateTAAData(const Engine::Camera* camera, TAAData& data, float spread) {
    if (camera == nullptr) {
        return;
    }
    const Engine::Vector2 offset = Taa::Utils::GenerateRandomOffset() * spread;
    // The stored matrices must be handed over before they are replaced below, or the previous
    // picture would get the current camera. They are kept without jitter.
    data.porjPreview = previewProj;
    data.viewPreview = previewView;
    data.projOverride = camera->orthographic ? Taa::Utils::GetJitteredOrthographicProjectionMatrix(*camera, offset)
                                             : Taa::Utils::GetJitteredPerspectiveProjectionMatrix(*camera, offset);
    // Pixels become a share of the picture: 0.5 at a width of 1000 gives 0.0005. The lower bound
    // of 1 avoids a division by zero.
    data.sampleOffset = {offset.x / static_cast<float>(std::max(camera->PixelWidth(), 1)),
                         offset.y / static_cast<float>(std::max(camera->PixelHeight(), 1))};
    previewView = camera->WorldToCameraMatrix();
    previewProj = camera->ProjectionMatrix();
    data.updated = true;
}

void TAAFeature::OnEnable() {
    GetGameObject().SetName("TAA");
    if (!TaaData) {
        TaaData = std::make_shared<TAAData>();
    }
    const Engine::Ref<Engine::Camera> main = Engine::Camera::Main();
    UpdateTAAData(main.Get(), *TaaData, 1.0f);
    SrpEngine::Features& features = SrpEngine::Features::Instance();
    if (!m_cameraSettingPass) {
        m_cameraSettingPass = std::make_shared<CameraSettingPass>();
    }
    // Both passes get the same data block, so one update serves them both.
    m_cameraSettingPass->Setup(TaaData);
    // Without a main camera now, the first camera the setting pass runs for takes the update.
    m_cameraSettingPass->needsUpdate = [self = Engine::Ref<TAAFeature>(this)](Engine::Camera& camera) {
        if (self) {
            self->UpdateTAAData(&camera, *self->TaaData, 1.0f);
        }
    };
    features.AddFeature(m_cameraSettingPass, SrpEngine::CameraTagFlag::MainCamera,
                        SrpEngine::PassEvent::AfterRenderingOpaques, true, nullptr);
    if (!m_TAAPass) {
        m_TAAPass = std::make_shared<TAAPass>();
    }
    m_TAAPass->Setup(TaaData);
    // Registered for a later event than the setting pass, so the projection is in place before the
    // blend uses it.
    features.AddFeature(m_TAAPass, SrpEngine::CameraTagFlag::MainCamera,
                        SrpEngine::PassEvent::BeforeRenderingPostProcessing, true, nullptr);
}

void TAAFeature::OnDisable() {
    SrpEngine::Features& features = SrpEngine::Features::Instance();
    if (m_cameraSettingPass) {
        // The callback refers to this component, so it is dropped first; a pass still held
        // elsewhere can then no longer call back.
        m_cameraSettingPass->needsUpdate = nullptr;
        features.RemoveFeature(m_cameraSettingPass.get());
        m_cameraSettingPass.reset();
    }
    // Clear is called outright and not left to the destructor, which would wait for the last
    // shared owner. The next OnEnable makes a new pass and, through Setup, a new material.
    if (m_TAAPass) {
        // A dropped pass frees its histories and its material.
        m_TAAPass->Clear();
        features.RemoveFeature(m_TAAPass.get());
        m_TAAPass.reset();
    }
}

}  // namespace Game
