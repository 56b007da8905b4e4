/*
 * Puts a model before a dedicated camera whose picture a raw image shows. The public display
 * methods reduce their arguments to a lens, an offset and a camera pose for DisplayInternal, which
 * gets the texture, sets up the camera and its UI3DDisplayCamera, then places model and camera.
 * `displayObject` and `displayTexture` carry the state between calls: disabling drops the texture
 * but keeps the model, so enabling can resume. SetRotation and SetScale store their value even
 * with no model, and the next display uses it.
 */
#include "ui/framework/display/UI3DDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/ObjectHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphic/RawImage.h"
#include "ui/framework/display/UI3DDisplayCamera.h"

namespace Corvane {
namespace {

/// Above this on either side the texture is scaled down to fit the maximum resolution.
constexpr int kLargestSide = 2048;
constexpr int kDepthBits = 32;

}  // namespace

void UI3DDisplay::Describe(Engine::TypeBuilder<UI3DDisplay>& type) {
    type.Named("Corvane.UI3DDisplay").Base<Engine::Component>();
    type.Stored<&UI3DDisplay::displayImage>("displayImage");
    type.Stored<&UI3DDisplay::displayCamera>("displayCamera");
    type.Stored<&UI3DDisplay::displayLayer>("displayLayer");
    type.Stored<&UI3DDisplay::dragSpeed>("dragSpeed");
    type.Stored<&UI3DDisplay::displayRotation>("displayRotation");
    type.Stored<&UI3DDisplay::displayScale>("displayScale");
    type.Stored<&UI3DDisplay::fitScaleRoot>("fitScaleRoot");
    type.Stored<&UI3DDisplay::autoFixed>("autoFixed");
    type.Stored<&UI3DDisplay::standScale>("standScale");
    type.Stored<&UI3DDisplay::scalePow>("scalePow");
    type.Property<&UI3DDisplay::DisplayCamera, &UI3DDisplay::SetDisplayCamera>("DisplayCamera");
    type.Property<&UI3DDisplay::FitScaleRoot>("FitScaleRoot");
    type.StaticProperty("MaxResolutionX", [] { return MaxResolutionX; });
    type.StaticProperty("MaxResolutionY", [] { return MaxResolutionY; });
    type.Method<&UI3DDisplay::DisplayPerspective>("DisplayPerspective");
    type.Method<&UI3DDisplay::DisplayPerspectiveSimple>("DisplayPerspectiveSimple");
    type.Method<&UI3DDisplay::DisplayPerspectiveWithOffset>("DisplayPerspectiveWithOffset");
    type.Method<&UI3DDisplay::DisplayOrthographic>("DisplayOrthographic");
    type.Method<&UI3DDisplay::DisplayOrthographicSimple>("DisplayOrthographicSimple");
    type.Method<&UI3DDisplay::Display>("Display");
    type.Method<&UI3DDisplay::ClearDisplay>("ClearDisplay");
    type.Method<&UI3DDisplay::ResetRotation>("ResetRotation");
    type.Method<&UI3DDisplay::SetRotation>("SetRotation");
    type.Method<&UI3DDisplay::SetScale>("SetScale");
    type.Method<&UI3DDisplay::SetDragSpeed>("SetDragSpeed");
    type.Method<&UI3DDisplay::OnDrag>("OnDrag");
}

void UI3DDisplay::OnCreate() {
    if (!displayImage) {
        displayImage = GetGameObject().GetComponent<Engine::RawImage>();
    }
    // A model may have been displayed before creation ran; switching image and camera off now
    // would hide it.
    if (displayObject) {
        return;
    }
    if (displayImage) {
        displayImage->SetEnabled(false);
    }
    if (displayCamera) {
        displayCamera->SetEnabled(false);
        displayCameraCtrl =
            Engine::Ref<UI3DDisplayCamera>(&ComponentExtensions::GetOrAddComponent<UI3DDisplayCamera>(*displayCamera));
    }
}

void UI3DDisplay::OnEnable() {
    // Resumes what OnDisable stopped: a model must still be held and its texture gone. If the
    // model was cleared meanwhile, nothing comes back until the next display call.
    if (!displayObject || displayTexture) {
        return;
    }
    GetTemporaryTexture();
    if (displayImage) {
        displayImage->SetEnabled(true);
    }
    if (displayCamera) {
        displayCamera->SetEnabled(true);
    }
}

void UI3DDisplay::OnDisable() {
    if (!displayTexture) {
        return;
    }
    // displayObject is left alone, which is what lets OnEnable start again. Image and camera must
    // both let go of the texture, since it has been given back.
    ReleaseTexture();
    if (displayImage) {
        displayImage->SetTexture(nullptr);
        displayImage->SetEnabled(false);
    }
    if (displayCamera) {
        displayCamera->SetTargetTexture(nullptr);
        displayCamera->SetEnabled(false);
    }
}

// After a disable the texture is already gone, leaving the camera and its controller to handle.
// The controller sits on the camera's object, which need not die with this one; a null object
// makes it put the model's renderers back.
void UI3DDisplay::OnDestroy() {
    if (displayTexture) {
        ReleaseTexture();
        if (displayImage) {
            displayImage->SetTexture(nullptr);
        }
        if (displayCamera) {
            displayCamera->SetTargetTexture(nullptr);
        }
    }
    if (displayCamera) {
        displayCamera->SetEnabled(false);
    }
    if (displayCameraCtrl) {
        displayCameraCtrl->SetDisplayObject(nullptr);
    }
}

void UI3DDisplay::DisplayPerspective(const Engine::Ref<Engine::GameObject>& model,
                                     const Engine::Vector3& cameraPosition, const Engine::Vector3& cameraRotation,
                                     float fieldOfView, float nearPlane, float farPlane) {
    DisplayInternal(model, {false, 0.0f, fieldOfView, nearPlane, farPlane}, {}, cameraPosition,
                    Engine::FromEuler(cameraRotation));
}

void UI3DDisplay::DisplayPerspectiveSimple(const Engine::Ref<Engine::GameObject>& model,
                                           const Engine::Vector3& cameraPosition,
                                           const Engine::Vector3& cameraRotation) {
    DisplayPerspective(model, cameraPosition, cameraRotation, 40.0f, 0.3f, 500.0f);
}

void UI3DDisplay::DisplayPerspectiveWithOffset(const Engine::Ref<Engine::GameObject>& model,
                                               const Engine::Vector3& offset, const Engine::Vector3& cameraPosition,
                                               const Engine::Vector3& cameraRotation) {
    DisplayInternal(model, {false, 0.0f, 40.0f, 0.3f, 500.0f}, offset, cameraPosition,
                    Engine::FromEuler(cameraRotation));
}

void UI3DDisplay::DisplayOrthographic(const Engine::Ref<Engine::GameObject>& model,
                                      const Engine::Vector3& cameraPosition, const Engine::Vector3& cameraRotation,
                                      float size, float nearPlane, float farPlane) {
    DisplayInternal(model, {true, size, 60.0f, nearPlane, farPlane}, {}, cameraPosition,
                    Engine::FromEuler(cameraRotation));
}

void UI3DDisplay::DisplayOrthographicSimple(const Engine::Ref<Engine::GameObject>& model,
                                            const Engine::Vector3& cameraPosition,
                                            const Engine::Vector3& cameraRotation) {
    DisplayOrthographic(model, cameraPosition, cameraRotation, 200.0f, 0.3f, 200.0f);
}

void UI3DDisplay::Display(const Engine::Ref<Engine::GameObject>& model, const Engine::Ref<Engine::Camera>& lookCamera) {
    if (!lookCamera) {
        Engine::Log::Error("[UI3DDisplay] Display needs a look camera");
        return;
    }
    // Only pose and lens are copied; displayCamera does the drawing. The pose is read and written
    // in local space, so it is relative to each camera's own parent.
    const Engine::Transform& look = lookCamera->GetTransform();
    DisplayInternal(model,
                    {lookCamera->orthographic, lookCamera->orthographicSize, lookCamera->fieldOfView,
                     lookCamera->nearClipPlane, lookCamera->farClipPlane},
                    {}, look.LocalPosition(), look.LocalRotation());
}

// With displayObject empty, later drags are ignored. The texture is kept, so the next display call
// reuses it.
void UI3DDisplay::ClearDisplay() {
    if (displayCameraCtrl) {
        displayCameraCtrl->SetDisplayObject(nullptr);
    }
    displayObject = nullptr;
}

void UI3DDisplay::DisplayInternal(const Engine::Ref<Engine::GameObject>& model, const Lens& lens,
                                  const Engine::Vector3& offset, const Engine::Vector3& cameraPosition,
                                  const Engine::Quaternion& cameraRotation) {
    // A missing image or camera is reported, while an empty model is quietly ignored; either way
    // the earlier display stays as it was.
    if (!Engine::Log::Assert(displayImage && displayCamera, "a 3D display needs its raw image and its camera") ||
        !model) {
        return;
    }
    displayObject = model;
    if (!displayTexture) {
        GetTemporaryTexture();
    }
    Engine::Camera& camera = *displayCamera;
    // A mask with one bit set: layer 5 gives 32, so the camera draws that layer alone.
    camera.cullingMask = 1 << displayLayer;
    camera.SetEnabled(true);
    camera.GetGameObject().SetActive(true);

    displayCameraCtrl =
        Engine::Ref<UI3DDisplayCamera>(&ComponentExtensions::GetOrAddComponent<UI3DDisplayCamera>(camera));
    // A change of model makes the controller restore the former model's renderers here. The layer
    // on the next line takes effect at the next render.
    displayCameraCtrl->SetDisplayObject(model);
    displayCameraCtrl->SetDisplayLayer(displayLayer);
    displayImage->SetEnabled(true);

    Engine::Transform& modelTransform = model->GetTransform();
    if (fitScaleRoot) {
        // At a local scale of one, the root's world scale read further down is that of its
        // ancestors alone; a scale left from an earlier display would distort it.
        fitScaleRoot->SetLocalScale({1.0f, 1.0f, 1.0f});
        modelTransform.SetParent(fitScaleRoot, true);
    } else {
        modelTransform.SetParent(Engine::Ref<Engine::Transform>(&GetTransform()), true);
    }
    // Clears the local pose left by the parenting, so the position read back below is zero and
    // displayPosition equals the offset.
    modelTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    modelTransform.SetLocalRotation(Engine::kNoRotation);
    modelTransform.SetLocalScale({1.0f, 1.0f, 1.0f});

    camera.orthographic = lens.orthographic;
    camera.orthographicSize = lens.orthographicSize;
    camera.fieldOfView = lens.fieldOfView;
    camera.nearClipPlane = lens.nearPlane;
    camera.farClipPlane = lens.farPlane;
    // Kept unscaled as the base for FitOrthographicSize, which runs on every update; rescaling the
    // camera's own value each time would compound.
    orthographicSize = lens.orthographicSize;

    // dragRotation is not reset here, so a new model opens at the angle the last drag left, until
    // ResetRotation.
    modelTransform.SetLocalRotation(PoseRotation());
    modelTransform.SetLocalScale(displayScale);
    displayPosition = offset + modelTransform.LocalPosition();
    modelTransform.SetLocalPosition(displayPosition);

    camera.GetGameObject().SetLayer(0);
    camera.GetTransform().SetLocalPosition(cameraPosition + displayPosition);
    camera.GetTransform().SetLocalRotation(cameraRotation);

    if (fitScaleRoot) {
        // Cancels the ancestors' scale: with an own scale of 1 and ancestors at 0.5, the root gets
        // 2 and ends at 1 in the world. An axis whose world scale is zero is left undivided.
        const Engine::Vector3 world = fitScaleRoot->LossyScale();
        const Engine::Vector3 own = GetTransform().LocalScale();
        const auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        fitScaleRoot->SetLocalScale({divide(own.x, world.x), divide(own.y, world.y), divide(own.z, world.z)});
    }
    FitOrthographicSize();
}

void UI3DDisplay::FitOrthographicSize() {
    if (!fitScaleRoot || !displayCamera) {
        return;
    }
    // With a base size of 200 and a root scale of 2 the camera gets 400, so view and model grow
    // together and the model keeps its size in the picture.
    const float rootScale = fitScaleRoot->LocalScale().x;
    if (!autoFixed) {
        displayCamera->orthographicSize = orthographicSize * rootScale;
        return;
    }
    const Engine::Transform* parent = GetTransform().Parent();
    const float parentScale = parent ? parent->LossyScale().x : 1.0f;
    // Adjusts the view further when the parent's scale is below standScale: at a quarter of it, a
    // scalePow of 2.5 gives a factor of 0.03125.
    if (displayCamera->orthographic && standScale > parentScale) {
        displayCamera->orthographicSize = orthographicSize * rootScale * std::pow(parentScale / standScale, scalePow);
    }
}

Engine::Quaternion UI3DDisplay::PoseRotation() const {
    const Engine::Quaternion base = Engine::FromEuler(displayRotation);
    return base * Engine::AngleAxis(dragRotation, base * Engine::kUp);
}

void UI3DDisplay::ResetRotation() {
    dragRotation = 0.0f;
    if (displayObject) {
        displayObject->GetTransform().SetRotation(PoseRotation());
    }
}

void UI3DDisplay::SetRotation(const Engine::Vector3& rotation) {
    displayRotation = rotation;
    if (displayObject) {
        displayObject->GetTransform().SetRotation(PoseRotation());
    }
}

void UI3DDisplay::SetScale(const Engine::Vector3& scale) {
    displayScale = scale;
    if (displayObject) {
        displayObject->GetTransform().SetLocalScale(scale);
    }
}

void UI3DDisplay::OnDrag(Engine::PointerEventData& eventData) {
    if (!displayObject || dragSpeed <= 0.0f) {
        return;
    }
    // A delta.x of 20 at speed 10 in a frame of 0.02 seconds lowers the angle by 4 degrees.
    dragRotation -= eventData.delta.x * dragSpeed * Engine::Time::DeltaTime();
    displayObject->GetTransform().SetRotation(PoseRotation());
}

void UI3DDisplay::GetTemporaryTexture() {
    // Settles the resolution the next line needs. Callers first check that displayTexture is
    // empty, as it is overwritten here without a release.
    SetupDisplayTextureResolution();
    displayTexture = Engine::RenderTexture::GetTemporary(resolutionX, resolutionY, kDepthBits);
    if (displayImage) {
        displayImage->SetTexture(Engine::Ref<Engine::Texture>(displayTexture.Get()));
    }
    if (displayCamera) {
        displayCamera->SetTargetTexture(displayTexture);
    }
}

void UI3DDisplay::ReleaseTexture() {
    Engine::RenderTexture::ReleaseTemporary(displayTexture);
    displayTexture = nullptr;
}

void UI3DDisplay::SetupDisplayTextureResolution() {
    // Measured once: later changes of the image's size do not alter the texture. Without an image
    // the 512 by 512 defaults stand and a later call tries again.
    if (resolutionSetup || !displayImage) {
        return;
    }
    displayImage->SetEnabled(true);
    const Engine::Rect& rect = displayImage->GetRectTransform().GetRect();
    // A texture needs a pixel at least; a zero-size image would otherwise ask for none.
    int width = std::max(Engine::ToInt(rect.width), 1);
    int height = std::max(Engine::ToInt(rect.height), 1);
    if (width > kLargestSide || height > kLargestSide) {
        // The larger ratio brings both sides within their limits: 3600 by 1200 gives ratios of 2
        // and 1, so k is 2 and the texture 1800 by 600.
        const float k =
            std::max(static_cast<float>(width) / MaxResolutionX, static_cast<float>(height) / MaxResolutionY);
        width = std::max(Engine::ToInt(std::floor(static_cast<float>(width) / k)), 1);
        height = std::max(Engine::ToInt(std::floor(static_cast<float>(height) / k)), 1);
    }
    resolutionX = width;
    resolutionY = height;
    resolutionSetup = true;
}

}  // namespace Corvane
