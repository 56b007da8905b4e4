/*
 * Keeps one process-wide record of the cameras in use and of the current camera's size, position
 * and frustum data. SetCameras takes the list and sorts it by tag, SetCurrentCamera then publishes
 * the values of the context's camera, and the plain getters read them back. Frustum data and
 * view-projection matrices are computed on first request and cached here, while the flags that say
 * they are ready live in the PipelineContext. CameraUtility does the underlying maths without
 * touching the record.
 */
#include "render/core/pipeline/Cameras.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {
namespace {

/// The registry's state for the whole process.
struct CameraState {
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> uiSceneCamera;
    Engine::Ref<Engine::Camera> sceneCamera;
    Engine::Ref<Engine::Camera> currentCamera;  ///< Kept between frames: it may go meanwhile.
    int cameraWidth = Cameras::kDefaultWidth;
    int cameraHeight = Cameras::kDefaultHeight;
    // Changed only when a main camera becomes current, so the main camera's size and position stay
    // readable while other cameras are handled.
    int mainCameraWidth = Cameras::kDefaultWidth;
    int mainCameraHeight = Cameras::kDefaultHeight;
    Engine::Vector3 cameraPosition{0.0f};
    Engine::Vector3 mainCameraPosition{0.0f};
    bool isOverride = false;
    Engine::Vector3 cameraCullingPosition{0.0f};
    Engine::Vector3 cameraFocusPosition{0.0f};
    bool isCameraFocus = false;
    // A view of the caller's array, not a copy: the array must stay alive until SetCameras is
    // called again.
    std::span<Engine::Camera* const> activeCameras;
    // From here on, one cache shared by all cameras. An entry belongs to the context that computed
    // it last, so finish with one context before asking for another's data.
    std::array<Engine::Vector4, 6> frustumPlanes{};
    std::array<Engine::Vector4, 6> frustumFloatPlanes{};
    std::array<Engine::Vector3, 8> frustumCorners{};
    Engine::Vector3 frustumBoundsMinPos{0.0f};
    Engine::Vector3 frustumBoundsMaxPos{0.0f};
    Engine::Matrix4x4 vpMatrixGpu{1.0f};
    Engine::Matrix4x4 vpMatrixCpu{1.0f};
};

CameraState& State() {
    return Engine::Service<CameraState>();
}

bool Test(CameraCalcedFlag flags, CameraCalcedFlag bit) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0;
}

void Mark(CameraCalcedFlag& flags, CameraCalcedFlag bit) {
    flags = static_cast<CameraCalcedFlag>(static_cast<int32_t>(flags) | static_cast<int32_t>(bit));
}

/// The size at a percentage, formed in single precision and truncated, as the engine's sizes are.
int Scaled(int pixels, int percent) {
    const float factor = static_cast<float>(percent) * 0.01f;
    // The cast drops the fraction: 1001 pixels at 50 percent are 500.5 and become 500.
    return static_cast<int>(factor * static_cast<float>(pixels));
}

// An empty reference falls back to a search of the live camera list by tag, so the getters can
// answer before SetCameras has stored anything.
Engine::Camera* Stored(const Engine::Ref<Engine::Camera>& camera, CameraTag tag) {
    return camera ? camera.Get() : Cameras::GetCameraInTag(tag);
}

}  // namespace

// Compares the game object's tag exactly, including case. A null camera counts as Untagged, so
// callers may pass null entries.
CameraTag Cameras::GetCameraTag(const Engine::Camera* camera) {
    if (!camera) {
        return CameraTag::Untagged;
    }
    const std::string& tag = camera->GetGameObject().Tag();
    if (tag == "MainCamera") {
        return CameraTag::MainCamera;
    }
    if (tag == "UICamera") {
        return CameraTag::UICamera;
    }
    if (tag == "UISceneCamera") {
        return CameraTag::UISceneCamera;
    }
    return CameraTag::Untagged;
}

// The first match in list order wins when several cameras share a tag; null when there is none.
// Asking for Untagged finds the first camera that has none of the recognised tags.
Engine::Camera* Cameras::GetCameraInTag(CameraTag cameraTag) {
    for (Engine::Camera* camera : Engine::Service<Engine::CameraList>().cameras) {
        if (GetCameraTag(camera) == cameraTag) {
            return camera;
        }
    }
    return nullptr;
}

