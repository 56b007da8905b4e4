/*
 * Keeps UI elements tied to objects in the world. UIFollowTarget projects its target through the
 * game camera onto its own rectangle's plane and moves there in each late update while visible.
 * UIFollowDistance scales its element by the distance between target and main camera:
 * UpdateDistance notices movement, Rescale picks the scale to reach, and SetScale applies it
 * together with a sorting order, at once or over a fade that OnUpdate steps. Its enabled instances
 * share one count, which spaces their distance checks over the frames.
 */
#include "ui/widgets/follow/UIFollowTarget.h"

#include <cmath>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Game {
namespace {

/// The enabled distance-scaled elements, which share the checks out over the frames.
struct FollowDistanceCount {
    int totalCount = 0;
};

int& TotalCount() {
    return Engine::Service<FollowDistanceCount>().totalCount;
}

constexpr float kOrderSteps = 1000.0f;  ///< Sorting orders over the whole scale from 0 to 1.

}  // namespace

void UIFollowTarget::Describe(Engine::TypeBuilder<UIFollowTarget>& type) {
    type.Named("UIFollowTarget").Base<MoveableObjCullingElement>();
    type.Stored<&UIFollowTarget::target>("target");
    type.Stored<&UIFollowTarget::gameCamera>("gameCamera");
    type.Stored<&UIFollowTarget::canvas>("canvas");
    type.Static<&UIFollowTarget::CalculateScreenPosition>("CalculateScreenPosition");
    type.Field<&UIFollowTarget::target>("Target");
    type.Field<&UIFollowTarget::canvas>("Canvas");
    type.Field<&UIFollowTarget::gameCamera>("Camera");
}

// Goes from world to screen, from the screen point to a ray, and from the ray's hit on the
// rectangle back to world space. An overlay canvas needs no camera for the ray; another canvas
// uses its own, which may differ from the one viewing the target. A missing argument, a missing
// canvas camera or a ray without a hit gives the zero vector.
Engine::Vector3 UIFollowTarget::CalculateScreenPosition(const Engine::Vector3& position,
                                                        const Engine::Ref<Engine::Camera>& camera,
                                                        const Engine::Ref<Engine::Canvas>& canvas,
                                                        const Engine::Ref<Engine::RectTransform>& rectangle) {
    if (!camera || !canvas || !rectangle) {
        return {0.0f, 0.0f, 0.0f};
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(position);
    Engine::Camera* through = canvas->DrawsAsOverlay() ? nullptr : canvas->WorldCamera();
    if (!canvas->DrawsAsOverlay() && !through) {
        return {0.0f, 0.0f, 0.0f};
    }
    const Engine::Ray ray = through ? through->ScreenPointToRay({screen.x, screen.y, 0.0f})
                                    : Engine::RectTransformUtility::OverlayRay({screen.x, screen.y});
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(*rectangle, ray);
    return local ? rectangle->TransformPoint({*local, 0.0f}) : Engine::Vector3(0.0f, 0.0f, 0.0f);
}

void UIFollowTarget::OnCreate() {
    rectTransform = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!gameCamera) {
        gameCamera = Engine::Camera::Main();
    }
}

void UIFollowTarget::OnLateUpdate() {
    if (!IsVisible()) {
        return;
    }
    // Looked up again here because there may have been no main camera when the element was
    // created.
    if (!gameCamera) {
        gameCamera = Engine::Camera::Main();
    }
    Sync();
}

void UIFollowTarget::Sync() {
    if (!target || !canvas || !gameCamera || !rectTransform) {
        return;
    }
    GetTransform().SetPosition(CalculateScreenPosition(target->Position(), gameCamera, canvas, rectTransform));
}

void UIFollowDistanceAnimationCurve::Describe(Engine::TypeBuilder<UIFollowDistanceAnimationCurve>& type) {
    type.Named("UIFollowDistanceAnimationCurve").Base<Engine::SettingsAsset>();
    type.Stored<&UIFollowDistanceAnimationCurve::curve>("curve");
    type.Property<&UIFollowDistanceAnimationCurve::Curve>("Curve");
}

