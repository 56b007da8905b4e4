/*
 * Turns the pipeline's culling settings and a camera into compute shader parameters. Each test
 * first picks whose values to use, the context's camera or in debug the main camera, then records
 * them, mostly along with an on/off flag that the kernel can read. Values are skipped or left
 * stale when a test is off, so the flag has to be honoured before them. The Hi-Z test depends on
 * the pyramid and matrix that an earlier frame left in the context, while the frustum planes pass
 * through a shared service.
 */
#include "render/world/culling/GPUCullingUtility.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine::Culling {

namespace {

// The fourth component is 0 and carries nothing, for positions and directions alike.
Engine::Vector4 Point(const Engine::Vector3& value) {
    return {value, 0.0f};
}

/// The planes kept for scene-view debug.
struct DebugPlanes {
    std::array<Engine::Vector4, 6> planes{};
    // Kept apart from `planes`, so uploading another view's planes doesn't overwrite the main
    // camera's debug planes.
    std::array<Engine::Vector4, 6> upload{};  ///< As last uploaded.
};

// A context without settings falls back to default-constructed ones. They are static because a
// reference is returned and must outlive the call.
const CullingSetting& SettingOf(const PipelineContext& context) {
    static const CullingSetting kDefaults;
    return context.cullingSetting ? *context.cullingSetting : kDefaults;
}

/// The camera whose values are uploaded, or none when the test is off for this camera.
Engine::Camera* Source(const PipelineContext& context, bool isSceneViewDebug) {
    if (isSceneViewDebug) {
        return Cameras::mainCamera();
    }
    // Outside debug, cameras other than the main one get null, which switches off the size and
    // back-face tests and skips the LOD parameters.
    return context.isMainCamera ? context.camera : nullptr;
}

// In debug the size must be the main camera's as well, or a projected size would be measured
// against the pixels of the edit view.
Engine::Vector4 PixelParams(const Engine::Camera& camera, bool isSceneViewDebug) {
    if (isSceneViewDebug) {
        return {static_cast<float>(Cameras::mainCameraWidth()), static_cast<float>(Cameras::mainCamerHeight()), 0, 0};
    }
    return {static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()), 0, 0};
}

// The matrix must belong to the same camera as the position and pixel size uploaded beside it, so
// debug computes it from the camera passed in.
Engine::Matrix4x4 VpMatrix(PipelineContext& context, const Engine::Camera& camera, bool isSceneViewDebug) {
    return isSceneViewDebug ? CameraUtility::GetGpuVpMatrix(camera) : Cameras::GetGpuVpMatrix(context);
}

}  // namespace

const CullingShaderID& CullingShaderID::Get() {
    return Engine::Service<CullingShaderID>();
}

// The strings are the names that the shaders look up, so a changed spelling here needs the same
// change there.
CullingShaderID::CullingShaderID()
    : SourceTex(Engine::PropertyId("_SourceTex")),
      DestTex(Engine::PropertyId("_DestTex")),
      DepthMap(Engine::PropertyId("_DepthMap")),
      HizMipmapParams(Engine::PropertyId("_HizMipmapParams")),
      LastCameraVPMatrix(Engine::PropertyId("_LastCameraVPMatrix")),
      CameraVPMatrix(Engine::PropertyId("_CameraVPMatrix")),
      FrustumPlanes(Engine::PropertyId("_FrustumPlanes")),
      FrusutmBoundsMinPos(Engine::PropertyId("_FrusutmBoundsMinPos")),
      FrusutmBoundsMaxPos(Engine::PropertyId("_FrusutmBoundsMaxPos")),
      CameraParams(Engine::PropertyId("_CameraParams")),
      CameraDir(Engine::PropertyId("_CameraDir")),
      CameraPosition(Engine::PropertyId("_CameraPosition")),
      HizMipmap(Engine::PropertyId("_HizMipmap")),
      IsUseHizCulling(Engine::PropertyId("_IsUseHizCulling")),
      IsUseFrustumCulling(Engine::PropertyId("_IsUseFrustumCulling")),
      IsUseSizeCulling(Engine::PropertyId("_IsUseSizeCulling")),
      IsUseBackfaceCulling(Engine::PropertyId("_IsUseBackfaceCulling")),
      CullingSizeParams(Engine::PropertyId("_CullingSizeParams")),
      HizResParams(Engine::PropertyId("_HizResParams")) {}

// Filled only by UseFrustumCulling in debug with the frustum test on and a main camera present;
// until then the planes are zero, and afterwards they keep the last values.
std::array<Engine::Vector4, 6>& GPUCullingUtility::frustumPlanes() {
    return Engine::Service<DebugPlanes>().planes;
}

