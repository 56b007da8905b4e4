/*
 * Works out a camera's view and projection matrices and converts points between world, viewport
 * and screen with them. The matrices are computed anew on each call from the Transform and the
 * fields, unless a custom one has been set. Viewport coordinates run from 0 to 1 across the
 * camera's rect, screen coordinates are pixels of its target, and z is the distance in front of
 * the camera. Enabled cameras are listed in the CameraList service, from which Main and AllCameras
 * pick.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Service.h"
#include "engine/device/Window.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Named("Engine.Camera").Base<Component>();
    type.Stored<&Camera::fieldOfView>("fieldOfView").Scripted();
    type.Stored<&Camera::nearClipPlane>("nearClipPlane").Scripted();
    type.Stored<&Camera::farClipPlane>("farClipPlane").Scripted();
    type.Stored<&Camera::orthographic>("orthographic").Scripted();
    type.Stored<&Camera::orthographicSize>("orthographicSize").Scripted();
    type.Stored<&Camera::depth>("depth").Scripted();
    type.Stored<&Camera::cullingMask>("cullingMask").Scripted();
    type.Stored<&Camera::clearFlags>("clearFlags").Scripted();
    type.Stored<&Camera::backgroundColor>("backgroundColor").Scripted();
    type.Stored<&Camera::rect>("rect").Scripted();
    type.Stored<&Camera::allowHDR>("allowHDR").Scripted();
    type.Stored<&Camera::useOcclusionCulling>("useOcclusionCulling").Scripted();
    type.Stored<&Camera::targetTexture>("targetTexture");
    type.Property<&Camera::TargetTexture, &Camera::SetTargetTexture>("targetTexture");
    type.Property<&Camera::Aspect, &Camera::SetAspect>("aspect");
    type.Method<&Camera::ResetAspect>("ResetAspect");
    type.Property<&Camera::PixelRect>("pixelRect");
    type.Property<&Camera::PixelWidth>("pixelWidth");
    type.Property<&Camera::PixelHeight>("pixelHeight");
    type.Property<&Camera::WorldToCameraMatrix, &Camera::SetWorldToCameraMatrix>("worldToCameraMatrix");
    type.Property<&Camera::CameraToWorldMatrix>("cameraToWorldMatrix");
    type.Property<&Camera::ProjectionMatrix, &Camera::SetProjectionMatrix>("projectionMatrix");
    type.Method<&Camera::ResetProjectionMatrix>("ResetProjectionMatrix");
    type.Method<&Camera::ResetWorldToCameraMatrix>("ResetWorldToCameraMatrix");
    type.Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint");
    type.Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint");
    type.Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint");
    type.Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint");
    type.Method<&Camera::ScreenPointToRay>("ScreenPointToRay");
    type.Method<&Camera::ViewportPointToRay>("ViewportPointToRay");
    type.Method<&Camera::Render>("Render");
    type.StaticProperty<&Camera::Main>("main");
    type.StaticProperty<&Camera::AllCameras>("allCameras");
    type.StaticProperty<&Camera::AllCamerasCount>("allCamerasCount");
    type.StaticProperty<&Camera::Current>("current");
}

void Camera::OnEnable() {
    Service<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    // The list holds plain pointers, so a camera must leave it before it is destroyed; Main and
    // AllCameras follow them unchecked.
    std::erase(Service<CameraList>().cameras, this);
}

Vector2Int Camera::TargetSize() const {
    // Without a texture this is the window's framebuffer, or the screen's size when no window is
    // live.
    return targetTexture ? Vector2Int(targetTexture->Width(), targetTexture->Height())
                         : Service<Window>().DrawableSize();
}

Rect Camera::PixelRect() const {
    const Vector2 size(TargetSize());
    const Vector2 min = glm::clamp(rect.Min(), Vector2(0.0f), Vector2(1.0f)) * size;
    const Vector2 max = glm::clamp(rect.Max(), Vector2(0.0f), Vector2(1.0f)) * size;
    // The edges are rounded, not the size, so cameras side by side leave no gap and do not
    // overlap. On a target 1335 wide split at 0.5, the shared edge 667.5 becomes 668 for both,
    // giving widths of 668 and 667. The max keeps a rect whose sides are swapped from getting a
    // negative size.
    return Rect::FromMinMax(glm::floor(min + 0.5f), glm::max(glm::floor(max + 0.5f), glm::floor(min + 0.5f)));
}

float Camera::Aspect() const {
    if (aspectOverride > 0.0f) {
        return aspectOverride;
    }
    const Rect pixels = PixelRect();
    // An empty rect gives 1, which keeps the projection free of a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (hasCustomView) {
        return customView;
    }
    const Transform& transform = GetTransform();
    // Only rotation and position: scale of the camera's object does not bend the view.
    const Matrix4x4 pose = MakeTRS(transform.Position(), transform.Rotation(), Vector3(1.0f));
    // The camera looks along +z in the world, but view space, as is usual in OpenGL, looks along
    // -z. For an unrotated camera at the origin, a point at z = 5 gets a view z of -5. The flip
    // stands on the left so that it applies after the inverse pose.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * Inverse(pose);
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& matrix) {
    customView = matrix;
    hasCustomView = true;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (hasCustomProjection) {
        return customProjection;
    }
    if (orthographic) {
        const float height = orthographicSize;
        // The size is half the height: 5 with an aspect of 2 shows an area 10 high and 20 wide.
        const float width = height * Aspect();
        return MakeOrtho(-width, width, -height, height, nearClipPlane, farClipPlane);
    }
    return MakePerspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& matrix) {
    customProjection = matrix;
    hasCustomProjection = true;
}

Matrix4x4 Camera::CullingMatrix() const {
    // A matrix set for culling changes only this result; the view and projection used for point
    // conversion stay as they are.
    return hasCullingMatrix ? cullingMatrix : ProjectionMatrix() * WorldToCameraMatrix();
}

void Camera::SetCullingMatrix(const Matrix4x4& matrix) {
    cullingMatrix = matrix;
    hasCullingMatrix = true;
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    // The corner of the view volume opposite the plane, taken back to camera space, decides the scale that keeps
    // the far plane as far as it can; the plane then takes the place of the near plane (the third row).
    Matrix4x4 projection = ProjectionMatrix();
    const auto sign = [](float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); };
    const Vector4 corner = Inverse(projection) * Vector4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const float along = glm::dot(clipPlane, corner);
    // The corner lies on the plane, or nearly so, and the scale below would grow without bound;
    // the plain projection is returned instead.
    if (std::abs(along) < 1e-12f) {
        return projection;
    }
    const Vector4 scaled = clipPlane * (2.0f / along);
    for (int column = 0; column < 4; ++column) {
        // Matrices are indexed by column and then row, so this writes the third row as the scaled
        // plane minus the fourth row. Clip z is then the plane's dot product minus w: on the plane
        // that is -w, the near limit. At the corner the product is 2 and w is 1, so z is 1, the
        // far limit.
        projection[column][2] = scaled[column] - projection[column][3];
    }
    return projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4(position, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w = 0 and cannot be divided; it is placed at the
    // viewport's centre.
    const Vector2 ndc = clip.w != 0.0f ? Vector2(clip) / clip.w : Vector2(0.0f);
    // Moves -1 to 1 onto 0 to 1, so 0 lands at 0.5. The view z is negated to give a positive
    // distance in front of the camera and a negative one behind it.
    return {ndc * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    const Vector3 viewport = WorldToViewportPoint(position);
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // Through the near and far planes, then along that line to the distance asked.
    const Matrix4x4 clipToWorld = Inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Undoes the mapping of WorldToViewportPoint: 0.5 goes back to 0.
    const Vector2 ndc = Vector2(position) * 2.0f - 1.0f;
    const Vector3 nearPoint = ProjectPoint(clipToWorld, Vector3(ndc, -1.0f));
    const Vector3 farPoint = ProjectPoint(clipToWorld, Vector3(ndc, 1.0f));
    const Vector3 forward = GetTransform().Forward();
    const float nearDepth = glm::dot(nearPoint - GetTransform().Position(), forward);
    const float farDepth = glm::dot(farPoint - GetTransform().Position(), forward);
    // Depth grows evenly along the line, so a plain ratio finds the point: with the planes at 1
    // and 101 and a distance of 51, t is 50 / 100 = 0.5. It is not clamped, so distances outside
    // the planes continue the line. Equal depths give the near point.
    const float t = farDepth != nearDepth ? (position.z - nearDepth) / (farDepth - nearDepth) : 0.0f;
    return nearPoint + (farPoint - nearPoint) * t;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    const Rect pixels = PixelRect();
    // With a rect from 100 to 300, pixel 150 becomes 50 / 200 = 0.25. The lower bound of 1 avoids
    // dividing by the size of an empty rect.
    const Vector2 viewport = (Vector2(position) - pixels.Min()) / glm::max(pixels.Size(), Vector2(1.0f));
    return ViewportToWorldPoint({viewport, position.z});
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // The z passed in is ignored. The ray starts on the near plane and not at the camera, and
    // taking two points of the same line suits both orthographic and perspective projections.
    const Vector3 nearPoint = ViewportToWorldPoint({Vector2(position), nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({Vector2(position), farClipPlane});
    return {nearPoint, Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    const Rect pixels = PixelRect();
    const Vector2 viewport = (Vector2(position) - pixels.Min()) / glm::max(pixels.Size(), Vector2(1.0f));
    return ViewportPointToRay({viewport, 0.0f});
}

Ref<Camera> Camera::Main() {
    for (Camera* camera : Service<CameraList>().cameras) {
        // The list is in the order of enabling, so among several tagged cameras the one enabled
        // first wins.
        if (camera->GetGameObject().Tag() == "MainCamera") {
            return *camera;
        }
    }
    return nullptr;
}

std::vector<Ref<Camera>> Camera::AllCameras() {
    // Sorts a copy, because Main depends on the order of the list itself. The stable sort keeps
    // cameras of equal depth in the order they were enabled.
    std::vector<Camera*> sorted = Service<CameraList>().cameras;
    std::stable_sort(sorted.begin(), sorted.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return {sorted.begin(), sorted.end()};
}

int Camera::AllCamerasCount() {
    return static_cast<int>(Service<CameraList>().cameras.size());
}

Ref<Camera> Camera::Current() {
    return Service<CameraList>().current;
}

void Camera::Render() {
    Camera* self = this;
    // The list of one points at the local variable, so it is valid only during this call.
    Service<RenderPipelines>().RenderCameras({&self, 1});
}

}  // namespace Engine
