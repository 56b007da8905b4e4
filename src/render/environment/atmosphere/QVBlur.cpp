/*
 * Blurs the active colour target through a pyramid of shrinking temporary textures and writes the
 * result to overrideDestRt or, if none is set, to a half-size temporary. One command buffer
 * records it all: each level is blurred vertically, then horizontally, going down the pyramid and
 * back up, with every pass reading the one before. Texture names derive from the constructor's
 * tag, so blurs with different tags use different names.
 */
#include "render/environment/atmosphere/QVBlur.h"

#include <algorithm>

#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

QVBlur::QVBlur(const std::string& blurTag)
    : offsetsID(Engine::PropertyId("_Offsets")), tag(blurTag), bufferName(blurTag + "BlurNewFeature") {
    rtHandle.Init(tag + "_GrabCache");
    for (int i = 0; i < kPyramidLevels; ++i) {
        m_Pyramid[static_cast<size_t>(i)] = {Engine::PropertyId(tag + "_BlurMipV" + std::to_string(i)),
                                             Engine::PropertyId(tag + "_BlurMipH" + std::to_string(i))};
    }
}

void QVBlur::SetValueAll(float radius, int iteration) {
    gaussianMaxRadius = radius;
    // The count indexes m_Pyramid and so must not exceed its size; 0 leaves a plain copy.
    count = std::clamp(iteration, 0, kPyramidLevels);
}

void QVBlur::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    Blur(context);
}

void QVBlur::Blur(PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    if (targets == nullptr || !context.context || context.resources == nullptr) {
        return;
    }
    const Engine::Ref<Engine::Material>& material = context.resources->featureMaterials.blur;
    const auto cmd = Engine::CommandBufferPool::Get(bufferName);
    const auto format =
        static_cast<Engine::RenderTextureFormat>(RenderTextures::GetRenderTextureFormat(ColorRtForamt::Default, false));
    Engine::RenderTargetIdentifier source = targets->GetActiveColorRT();
    Engine::RenderTargetIdentifier destination;
    if (!RenderTarget::IsNone(overrideDestRt)) {
        destination = RenderTarget::WrapperTarget(*cmd, overrideDestRt, RenderBufferAction::ColorOnlyStore());
    } else {
        Engine::RenderTextureDescriptor descriptor =
            RenderTextures::GetColorRtDescriptor(context, RtDimensionSize::Percent50, false);
        descriptor.colorFormat = format;
        cmd->GetTemporaryRT(rtHandle.id, descriptor);
        destination = rtHandle.Identifier();
    }
    int width = 0;
    int height = 0;
    RenderTextures::GetRenderTextureSize(RtDimensionSize::Percent50, width, height);
    // Keeps the aspect division and the texture sizes away from zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Without the blur material the levels would only copy: the picture goes across unblurred.
    const int levels = material ? count : 0;
    const Engine::Vector4 vertical{0.0f, gaussianMaxRadius / 512.0f, 0.0f, 0.0f};
    // Divided by the aspect so that both directions reach equally far in pixels: at 200 by 100
    // with radius 5.12, the offsets are 0.01 down and 0.005 across, one pixel each.
    const Engine::Vector4 horizontal{gaussianMaxRadius / aspect / 512.0f, 0.0f, 0.0f, 0.0f};
    auto blurInto = [&](const Level& level) {
        const Engine::RenderTargetIdentifier ver{{}, level.ver, false};
        const Engine::RenderTargetIdentifier hor{{}, level.hor, false};
        // Set through the command buffer, so each blit sees its own offset although both share one
        // id.
        cmd->SetGlobalVector(offsetsID, vertical);
        cmd->Blit(source, ver, material);
        cmd->SetGlobalVector(offsetsID, horizontal);
        cmd->Blit(ver, hor, material);
        source = hor;
    };
    for (int i = 0; i < levels; ++i) {
        const Level& level = m_Pyramid[static_cast<size_t>(i)];
        cmd->GetTemporaryRT(level.ver, width, height, 0, Engine::FilterMode::Bilinear, format);
        cmd->GetTemporaryRT(level.hor, width, height, 0, Engine::FilterMode::Bilinear, format);
        blurInto(level);
        // From 960 by 540 the levels run 480 by 270, then 240 by 135, and so on, never below 1.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // Starts one above the smallest level, which is already the source. Four levels go down 0, 1,
    // 2, 3 and up 2, 1, 0; with fewer than two the loop is skipped.
    for (int j = levels - 2; j >= 0; --j) {
        blurInto(m_Pyramid[static_cast<size_t>(j)]);
    }
    // With no levels the source is still the active colour target. Otherwise it is level 0, so the
    // temporaries are released only after this blit.
    cmd->Blit(source, destination);
    for (int i = 0; i < levels; ++i) {
        cmd->ReleaseTemporaryRT(m_Pyramid[static_cast<size_t>(i)].ver);
        cmd->ReleaseTemporaryRT(m_Pyramid[static_cast<size_t>(i)].hor);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

}  // namespace SrpEngine