Engine::Camera* Cameras::mainCamera() {
    const CameraState& state = State();
    // Unlike the other stored cameras, the fallback here is the engine's own main camera, not a
    // search by tag.
    return state.mainCamera ? state.mainCamera.Get() : Engine::Camera::Main().Get();
}

Engine::Camera* Cameras::uiCamera() {
    return Stored(State().uiCamera, CameraTag::UICamera);
}

Engine::Camera* Cameras::uiSceneCamera() {
    return Stored(State().uiSceneCamera, CameraTag::UISceneCamera);
}

Engine::Camera* Cameras::sceneCamera() {
    return Stored(State().sceneCamera, CameraTag::SceneCamera);
}

Engine::Camera* Cameras::currentCamera() {
    return State().currentCamera.Get();
}

std::span<Engine::Camera* const> Cameras::activeCameras() {
    return State().activeCameras;
}

int Cameras::activeCameraCount() {
    return static_cast<int>(State().activeCameras.size());
}

int Cameras::cameraWidth() {
    return State().cameraWidth;
}

int Cameras::camerHeight() {
    return State().cameraHeight;
}

int Cameras::mainCameraWidth() {
    return State().mainCameraWidth;
}

int Cameras::mainCamerHeight() {
    return State().mainCameraHeight;
}

Engine::Vector3 Cameras::cameraPosition() {
    return State().cameraPosition;
}

Engine::Vector3 Cameras::mainCameraPosition() {
    return State().mainCameraPosition;
}

// An override replaces the position for whichever camera is current; without one this is the
// position that SetCurrentCamera last stored.
Engine::Vector3 Cameras::cameraCullingPosition() {
    const CameraState& state = State();
    return state.isOverride ? state.cameraCullingPosition : state.cameraPosition;
}

Engine::Vector3 Cameras::GetCameraCullingPosition(const Engine::Camera& camera) {
    const CameraState& state = State();
    // Reads the transform directly, so without an override the answer is right even for a camera
    // that is not the current one.
    return state.isOverride ? state.cameraCullingPosition : camera.GetTransform().Position();
}

Engine::Vector3 Cameras::cameraFocusPosition() {
    const CameraState& state = State();
    return state.isCameraFocus ? state.cameraFocusPosition : state.cameraPosition;
}

// The position is stored whatever the flag says, but it takes effect only while the flag is true.
// The setting survives SetCameras and SetCurrentCamera; call again with false to end it.
void Cameras::SetCameraCullingPosition(const Engine::Vector3& position, bool isOverride) {
    State().cameraCullingPosition = position;
    State().isOverride = isOverride;
}

// Works like the culling override but separately from it: while the flag is false,
// cameraFocusPosition returns the current camera's position.
void Cameras::SetCameraFocusPosition(const Engine::Vector3& position, bool isCameraFocus) {
    State().cameraFocusPosition = position;
    State().isCameraFocus = isCameraFocus;
}

void Cameras::SetCameras(std::span<Engine::Camera* const> cameras) {
    CameraState& state = State();
    // Until SetCurrentCamera runs, the current size reads as the default, not as that of the last
    // camera handled before.
    state.cameraWidth = kDefaultWidth;
    state.cameraHeight = kDefaultHeight;
    state.mainCamera = nullptr;
    state.uiCamera = nullptr;
    state.currentCamera = nullptr;
    state.activeCameras = cameras;
    int mainCount = 0;
    for (Engine::Camera* camera : cameras) {
        switch (GetCameraTag(camera)) {
            case CameraTag::SceneCamera:
                state.sceneCamera = camera;
                break;
            case CameraTag::MainCamera:
                // A later camera with the same tag replaces an earlier one, so of two main cameras
                // the second is kept. The count serves just the log message below; nothing is
                // rejected.
                state.mainCamera = camera;
                ++mainCount;
                break;
            case CameraTag::UICamera:
                state.uiCamera = camera;
                break;
            case CameraTag::UISceneCamera:
                state.uiSceneCamera = camera;
                break;
            default:
                break;
        }
    }
    if (mainCount > 1) {
        Engine::Log::Info("[Camers] SetCameras, 管线不支持多个MainCamera");
    }
}