void UIFollowDistance::Describe(Engine::TypeBuilder<UIFollowDistance>& type) {
    type.Named("UIFollowDistance").Base<MoveableObjCullingElement>();
    type.Stored<&UIFollowDistance::targetTransform>("targetTransform");
    type.Stored<&UIFollowDistance::minDistance>("minDistance");
    type.Stored<&UIFollowDistance::maxDistance>("maxDistance");
    type.Stored<&UIFollowDistance::animationCurve>("animationCurve");
    type.Stored<&UIFollowDistance::fadeTime>("fadeTime");
    type.Method<&UIFollowDistance::UpdateDistance>("UpdateDistance");
    type.Property<&UIFollowDistance::MinDistance, &UIFollowDistance::SetMinDistance>("MinDistance");
    type.Property<&UIFollowDistance::MaxDistance, &UIFollowDistance::SetMaxDistance>("MaxDistance");
    type.Property<&UIFollowDistance::TargetTransform, &UIFollowDistance::SetTargetTransform>("TargetTransform");
}

// Despite their names, the two `sqrt` fields hold squares, so Rescale can compare them with a
// squared distance without taking a root: a minimum of 10 is kept as 100. A fade time of zero
// skips the division, and Rescale starts no fade then. Call this after changing either distance.
void UIFollowDistance::Derive() {
    sqrtMinDistance = minDistance * minDistance;
    sqrtMaxDistance = maxDistance * maxDistance;
    offset = maxDistance - minDistance;
    if (fadeTime != 0.0f) {
        fadeTimeMultiplier = 1.0f / fadeTime;
    }
}

void UIFollowDistance::OnStart() {
    Derive();
    ownCanvas = GetGameObject().GetComponent<Engine::Canvas>();
    // The search starts at the parent so that it cannot find the element's own canvas. The order
    // found is the base that SetScale adds to.
    if (const Engine::Transform* parent = GetTransform().Parent()) {
        if (const auto above = parent->GetGameObject().GetComponentInParent<Engine::Canvas>()) {
            sortingOrderBegin = above->SortingOrder();
        }
    }
}

void UIFollowDistance::OnEnable() {
    // The first check is staggered by the order of enabling: with two instances already enabled,
    // this one starts at 3 and checks on its third visible update.
    updateNumber = ++TotalCount();
    // Forgetting the old positions makes the next check rescale, unless target and camera both
    // stand at the origin.
    lastTargetPos = {0.0f, 0.0f, 0.0f};
    lastCameraPos = {0.0f, 0.0f, 0.0f};
}

void UIFollowDistance::OnDisable() {
    --TotalCount();
    timer = -1.0f;
}

void UIFollowDistance::SetMinDistance(float value) {
    if (value != minDistance) {
        minDistance = value;
        Derive();
        Rescale(true);
    }
}

void UIFollowDistance::SetMaxDistance(float value) {
    if (value != maxDistance) {
        maxDistance = value;
        Derive();
        Rescale(true);
    }
}

void UIFollowDistance::SetTargetTransform(const Engine::Ref<Engine::Transform>& value) {
    targetTransform = value;
    if (targetTransform) {
        // Recording the position here keeps the new target from counting as moved by itself. The
        // scale then jumps without a fade.
        lastTargetPos = targetTransform->Position();
        Rescale(false);
    }
}

bool UIFollowDistance::TargetVisible() const {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!targetTransform || !camera) {
        return true;
    }
    const Engine::Transform& eye = camera->GetTransform();
    // The product is positive when the target lies behind the camera. With the eye at the origin
    // and forward (0, 0, 1), a target at z = 5 gives -5 and is visible, one at z = -5 gives 5 and
    // is not.
    return !(glm::dot(eye.Position() - targetTransform->Position(), eye.Forward()) > 0.0f);
}

