/*
 * Carries a world point onto a canvas element's plane in two steps: the game camera projects it to
 * the screen, then a ray through that screen point is met with the element's plane. OnCreate
 * caches the rectangle and a default camera, OnStart places the element once, and OnLateUpdate
 * places it again. Both placements go through SyncPosition, which does nothing unless target,
 * canvas, game camera and rectangle are all there.
 */
#include "ui/framework/widgets/UIFollowTarget.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Corvane {
namespace {

/// Where a point behind the camera is shown: off any screen.
constexpr Engine::Vector2 kNowhere{10000.0f, 10000.0f};

}  // namespace

void UIFollowTarget::Describe(Engine::TypeBuilder<UIFollowTarget>& type) {
    type.Named("Corvane.UIFollowTarget").Base<Engine::Component>().Requires<Engine::RectTransform>();
    type.Stored<&UIFollowTarget::target>("target");
    type.Stored<&UIFollowTarget::gameCamera>("gameCamera");
    type.Stored<&UIFollowTarget::canvas>("canvas");
    type.Field<&UIFollowTarget::target>("Target");
    type.Field<&UIFollowTarget::canvas>("Canvas");
    type.Field<&UIFollowTarget::gameCamera>("Camera");
    type.Method<&UIFollowTarget::SyncPosition>("SyncPosition");
}

Engine::Vector3 UIFollowTarget::CalculateScreenPosition(const Engine::Vector3& position, const Engine::Camera& camera,
                                                        const Engine::Canvas& canvas,
                                                        const Engine::RectTransform& rect) {
    const Engine::Vector3 projected = camera.WorldToScreenPoint(position);
    // The sign of z tells front from back. Without this test a point behind the camera could still
    // project to coordinates inside the screen and show the element there; a depth of exactly 0
    // counts as in front.
    const Engine::Vector2 screen = projected.z < 0.0f ? kNowhere : Engine::Vector2(projected);
    Engine::Ray ray;
    switch (canvas.GetRenderMode()) {
        case Engine::RenderMode::ScreenSpaceOverlay:
            ray = Engine::RectTransformUtility::OverlayRay(screen);
            break;
        case Engine::RenderMode::ScreenSpaceCamera:
        case Engine::RenderMode::WorldSpace:
            // The point on the screen is found again through the camera that shows the canvas, which is seldom the
            // game camera; without one the canvas is met as an overlay would be.
            if (const Engine::Camera* shows = canvas.WorldCamera()) {
                ray = shows->ScreenPointToRay({screen, 0.0f});
            } else {
                ray = Engine::RectTransformUtility::OverlayRay(screen);
            }
            break;
        default:
            return Engine::kZero;
    }
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(rect, ray);
    // A ray that does not meet the plane leaves the element where it is.
    if (!local) {
        return rect.Position();
    }
    return Engine::MultiplyPoint(rect.LocalToWorld(), Engine::Vector3(*local, 0.0f));
}

void UIFollowTarget::SyncPosition() {
    if (!target || !canvas || !gameCamera || !rectTransform) {
        return;
    }
    rectTransform->SetPosition(CalculateScreenPosition(target->Position(), *gameCamera, *canvas, *rectTransform));
}

void UIFollowTarget::OnCreate() {
    // The cast gives null for a plain transform, and SyncPosition then returns early.
    rectTransform = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!gameCamera) {
        gameCamera = Engine::Camera::Main();
    }
}

void UIFollowTarget::OnLateUpdate() {
    // Asked again while no camera is held, so a main camera that appears after OnCreate is still
    // picked up.
    if (!gameCamera) {
        gameCamera = Engine::Camera::Main();
    }
    SyncPosition();
}

}  // namespace Corvane