// Makes the context's camera current and publishes its scaled size and position. Call it before
// reading the size and position getters for that camera.
void Cameras::SetCurrentCamera(PipelineContext& pipelineContext) {
    CameraState& state = State();
    Engine::Camera* camera = pipelineContext.camera;
    state.currentCamera = camera;
    // With no camera the current one becomes null, but size and position keep the values of the
    // camera before.
    if (!camera) {
        return;
    }
    // The enum's values are used as percentages. Edit mode cameras are always at 100, UI and UI
    // scene cameras follow the UI resolution, others the main one, and without a quality setting
    // Full applies. A 1920 by 1080 camera at 50 percent becomes 960 by 540.
    int percent = static_cast<int>(RtDimensionSize::Full);
    if (pipelineContext.isEditModeCamera) {
        percent = 100;
    } else if (pipelineContext.quality) {
        percent = static_cast<int>(pipelineContext.isUIcamera || pipelineContext.isUISceneCamera
                                       ? pipelineContext.quality->uiCameraResolution
                                       : pipelineContext.quality->mainCameraResolution);
    }
    state.cameraWidth = Scaled(camera->PixelWidth(), percent);
    state.cameraHeight = Scaled(camera->PixelHeight(), percent);
    state.cameraPosition = camera->GetTransform().Position();
    if (pipelineContext.isMainCamera) {
        state.mainCameraWidth = state.cameraWidth;
        state.mainCameraHeight = state.cameraHeight;
        state.mainCameraPosition = state.cameraPosition;
    }
}

// Uses the context's camera, not the current one. The context's flag makes later calls return the
// cached planes, so a camera moved after the first call is not noticed until the flag is cleared.
// Without a camera the array comes back as it last was. The corner, bounds and matrix getters
// below work the same way.
const std::array<Engine::Vector4, 6>& Cameras::GetFrustumPlanes(PipelineContext& pipelineContext) {
    CameraState& state = State();
    if (!Test(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumPlanes) && pipelineContext.camera) {
        CameraUtility::GetFrustumPlanes(*pipelineContext.camera, state.frustumPlanes);
        Mark(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumPlanes);
    }
    return state.frustumPlanes;
}

const std::array<Engine::Vector4, 6>& Cameras::GetFrustumFloatPlanes(PipelineContext& pipelineContext) {
    CameraState& state = State();
    // Copied on every call into an array of its own, so the reference stays distinct from the one
    // that GetFrustumPlanes returns.
    state.frustumFloatPlanes = GetFrustumPlanes(pipelineContext);
    return state.frustumFloatPlanes;
}

void Cameras::GetFrustumPlanes(PipelineContext& pipelineContext, std::span<Engine::Vector4> planes) {
    const auto& shared = GetFrustumPlanes(pipelineContext);
    // Copies as many planes as both sides hold: a span of 4 gets the first four, and in a longer
    // span the entries after the sixth are left alone.
    for (size_t index = 0; index < planes.size() && index < shared.size(); ++index) {
        planes[index] = shared[index];
    }
}

const std::array<Engine::Vector3, 8>& Cameras::GetFrustumCorners(PipelineContext& pipelineContext) {
    CameraState& state = State();
    if (!Test(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumCorners) && pipelineContext.camera) {
        CameraUtility::GetFrustumCorners(*pipelineContext.camera, state.frustumCorners);
        Mark(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumCorners);
    }
    return state.frustumCorners;
}

void Cameras::GetFrustumBounds(PipelineContext& pipelineContext, Engine::Vector3& minPos, Engine::Vector3& maxPos) {
    CameraState& state = State();
    if (!Test(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumBounds) && pipelineContext.camera) {
        // Works out its own corners, so the cached corners and their flag are neither used nor
        // changed.
        CameraUtility::GetFrustumBounds(*pipelineContext.camera, state.frustumBoundsMinPos, state.frustumBoundsMaxPos);
        Mark(pipelineContext.calcedFlag, CameraCalcedFlag::FrustumBounds);
    }
    minPos = state.frustumBoundsMinPos;
    maxPos = state.frustumBoundsMaxPos;
}

const Engine::Matrix4x4& Cameras::GetGpuVpMatrix(PipelineContext& pipelineContext) {
    CameraState& state = State();
    if (!Test(pipelineContext.calcedFlag, CameraCalcedFlag::GPUVpMatrix) && pipelineContext.camera) {
        state.vpMatrixGpu = CameraUtility::GetGpuVpMatrix(*pipelineContext.camera, false);
        // The GPU and CPU matrices have separate flags, so requesting one does not mark the other
        // as ready.
        Mark(pipelineContext.calcedFlag, CameraCalcedFlag::GPUVpMatrix);
    }
    return state.vpMatrixGpu;
}

