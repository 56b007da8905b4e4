#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine

namespace Corvane {

class UI3DDisplayCamera;

/// Shows a 3D model inside the UI: a camera that sees only the display layer draws into a temporary texture that a
/// raw image shows. It parents and poses the model, places the camera relative to it, keeps its size on screen apart
/// from the canvas scale, and turns it as the user drags across the image. The scripts own the model: the display
/// never destroys or frees one.
class UI3DDisplay final : public Engine::Component, public Engine::DragHandler {
public:
    static void Describe(Engine::TypeBuilder<UI3DDisplay>& type);

    /// Past these the texture is scaled down, keeping its proportions, once either side is above 2048.
    static constexpr int MaxResolutionX = 1800;
    static constexpr int MaxResolutionY = 1200;

    const Engine::Ref<Engine::Camera>& DisplayCamera() const { return displayCamera; }
    void SetDisplayCamera(const Engine::Ref<Engine::Camera>& value) { displayCamera = value; }
    const Engine::Ref<Engine::Transform>& FitScaleRoot() const { return fitScaleRoot; }

    void DisplayPerspective(const Engine::Ref<Engine::GameObject>& model, const Engine::Vector3& cameraPosition,
                            const Engine::Vector3& cameraRotation, float fieldOfView, float nearPlane, float farPlane);
    /// A view angle of 40 and planes at 0.3 and 500.
    void DisplayPerspectiveSimple(const Engine::Ref<Engine::GameObject>& model, const Engine::Vector3& cameraPosition,
                                  const Engine::Vector3& cameraRotation);
    void DisplayPerspectiveWithOffset(const Engine::Ref<Engine::GameObject>& model, const Engine::Vector3& offset,
                                      const Engine::Vector3& cameraPosition, const Engine::Vector3& cameraRotation);
    void DisplayOrthographic(const Engine::Ref<Engine::GameObject>& model, const Engine::Vector3& cameraPosition,
                             const Engine::Vector3& cameraRotation, float orthographicSize, float nearPlane,
                             float farPlane);
    /// A size of 200 and planes at 0.3 and 200.
    void DisplayOrthographicSimple(const Engine::Ref<Engine::GameObject>& model, const Engine::Vector3& cameraPosition,
                                   const Engine::Vector3& cameraRotation);
    /// With the placement and lens of `lookCamera`.
    void Display(const Engine::Ref<Engine::GameObject>& model, const Engine::Ref<Engine::Camera>& lookCamera);
    /// Lets the model go; texture, image and camera stay as they are.
    void ClearDisplay();

    void ResetRotation();
    /// The base rotation, in Euler degrees.
    void SetRotation(const Engine::Vector3& rotation);
    void SetScale(const Engine::Vector3& scale);
    /// Degrees per unit of horizontal drag per second.
    void SetDragSpeed(int speed) { dragSpeed = static_cast<float>(speed); }

    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    struct Lens {
        bool orthographic = false;
        float orthographicSize = 0.0f;
        float fieldOfView = 60.0f;
        float nearPlane = 0.3f;
        float farPlane = 1000.0f;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override { FitOrthographicSize(); }

    void DisplayInternal(const Engine::Ref<Engine::GameObject>& model, const Lens& lens, const Engine::Vector3& offset,
                         const Engine::Vector3& cameraPosition, const Engine::Quaternion& cameraRotation);
    void FitOrthographicSize();
    /// The base rotation turned by the drag angle about its own up.
    Engine::Quaternion PoseRotation() const;
    void GetTemporaryTexture();
    void ReleaseTexture();
    void SetupDisplayTextureResolution();

    Engine::Ref<Engine::RawImage> displayImage;
    Engine::Ref<Engine::Camera> displayCamera;
    int displayLayer = 0;
    float dragSpeed = 10.0f;
    Engine::Vector3 displayRotation{0.0f, 0.0f, 0.0f};
    Engine::Vector3 displayScale{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Transform> fitScaleRoot;
    bool autoFixed = false;
    float standScale = 0.1503516f;
    float scalePow = 2.5f;

    float dragRotation = 0.0f;  ///< Degrees.
    Engine::Ref<UI3DDisplayCamera> displayCameraCtrl;
    Engine::Ref<Engine::RenderTexture> displayTexture;
    Engine::Ref<Engine::GameObject> displayObject;
    Engine::Vector3 displayPosition{0.0f, 0.0f, 0.0f};
    float orthographicSize = 0.0f;
    int resolutionX = 512;
    int resolutionY = 512;
    bool resolutionSetup = false;
};

}  // namespace Corvane
