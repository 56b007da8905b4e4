#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Components of a camera's object that hear the moments of each of its renderings: before it culls and before it
/// draws, from the pipeline's begin-camera hook, and after it has drawn, from the end hook.
class CameraListener {
public:
    virtual void OnCameraPreCull(Camera& /*camera*/) {}
    virtual void OnCameraPreRender(Camera& /*camera*/) {}
    virtual void OnCameraPostRender(Camera& /*camera*/) {}

protected:
    ~CameraListener() = default;
};

/// Components of a renderer's object that hear, for each camera whose cull kept the renderer, that it is about to
/// be drawn; what they change counts for that camera's draws. Only renderers told of a listener
/// (`Renderer::AddWillRenderListener`) pay for the notice. A listener must not enable or disable renderers.
class WillRenderListener {
public:
    virtual void OnWillRenderObject(Camera& camera) = 0;

protected:
    ~WillRenderListener() = default;
};

/// A view of the scene: where the pipeline draws from, and into which target (the screen when none). Enabled cameras
/// are drawn every frame in the order of their depth. View space looks down -Z: the view matrix is the inverse pose
/// with Z flipped.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;  ///< Vertical, in degrees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< Half the view's height, in world units.
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1};  ///< The viewport as fractions of the target.
    bool allowHDR = false;
    bool useOcclusionCulling = false;

    const Ref<RenderTexture>& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(const Ref<RenderTexture>& target) { targetTexture = target; }

    /// Width over height of the viewport, unless set.
    float Aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0.0f; }
    Rect PixelRect() const;
    int PixelWidth() const { return ToInt(PixelRect().width); }
    int PixelHeight() const { return ToInt(PixelRect().height); }
    Vector2Int TargetSize() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return Inverse(WorldToCameraMatrix()); }
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& matrix);
    void ResetProjectionMatrix() { hasCustomProjection = false; }
    void SetWorldToCameraMatrix(const Matrix4x4& matrix);
    void ResetWorldToCameraMatrix() { hasCustomView = false; }
    /// What culling takes for projection times view: the camera's own unless set.
    Matrix4x4 CullingMatrix() const;
    void SetCullingMatrix(const Matrix4x4& matrix);
    void ResetCullingMatrix() { hasCullingMatrix = false; }
    /// The projection with its near plane replaced by `clipPlane`, a camera-space plane (a, b, c, d) whose positive
    /// side is kept, in GL clip space (z from -1 to 1) for a view looking down -z.
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    /// Screen points are in pixels from the bottom left, with z the distance from the camera.
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    /// The first enabled camera tagged "MainCamera".
    static Ref<Camera> Main();
    /// Enabled cameras by depth, then enabling order.
    static std::vector<Ref<Camera>> AllCameras();
    static int AllCamerasCount();
    /// The camera being drawn, or none.
    static Ref<Camera> Current();

    /// Draws this camera now, through the active pipeline.
    void Render();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<RenderTexture> targetTexture;
    float aspectOverride = 0.0f;
    bool hasCustomProjection = false;
    bool hasCustomView = false;
    bool hasCullingMatrix = false;
    Matrix4x4 customProjection{1.0f};
    Matrix4x4 cullingMatrix{1.0f};
    Matrix4x4 customView{1.0f};
};

/// The enabled cameras, a service.
struct CameraList {
    std::vector<Camera*> cameras;
    Ref<Camera> current;
};

}  // namespace Engine
