#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace Engine {
class Camera;
}

namespace SrpEngine {

/// The cameras of the current frame: the kinds found in the frame's list, the camera being drawn with its pixel size
/// scaled by the quality settings, and per-camera values computed at most once per camera. All static, over one
/// service; the shared result arrays are overwritten for each camera, so callers use them at once or copy them.
class Cameras {
public:
    static constexpr int kDefaultWidth = 1334;
    static constexpr int kDefaultHeight = 768;

    static CameraTag GetCameraTag(const Engine::Camera* camera);
    /// The first enabled camera of the kind, or none.
    static Engine::Camera* GetCameraInTag(CameraTag cameraTag);

    /// The frame's camera of each kind while it exists, else the first enabled one of that kind.
    static Engine::Camera* mainCamera();
    static Engine::Camera* uiCamera();
    static Engine::Camera* uiSceneCamera();
    static Engine::Camera* sceneCamera();
    static Engine::Camera* currentCamera();
    static std::span<Engine::Camera* const> activeCameras();
    static int activeCameraCount();

    static int cameraWidth();
    static int camerHeight();
    static int mainCameraWidth();
    static int mainCamerHeight();
    static Engine::Vector3 cameraPosition();
    static Engine::Vector3 mainCameraPosition();
    static Engine::Vector3 cameraCullingPosition();
    static Engine::Vector3 GetCameraCullingPosition(const Engine::Camera& camera);
    static Engine::Vector3 cameraFocusPosition();
    static void SetCameraCullingPosition(const Engine::Vector3& position, bool isOverride);
    static void SetCameraFocusPosition(const Engine::Vector3& position, bool isCameraFocus = true);

    /// Frame hooks of the frame road.
    static void SetCameras(std::span<Engine::Camera* const> cameras);
    static void SetCurrentCamera(PipelineContext& pipelineContext);

    static const std::array<Engine::Vector4, 6>& GetFrustumPlanes(PipelineContext& pipelineContext);
    static const std::array<Engine::Vector4, 6>& GetFrustumFloatPlanes(PipelineContext& pipelineContext);
    static void GetFrustumPlanes(PipelineContext& pipelineContext, std::span<Engine::Vector4> planes);
    static const std::array<Engine::Vector3, 8>& GetFrustumCorners(PipelineContext& pipelineContext);
    static void GetFrustumBounds(PipelineContext& pipelineContext, Engine::Vector3& minPos, Engine::Vector3& maxPos);
    static const Engine::Matrix4x4& GetGpuVpMatrix(PipelineContext& pipelineContext);
    static const Engine::Matrix4x4& GetCpuVpMatrix(PipelineContext& pipelineContext);
};

/// The camera maths behind the registry's values.
class CameraUtility {
public:
    /// Left, right, bottom, top, near, far, as (normal, distance) pointing inward; needs exactly 6 entries.
    static void GetFrustumPlanes(const Engine::Camera& camera, std::span<Engine::Vector4> frustumPlanes);
    /// Near corners 0 to 3, far corners 4 to 7 (bottom left, top left, top right, bottom right), in the camera's
    /// own space with z forward; needs exactly 8 entries.
    static void GetFrustumCorners(const Engine::Camera& camera, std::span<Engine::Vector3> frustumCorners);
    static void GetFrustumBounds(const Engine::Camera& camera, Engine::Vector3& minPos, Engine::Vector3& maxPos);
    static Engine::Matrix4x4 GetGpuVpMatrix(const Engine::Camera& camera, bool renderIntoTexture = false);
    static Engine::Matrix4x4 GetGpuInvVpMatrix(const Engine::Camera& camera, bool renderIntoTexture = false);
    static Engine::Matrix4x4 GetCpuVpMatrix(const Engine::Camera& camera);
};

}  // namespace SrpEngine