// Unlike the size and back-face tests this one doesn't ask for the main camera: the setting alone
// switches it, so any camera can cull by its own frustum.
void GPUCullingUtility::UseFrustumCulling(PipelineContext& context, Command& cmd, const Kernel& cs,
                                          bool isSceneViewDebug) {
    const CullingShaderID& ids = CullingShaderID::Get();
    DebugPlanes& debug = Engine::Service<DebugPlanes>();
    const bool enabled = SettingOf(context).useFrustum;
    Engine::Vector3 minPos(0.0f);
    Engine::Vector3 maxPos(0.0f);
    if (enabled) {
        // Debug without a main camera leaves this null and falls through to the context's own
        // planes and bounds.
        Engine::Camera* main = isSceneViewDebug ? Cameras::mainCamera() : nullptr;
        if (main) {
            CameraUtility::GetFrustumPlanes(*main, debug.planes);
            CameraUtility::GetFrustumBounds(*main, minPos, maxPos);
            std::copy(debug.planes.begin(), debug.planes.end(), debug.upload.begin());
        } else {
            const auto& planes = Cameras::GetFrustumPlanes(context);
            Cameras::GetFrustumBounds(context, minPos, maxPos);
            std::copy(planes.begin(), planes.end(), debug.upload.begin());
        }
    }
    // Recorded even when the test is off; the array then still holds the planes of the last
    // enabled call, the bounds are zero, and the flag below is 0.
    cmd.SetComputeVectorArrayParam(cs, ids.FrustumPlanes, debug.upload);
    cmd.SetComputeVectorParam(cs, ids.FrusutmBoundsMinPos, Point(minPos));
    cmd.SetComputeVectorParam(cs, ids.FrusutmBoundsMaxPos, Point(maxPos));
    cmd.SetComputeIntParam(cs, ids.IsUseFrustumCulling, enabled ? 1 : 0);
}

void GPUCullingUtility::UseHizCulling(PipelineContext& context, Command& cmd, const Kernel& cs, int kernel,
                                      bool isSceneViewDebug) {
    const CullingShaderID& ids = CullingShaderID::Get();
    const Engine::Ref<Engine::RenderTexture>& hiz = context.lastHizMipmap;
    // Needs a pyramid from an earlier build. When HizGenerator releases the one named here it
    // clears the reference, which turns this test off.
    const bool enabled = SettingOf(context).hiz.useHiz && hiz && (context.isMainCamera || isSceneViewDebug);
    if (enabled) {
        // The matrix stored together with the pyramid, not the current one: boxes have to be
        // projected as they were when that depth was drawn.
        cmd.SetComputeMatrixParam(cs, ids.LastCameraVPMatrix, context.lastVpMatrix);
        cmd.SetComputeVectorParam(cs, ids.HizResParams,
                                  {static_cast<float>(hiz->Width()), static_cast<float>(hiz->Height()),
                                   static_cast<float>(hiz->MipmapCount()), 0.0f});
    }
    // Textures are bound per kernel, hence the index, while the other parameters go to the whole
    // shader. With no pyramid the identifier is built from an empty reference and the flag is 0.
    cmd.SetComputeTextureParam(cs, kernel, ids.HizMipmap, Engine::RenderTargetIdentifier{hiz});
    cmd.SetComputeIntParam(cs, ids.IsUseHizCulling, enabled ? 1 : 0);
}

bool GPUCullingUtility::UseSizeCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug,
                                       float cullingSize, float cullingNear) {
    const CullingShaderID& ids = CullingShaderID::Get();
    const CullingSetting::SizeSetting& setting = SettingOf(context).sizeCulling;
    Engine::Camera* camera = Source(context, isSceneViewDebug);
    const bool enabled = setting.useSize && camera;
    if (enabled) {
        cmd.SetComputeMatrixParam(cs, ids.CameraVPMatrix, VpMatrix(context, *camera, isSceneViewDebug));
        cmd.SetComputeVectorParam(cs, ids.CameraParams, PixelParams(*camera, isSceneViewDebug));
        cmd.SetComputeVectorParam(cs, ids.CameraPosition, Point(Cameras::GetCameraCullingPosition(*camera)));
        // An exact comparison works because -1 is a marker, not a computed value. The caller's
        // `cullingNear` is then replaced too; any other size, 0 included, is used with the near
        // distance passed in.
        if (cullingSize == -1.0f) {
            cullingSize = setting.screenSizeCulling;
            cullingNear = setting.cullingNear;
        }
        cmd.SetComputeVectorParam(cs, ids.CullingSizeParams, {cullingSize, cullingNear, 0.0f, 0.0f});
    }
    // Written in both cases, so a 1 left by an earlier recording on the same shader can't outlast
    // it.
    cmd.SetComputeIntParam(cs, ids.IsUseSizeCulling, enabled ? 1 : 0);
    return enabled;
}

void GPUCullingUtility::UseBackfaceCulling(PipelineContext& context, Command& cmd, const Kernel& cs,
                                           bool isSceneViewDebug) {
    const CullingShaderID& ids = CullingShaderID::Get();
    Engine::Camera* camera = Source(context, isSceneViewDebug);
    // No setting takes part here: the test is on whenever there is a source camera.
    if (camera) {
        cmd.SetComputeVectorParam(cs, ids.CameraDir, Point(camera->GetTransform().Forward()));
    }
    cmd.SetComputeIntParam(cs, ids.IsUseBackfaceCulling, camera ? 1 : 0);
}

void GPUCullingUtility::UseLodCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug) {
    const CullingShaderID& ids = CullingShaderID::Get();
    Engine::Camera* camera = Source(context, isSceneViewDebug);
    // There is no flag for this test, so returning here leaves whatever was recorded under these
    // ids before. Matrix, pixel size and position share their ids with UseSizeCulling.
    if (!camera) {
        return;
    }
    cmd.SetComputeMatrixParam(cs, ids.CameraVPMatrix, VpMatrix(context, *camera, isSceneViewDebug));
    cmd.SetComputeVectorParam(cs, ids.CameraParams, PixelParams(*camera, isSceneViewDebug));
    cmd.SetComputeVectorParam(cs, ids.CameraDir, Point(camera->GetTransform().Forward()));
    cmd.SetComputeVectorParam(cs, ids.CameraPosition, Point(Cameras::GetCameraCullingPosition(*camera)));
}

}  // namespace SrpEngine::Culling
