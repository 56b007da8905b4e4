/*
 * Keeps one pooled depth pyramid alive across frames and refills it for the main camera.
 * TryGenHizMipmap drives the work: it drops a texture that no longer fits the settings, takes a
 * new one if needed, fills it by compute or by draws, and publishes it with the matrix it was
 * drawn with. Both ways fill level 0 from the depth map and then each level from the one above, so
 * levels must be built in ascending order. ReleaseHizMipmap is the one way back to the empty
 * state, and every path that gives up the pyramid goes through it.
 */
#include "render/world/culling/HizGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/TemporaryTextures.h"
#include "render/core/passes/DepthMap.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RenderTextures.h"
#include "render/world/culling/GPUCullingUtility.h"

namespace SrpEngine::Culling {

namespace {

const CullingSetting::HizSetting& HizOf(const PipelineContext& context) {
    static const CullingSetting::HizSetting kDefaults;
    return context.cullingSetting ? context.cullingSetting->hiz : kDefaults;
}

// For example, 1024 texels in groups of 32 need (1024 + 31) / 32 = 32 groups, and 8 texels in
// groups of 16 still need 1.
int Groups(int size, int group) {
    // Rounded up: the kernels test their bounds, so no texel at an edge is left unwritten.
    return std::max((size + group - 1) / group, 1);
}

}  // namespace

HizGenerator::~HizGenerator() {
    // At shutdown the pool may have gone first, and its textures with it.
    if (Engine::ExistingService<Engine::TemporaryTextures>()) {
        ReleaseHizMipmap();
    }
}

AttributeFlag HizGenerator::GetAttributeFlag(PipelineContext& context) const {
    // Uses the same condition as the build, so the depth map is requested just for frames in which
    // the pyramid may read it.
    return context.isMainCamera && IsNeedGenerateHiz(context) ? AttributeFlag::DepthMap : AttributeFlag::None;
}

bool HizGenerator::IsNeedGenerateHiz(const PipelineContext& context) {
    // The device must also allow the thread group of 32 by 16. This check applies to the draw path
    // too, so a device without compute gets no pyramid at all.
    return HizOf(context).useHiz && SystemInfos::IsSupportComputeShader() &&
           SystemInfos::IsSupportComputeGroupSize(minSize.x, minSize.y, 1);
}

Engine::Vector2Int HizGenerator::GetResoultion(HizResolution resolution) {
    switch (resolution) {
        case HizResolution::SIZE_512_256:
            return {512, 256};
        case HizResolution::SIZE_256_128:
            return {256, 128};
        case HizResolution::SIZE_1024_512:
        // Shares its case with the default, so an unknown setting value gives the largest size.
        default:
            return {1024, 512};
    }
}

int HizGenerator::MipmapCount(int height, int maxMipmapCount) {
    // Halving stops when the height reaches 32: 512 gives 9 - 5 + 1 = 5 levels (512, 256, 128, 64,
    // 32), and 128 gives 3. The inner maximum keeps a height of 0 away from the logarithm.
    const int levels = static_cast<int>(std::floor(std::log2(std::max(height, 1)))) -
                       static_cast<int>(std::floor(std::log2(minSize.x))) + 1;
    // The lower bound is applied last, so a configured maximum of 0 still yields one level.
    return std::max(std::min(levels, maxMipmapCount), 1);
}

Engine::RenderTextureDescriptor HizGenerator::GetRenderTextureDescriptor(const PipelineContext& context,
                                                                         HizResolution resolution,
                                                                         bool& isUseGpuDriven) {
    const Engine::Vector2Int size = GetResoultion(resolution);
    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = size.x;
    descriptor.height = size.y;
    descriptor.depthBufferBits = 0;
    descriptor.useMipMap = true;
    // The levels are written one by one by the passes below, which keep the farthest depth rather
    // than an average.
    descriptor.autoGenerateMips = false;
    descriptor.mipCount = MipmapCount(size.y, HizOf(context).maxMipmapCount);
    // Every device with compute can load and store single-channel 32-bit floats; half floats it need not.
    isUseGpuDriven = HizOf(context).isGPUDriven && Engine::SystemInfo::SupportsComputeShaders();
    if (isUseGpuDriven) {
        descriptor.colorFormat = Engine::RenderTextureFormat::RFloat;
        // A compute kernel can write only to a texture created for random access; the draw path
        // needs just a render target.
        descriptor.enableRandomWrite = true;
    } else {
        descriptor.colorFormat = RenderTextures::SupportsRenderTextureFormat(ColorRtForamt::RHalf)
                                     ? Engine::RenderTextureFormat::RHalf
                                     : Engine::RenderTextureFormat::RFloat;
    }
    return descriptor;
}

void HizGenerator::TryGenHizMipmap(PipelineContext& context) {
    // Other cameras leave both the pyramid and the context untouched.
    if (!context.isMainCamera || !context.camera) {
        return;
    }
    if (!IsNeedGenerateHiz(context)) {
        // Switching the feature off gives the textures back at once and clears the context's
        // reference, so the GPU test stops using old depth.
        ReleaseHizMipmap(&context);
        return;
    }
    const CullingSetting::HizSetting& hiz = HizOf(context);
    const Engine::Vector2Int size = GetResoultion(hiz.hizResolution);
    // A changed resolution or level limit in the settings shows up here. Releasing also resets the
    // level count, and the block further down then takes a texture of the new shape.
    if (hizMipmap && (hizMipmap->Width() != size.x || hizMipmap->Height() != size.y ||
                      mipmapCount != MipmapCount(size.y, hiz.maxMipmapCount))) {
        ReleaseHizMipmap(&context);
    }
    bool isUseGpuDriven = false;
    const Engine::RenderTextureDescriptor descriptor =
        GetRenderTextureDescriptor(context, hiz.hizResolution, isUseGpuDriven);
    // Changing between the two paths can change the format, for example from RFloat for compute to
    // RHalf for draws, and a texture can't change its format in place.
    if (hizMipmap && hizMipmap->Descriptor().colorFormat != descriptor.colorFormat) {
        ReleaseHizMipmap(&context);
    }
    // Each path needs its own shader asset. Without it nothing can fill the pyramid, so none is
    // kept or published.
    if (isUseGpuDriven ? !hiz.genHizMipmapCS : !hiz.genHizMipmap) {
        ReleaseHizMipmap(&context);
        return;
    }
    if (!hizMipmap) {
        hizMipmap = Engine::RenderTexture::GetTemporary(descriptor);
        hizMipmap->SetName("hizMipmap");
        hizMipmap->SetWrapMode(Engine::TextureWrapMode::Clamp);
        // Point filtering, because a blend of neighbouring depths would no longer be the farthest
        // of them.
        hizMipmap->SetFilter(Engine::FilterMode::Point);
        hizMipmap->Create();
        // Taken from the texture itself, so the loops below run over levels that exist.
        mipmapCount = hizMipmap->MipmapCount();
    }
    if (isUseGpuDriven) {
        GenHizMipmapInGPU(context);
    } else {
        // Taken only when draws are used, with the same size and levels as the pyramid, and kept
        // for later frames.
        if (!hizMipmapPingPong) {
            hizMipmapPingPong = Engine::RenderTexture::GetTemporary(descriptor);
            hizMipmapPingPong->SetName("hizPingPong");
            hizMipmapPingPong->SetWrapMode(Engine::TextureWrapMode::Clamp);
            hizMipmapPingPong->SetFilter(Engine::FilterMode::Point);
            hizMipmapPingPong->Create();
        }
        GenHizMipmapInCPU(context);
    }
    // Published as a pair: UseHizCulling projects boxes with this matrix before it compares them
    // with this pyramid, so one must not change without the other.
    context.lastHizMipmap = hizMipmap;
    context.lastVpMatrix = CameraUtility::GetGpuVpMatrix(*context.camera, false);
}

void HizGenerator::GenHizMipmapInGPU(PipelineContext& context) {
    const CullingShaderID& ids = CullingShaderID::Get();
    const Engine::Ref<Engine::ComputeShader>& cs = HizOf(context).genHizMipmapCS;
    const int first = cs->FindKernel("GenHizMipmap0");
    const int next = cs->FindKernel("GenHizMipmap");
    if (first < 0 || next < 0) {
        return;
    }
    auto cmd = Engine::CommandBufferPool::Get("Hiz-GenMipMap(GPUDriven)");
    int width = hizMipmap->Width();
    int height = hizMipmap->Height();
    const Engine::RenderTargetIdentifier pyramid{hizMipmap};
    // The first kernel reads the depth map and writes level 0; the second reads the pyramid
    // itself.
    cmd->SetComputeTextureParam(cs, first, ids.DestTex, pyramid, 0);
    cmd->SetComputeTextureParam(cs, first, ids.DepthMap, DepthMap::GetDepthmapIdentifier(context));
    cmd->SetComputeVectorParam(cs, ids.HizMipmapParams,
                               {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height),
                                static_cast<float>(width), static_cast<float>(height)});
    // At 1024 by 512 this is 32 by 32 groups of 32 by 16 threads.
    cmd->DispatchCompute(cs, first, Groups(width, minSize.x), Groups(height, minSize.y), 1);
    for (int level = 1; level < mipmapCount; ++level) {
        // Source and target are two levels of one texture, so no second texture is needed on this
        // path.
        cmd->SetComputeTextureParam(cs, next, ids.SourceTex, pyramid, level - 1);
        cmd->SetComputeTextureParam(cs, next, ids.DestTex, pyramid, level);
        // Here `width` and `height` are still those of the source level, so the group count halves
        // them first. Level 1 of a 1024 by 512 pyramid is 512 by 256 and takes 16 by 16 groups.
        cmd->DispatchCompute(cs, next, Groups(std::max(width / 2, 1), minSize.x),
                             Groups(std::max(height / 2, 1), minSize.y), 1);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // One queue on this device: the pyramid is built in line with the frame.
    Engine::ScriptableRenderContext immediate;
    // Without a render context in the pipeline context, a local one takes the commands.
    cmd->Execute(context.context ? *context.context : immediate);
    Engine::CommandBufferPool::Release(cmd);
}

void HizGenerator::GenHizMipmapInCPU(PipelineContext& context) {
    static const int kHizCameraDepthTexture = Engine::PropertyId("_HizCameraDepthTexture");
    static const int kMainTex = Engine::PropertyId("_MainTex");
    static const int kMainTexParams = Engine::PropertyId("_MainTexParams");
    const Engine::Ref<Engine::Material> material = context.TryGetSharedMaterial(HizOf(context).genHizMipmap);
    if (!material) {
        return;
    }
    auto cmd = Engine::CommandBufferPool::Get("Hiz-GenMipMap");
    const Engine::RenderTargetIdentifier pyramid{hizMipmap};
    const Engine::RenderTargetIdentifier pingPong{hizMipmapPingPong};
    const Engine::Ref<Engine::Mesh> quad(&Engine::Graphics::FullscreenQuad());
    cmd->SetGlobalTexture(kHizCameraDepthTexture, pyramid);
    // Identity matrices let the quad's vertices through unchanged; the camera's own matrices are
    // put back after the last draw.
    cmd->SetViewProjectionMatrices(Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f));
    // Source and parameters are recorded as globals right before each draw, so every draw sees its
    // own values although all share one material.
    const auto draw = [&](const Engine::RenderTargetIdentifier& target, int level,
                          const Engine::RenderTargetIdentifier& source, const Engine::Vector4& params, int pass) {
        cmd->SetRenderTarget(target, level);
        cmd->SetGlobalTexture(kMainTex, source);
        cmd->SetGlobalVector(kMainTexParams, params);
        cmd->DrawMesh(quad, Engine::Matrix4x4(1.0f), material, 0, pass);
    };
    int width = hizMipmap->Width();
    int height = hizMipmap->Height();
    draw(pyramid, 0, DepthMap::GetDepthmapIdentifier(context),
         {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f, 0.0f}, 0);
    for (int level = 1; level < mipmapCount; ++level) {
        // The texel size of the level being read, since the halving comes at the end of the loop:
        // level 1 of a 1024 by 512 pyramid gets 1/1024 and 1/512.
        const Engine::Vector4 texel{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f, 0.0f};
        // A draw shouldn't sample the texture it renders to, so pass 1 reduces level - 1 into the
        // ping-pong texture and pass 2 brings the result back to the same level of the pyramid.
        // The third parameter names the level to read.
        draw(pingPong, level, pyramid, {texel.x, texel.y, static_cast<float>(level - 1), 0.0f}, 1);
        draw(pyramid, level, pingPong, {texel.x, texel.y, static_cast<float>(level), 0.0f}, 2);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // Unbinds the ping-pong texture, which would otherwise stay bound under a global name that
    // other materials may read.
    cmd->SetGlobalTexture(kMainTex, Engine::RenderTargetIdentifier{});
    // Relies on the camera being set, which TryGenHizMipmap has checked.
    cmd->SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(), context.camera->ProjectionMatrix());
    Engine::ScriptableRenderContext immediate;
    cmd->Execute(context.context ? *context.context : immediate);
    Engine::CommandBufferPool::Release(cmd);
    // The draws left a pyramid level as the render target. The frame's own target is restored
    // after the commands have been executed, or this buffer would replace it again.
    if (RenderTarget* target = RenderTarget::Instance()) {
        target->RevertRenderTarget(context);
    }
}

void HizGenerator::ReleaseHizMipmap(PipelineContext* context) {
    // Has to come before the member is cleared, as it compares against it. A context that names
    // some other pyramid is left alone, and with a null context no reference is cleared.
    if (context && hizMipmap && context->lastHizMipmap == hizMipmap) {
        // Left set, it would name a texture that the pool may hand to anyone.
        context->lastHizMipmap = {};
    }
    if (hizMipmap) {
        Engine::RenderTexture::ReleaseTemporary(hizMipmap);
        hizMipmap = {};
    }
    if (hizMipmapPingPong) {
        Engine::RenderTexture::ReleaseTemporary(hizMipmapPingPong);
        hizMipmapPingPong = {};
    }
    // Back to the state of a new generator, so a second call finds nothing to release.
    mipmapCount = 0;
}

}  // namespace SrpEngine::Culling