const Engine::Matrix4x4& Cameras::GetCpuVpMatrix(PipelineContext& pipelineContext) {
    CameraState& state = State();
    if (!Test(pipelineContext.calcedFlag, CameraCalcedFlag::CPUVpMatrix) && pipelineContext.camera) {
        state.vpMatrixCpu = CameraUtility::GetCpuVpMatrix(*pipelineContext.camera);
        Mark(pipelineContext.calcedFlag, CameraCalcedFlag::CPUVpMatrix);
    }
    return state.vpMatrixCpu;
}

void CameraUtility::GetFrustumPlanes(const Engine::Camera& camera, std::span<Engine::Vector4> frustumPlanes) {
    // A span of the wrong length is logged and left unwritten.
    if (frustumPlanes.size() != 6) {
        Engine::Log::Error("[CameraUtility] GetFrustumPlanes, frustumPlanes参数不对，长度必须为6");
        return;
    }
    // The matrix includes the view, so the planes are in world space. Each is packed with its
    // normal in xyz and its distance in w.
    const Engine::FrustumPlanes planes = Engine::ExtractFrustumPlanes(GetCpuVpMatrix(camera));
    for (size_t index = 0; index < 6; ++index) {
        frustumPlanes[index] = Engine::Vector4(planes[index].normal, planes[index].distance);
    }
}

// Corners are relative to the camera, with z as the positive distance ahead; the camera's position
// and rotation are not applied. The near plane fills entries 0 to 3 and the far plane 4 to 7, each
// in the order bottom left, top left, top right, bottom right.
void CameraUtility::GetFrustumCorners(const Engine::Camera& camera, std::span<Engine::Vector3> frustumCorners) {
    if (frustumCorners.size() != 8) {
        Engine::Log::Error("[CameraUtility] GetFrustumCorners, frustumCorners参数不对，长度必须为8");
        return;
    }
    const float aspect = camera.Aspect();
    const auto plane = [&](float distance, size_t first) {
        // An orthographic view has the same half height at both planes. In perspective it grows
        // with distance: a 90 degree view at distance 10 has half height 10, and with aspect 2
        // half width 20.
        const float halfHeight = camera.orthographic ? camera.orthographicSize
                                                     : distance * std::tan(glm::radians(camera.fieldOfView * 0.5f));
        const float halfWidth = halfHeight * aspect;
        frustumCorners[first + 0] = {-halfWidth, -halfHeight, distance};
        frustumCorners[first + 1] = {-halfWidth, halfHeight, distance};
        frustumCorners[first + 2] = {halfWidth, halfHeight, distance};
        frustumCorners[first + 3] = {halfWidth, -halfHeight, distance};
    };
    plane(camera.nearClipPlane, 0);
    plane(camera.farClipPlane, 4);
}

// Gives the box around the eight corners in the same camera-relative space, not in world space. A
// 90 degree view with aspect 2, near 1 and far 10 gives about (-20, -10, 1) to (20, 10, 10).
void CameraUtility::GetFrustumBounds(const Engine::Camera& camera, Engine::Vector3& minPos, Engine::Vector3& maxPos) {
    std::array<Engine::Vector3, 8> corners{};
    GetFrustumCorners(camera, corners);
    minPos = corners[0];
    maxPos = corners[0];
    for (const Engine::Vector3& corner : corners) {
        for (int axis = 0; axis < 3; ++axis) {
            // A NaN never replaces the running value: both comparisons are false for it.
            if (corner[axis] < minPos[axis]) {
                minPos[axis] = corner[axis];
            }
            if (corner[axis] > maxPos[axis]) {
                maxPos[axis] = corner[axis];
            }
        }
    }
}

Engine::Matrix4x4 CameraUtility::GetGpuVpMatrix(const Engine::Camera& camera, bool /*renderIntoTexture*/) {
    // GL's clip space is the device's own, for the screen and for textures alike.
    return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

Engine::Matrix4x4 CameraUtility::GetGpuInvVpMatrix(const Engine::Camera& camera, bool /*renderIntoTexture*/) {
    // The inverse of a product is the product of the inverses in reverse order: undo the
    // projection first, then the view.
    return Engine::Inverse(camera.WorldToCameraMatrix()) * Engine::Inverse(camera.ProjectionMatrix());
}

Engine::Matrix4x4 CameraUtility::GetCpuVpMatrix(const Engine::Camera& camera) {
    // With column vectors the right-hand matrix acts first: world to camera, then camera to clip
    // space.
    return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

}  // namespace SrpEngine
