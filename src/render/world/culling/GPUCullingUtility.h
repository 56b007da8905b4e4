#pragma once

#include <array>
#include <memory>

#include "engine/base/Math.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Culling {

/// The property ids that every culling kernel reads, resolved once; a service.
struct CullingShaderID {
    static const CullingShaderID& Get();

    CullingShaderID();

    int SourceTex;
    int DestTex;
    int DepthMap;
    int HizMipmapParams;
    int LastCameraVPMatrix;
    int CameraVPMatrix;
    int FrustumPlanes;
    int FrusutmBoundsMinPos;
    int FrusutmBoundsMaxPos;
    int CameraParams;
    int CameraDir;
    int CameraPosition;
    int HizMipmap;
    int IsUseHizCulling;
    int IsUseFrustumCulling;
    int IsUseSizeCulling;
    int IsUseBackfaceCulling;
    int CullingSizeParams;
    int HizResParams;
};

/// Records into a command buffer the parameters of the frustum, Hi-Z, screen-size, back-face and LOD tests of a
/// culling kernel; none dispatches. With `isSceneViewDebug` the values come from the main camera, so that an edit
/// view shows what the main camera culls. Main thread only.
class GPUCullingUtility {
public:
    using Command = Engine::CommandBuffer;
    using Kernel = Engine::Ref<Engine::ComputeShader>;

    static void UseFrustumCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug);
    static void UseHizCulling(PipelineContext& context, Command& cmd, const Kernel& cs, int kernel,
                              bool isSceneViewDebug);
    /// A `cullingSize` of exactly -1 takes the threshold and near distance of the settings. Whether the test is on.
    static bool UseSizeCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug,
                               float cullingSize, float cullingNear);
    static void UseBackfaceCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug);
    static void UseLodCulling(PipelineContext& context, Command& cmd, const Kernel& cs, bool isSceneViewDebug);

    /// The main camera's planes in scene-view debug; shared between calls, so never used from jobs.
    static std::array<Engine::Vector4, 6>& frustumPlanes();
};

}  // namespace SrpEngine::Culling