void UIFollowDistance::SetScale(float scale) {
    const float before = GetTransform().LocalScale().x;
    GetTransform().SetLocalScale({scale, scale, scale});
    // One sorting step equals a scale change of 0.001, so smaller changes leave the order alone.
    // At scale 0.25 the order is the base plus 250, which draws larger elements over smaller ones.
    if (ownCanvas && std::abs(scale - before) >= 0.001f) {
        ownCanvas->SetOverrideSorting(true);
        ownCanvas->SetSortingOrder(sortingOrderBegin + Engine::ToInt(scale * kOrderSteps));
    }
}

void UIFollowDistance::Rescale(bool fade) {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!targetTransform || !camera) {
        return;
    }
    const Engine::Vector3 apart = targetTransform->Position() - camera->GetTransform().Position();
    const float squared = glm::dot(apart, apart);
    float reach = 0.0f;
    if (!TargetVisible() || squared > sqrtMaxDistance) {
        reach = 0.0f;
    } else if (squared <= sqrtMinDistance) {
        reach = 1.0f;
    } else {
        const Engine::Curve shrink =
            animationCurve ? animationCurve->Curve() : UIFollowDistanceAnimationCurve().Curve();
        // With distances of 10 and 30, a target 15 away has the share (15 - 10) / 20 = 0.25, at
        // which the curve is read.
        const float share = offset != 0.0f ? (std::sqrt(squared) - minDistance) / offset : 1.0f;
        reach = std::clamp(shrink.Evaluate(share), 0.0f, 1.0f);
        // `localScale` is the scale being headed for, not the one shown. A fade needs it to be
        // nonzero, so an element coming back from zero appears at once. A running fade keeps its
        // timer and only gets the new goal.
        if (localScale != 0.0f && fade && fadeTime > 0.0f) {
            localScale = reach;
            if (timer < 0.0f) {
                timer = fadeTime;
            }
            return;
        }
    }
    localScale = reach;
    timer = -1.0f;
    SetScale(reach);
}

void UIFollowDistance::UpdateDistance() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!targetTransform || !camera) {
        localScale = 1.0f;
        timer = -1.0f;
        SetScale(1.0f);
        return;
    }
    const Engine::Vector3 at = targetTransform->Position();
    const Engine::Vector3 eye = camera->GetTransform().Position();
    if (at == lastTargetPos && eye == lastCameraPos) {
        return;
    }
    lastTargetPos = at;
    lastCameraPos = eye;
    Rescale(true);
}

void UIFollowDistance::OnUpdate() {
    if (!IsVisible()) {
        return;
    }
    if (--updateNumber <= 0) {
        UpdateDistance();
        // Reloading with the shared count gives each instance one check per that many visible
        // updates.
        updateNumber = TotalCount();
    }
    if (timer < 0.0f) {
        return;
    }
    timer -= Engine::Time::DeltaTime();
    if (timer <= 0.0f) {
        timer = -1.0f;
        SetScale(localScale);  // A fade ends exactly at the scale it was going to.
        return;
    }
    // The start is read anew each frame, so `t` is a share of the gap still left: with a fade time
    // of 0.5 and 0.3 remaining, t = 2 * 0.2 = 0.4 closes 40% of it.
    const float from = GetTransform().LocalScale().x;
    const float t = std::clamp(fadeTimeMultiplier * (fadeTime - timer), 0.0f, 1.0f);
    SetScale(from + (localScale - from) * t);
}

void UIFollowDistance::OnVisibleChanged(bool visible) {
    if (visible) {
        Rescale(false);
        return;
    }
    // Zeroing the goal and stopping the timer ends any fade, so OnUpdate has nothing left to
    // resume when the element is shown again.
    localScale = 0.0f;
    timer = -1.0f;
    SetScale(0.0f);
}

}  // namespace Game
