/*
 * Keeps a camera rig in orbit around a target. Drags, pinches and automatic turning change the
 * wanted values, `angle` and `distance`; OnLateUpdate then eases `oldRotation` and `oldDistance`
 * towards them and places the rig from the eased ones. Its steps have a fixed order: ease, set the
 * focal point, compute the camera point, test for buildings, lift above the ground, look at the
 * focal point. A building changes `distance` after the point is computed, so the pull-in starts to
 * show a frame later.
 */
#include "game/actors/CameraFollow.h"

#include <cmath>

#include "core/layers/GameLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/actors/LayerMasks.h"
#include "game/actors/TransformFollowers.h"
#include "game/presentation/scene/CameraCullObj.h"

namespace Game {
namespace {

constexpr float kPitchSlack = 0.1f;
constexpr float kZoomSlack = 0.01f;
constexpr float kSwipeGain = 0.1f;
constexpr float kPinchGain = -0.03f;
constexpr float kAutoTurnRate = 50.0f;
constexpr float kSideSlack = 1.0f;
constexpr float kFlipSlack = 5.0f;
constexpr float kLateCorrectTime = 1.5f;
constexpr float kBuildingMargin = 2.0f;
constexpr float kReturnSmoothing = 20.0f;
constexpr float kReturnDone = 0.05f;
constexpr float kGroundClearance = 1.5f;
// The ground rays start at this height and run twice as far down, so ground between 1000 and -1000
// is found.
constexpr float kGroundRayTop = 1000.0f;
constexpr float kGroundRayLength = 2000.0f;

}  // namespace

void CameraFollow::Describe(Engine::TypeBuilder<CameraFollow>& type) {
    type.Named("CameraFollow").Base<Engine::Component>().Priority(kCameraPriority);
    type.Stored<&CameraFollow::fieldOfView>("fieldOfView");
    type.Stored<&CameraFollow::audioListener>("audioListener").Scripted();
    type.Stored<&CameraFollow::TargetOffset>("TargetOffset").Scripted();
    type.Stored<&CameraFollow::TargetOffsetMin>("TargetOffsetMin").Scripted();
    type.Stored<&CameraFollow::TargetOffsetMax>("TargetOffsetMax").Scripted();
    type.Stored<&CameraFollow::SmoothOffsetSpeed>("SmoothOffsetSpeed").Scripted();
    type.Stored<&CameraFollow::AllowRotation>("AllowRotation").Scripted();
    type.Stored<&CameraFollow::IsChangeAngle>("IsChangeAngle").Scripted();
    type.Stored<&CameraFollow::AllowXRotation>("AllowXRotation").Scripted();
    type.Stored<&CameraFollow::AllowYRotation>("AllowYRotation").Scripted();
    type.Stored<&CameraFollow::IsQingGongEnable>("IsQingGongEnable").Scripted();
    type.Stored<&CameraFollow::maxDistanceOffset>("maxDistanceOffset").Scripted();
    type.Stored<&CameraFollow::minDistanceOffset>("minDistanceOffset").Scripted();
    type.Stored<&CameraFollow::OriginAngle>("OriginAngle").Scripted();
    type.Stored<&CameraFollow::RotationSensitivity>("RotationSensitivity").Scripted();
    type.Stored<&CameraFollow::MinPitchAngle>("MinPitchAngle").Scripted();
    type.Stored<&CameraFollow::MaxPitchAngle>("MaxPitchAngle").Scripted();
    type.Stored<&CameraFollow::MinYawAngle>("MinYawAngle").Scripted();
    type.Stored<&CameraFollow::MaxYawAngle>("MaxYawAngle").Scripted();
    type.Stored<&CameraFollow::RotationSmoothing>("RotationSmoothing").Scripted();
    type.Stored<&CameraFollow::AutoSmoothing>("AutoSmoothing").Scripted();
    type.Stored<&CameraFollow::AllowZoom>("AllowZoom").Scripted();
    type.Stored<&CameraFollow::MaxDistance>("MaxDistance").Scripted();
    type.Stored<&CameraFollow::MinDistance>("MinDistance").Scripted();
    type.Stored<&CameraFollow::ChangeDistance>("ChangeDistance").Scripted();
    type.Stored<&CameraFollow::ZoomSmoothing>("ZoomSmoothing").Scripted();
    type.Stored<&CameraFollow::autoRotationCD>("autoRotationCD").Scripted();
    type.Stored<&CameraFollow::autoRotationSpeedX>("autoRotationSpeedX").Scripted();
    type.Stored<&CameraFollow::autoRotationSpeedY>("autoRotationSpeedY").Scripted();
    type.Stored<&CameraFollow::bestRotationX>("bestRotationX").Scripted();
    type.Stored<&CameraFollow::freeCameraLocalPosition>("freeCameraLocalPosition").Scripted();
    type.Stored<&CameraFollow::stopCameraUpdate>("stopCameraUpdate");
    type.Stored<&CameraFollow::PreferZoomSmoothing>("PreferZoomSmoothing").Scripted();
    type.Stored<&CameraFollow::distance>("distance");
    type.Property<&CameraFollow::Target, &CameraFollow::SetTarget>("Target");
    type.Field<&CameraFollow::stopCameraUpdate>("StopCameraUpdate");
    type.Property<&CameraFollow::Distance, &CameraFollow::SetDistance>("Distance");
    type.Field<&CameraFollow::audioListener>("AudioListener");
    type.Property<&CameraFollow::FieldOfView, &CameraFollow::SetFieldOfView>("FieldOfView");
    type.Property<&CameraFollow::AutoRotation, &CameraFollow::SetAutoRotation>("AutoRotation");
    type.Static<&CameraFollow::Bind>("Bind");
    type.Method<&CameraFollow::SetDistanceChangeCallback>("SetDistanceChangeCallback");
    type.Method<&CameraFollow::SyncFieldOfView>("SyncFieldOfView");
    type.Method<&CameraFollow::DOFieldOfView>("DOFieldOfView");
    type.Method("SetIsFlyState", [](CameraFollow&, bool) {});
    type.Method<&CameraFollow::Swipe>("Swipe");
    type.Method<&CameraFollow::Pinch>("Pinch");
    type.Method<&CameraFollow::SyncImmediate>("SyncImmediate");
    type.Method<&CameraFollow::SyncRotation>("SyncRotation");
    type.Method<&CameraFollow::ClampRotationAndDistance>("ClampRotationAndDistance");
    type.Method<&CameraFollow::CreateFocalPoint>("CreateFocalPoint");
    type.Method<&CameraFollow::MoveToTarget>("MoveToTarget");
    type.Method<&CameraFollow::ChangeAngle>("ChangeAngle");
}

Engine::Ref<CameraFollow> CameraFollow::Bind(Engine::GameObject* holder) {
    if (!holder) {
        return nullptr;
    }
    const Engine::Ref<CameraFollow> present = holder->GetComponent<CameraFollow>();
    return present ? present : holder->AddComponent<CameraFollow>();
}

void CameraFollow::OnCreate() {
    CreateFocalPoint(nullptr);
}

// Starts the eased values at the wanted ones, so the first frames show no sweep from zero. The rig
// is placed around `focalPoint` as OnCreate or SetTarget left it.
void CameraFollow::OnStart() {
    oldDistance = distance;
    angle = OriginAngle;
    const Engine::Quaternion orbit = Engine::FromEuler({angle.x, angle.y, 0.0f});
    Engine::Transform& rig = GetTransform();
    rig.SetPosition(focalPoint - orbit * Engine::kForward * distance);
    rig.LookAt(focalPoint, Engine::kUp);
    oldRotation = orbit;
    childCamera = FindCamera();
}

// Uses the camera found in OnStart, so no camera is moved if the component never started.
void CameraFollow::OnDisable() {
    if (childCamera) {
        childCamera->GetTransform().SetLocalPosition(freeCameraLocalPosition);
    }
    autoRotation = false;
}

Engine::Ref<Engine::Camera> CameraFollow::FindCamera() const {
    return GetGameObject().GetComponentInChildren<Engine::Camera>(Engine::Inactive::Include);
}

void CameraFollow::SetTarget(const Engine::Ref<Engine::Transform>& value) {
    target = value;
    MoveToTarget();
}

void CameraFollow::DistanceChanged() {
    if (onDistanceChangeHandle) {
        onDistanceChangeHandle();
    }
}

// Stores the value unclamped and calls the callback even when it is unchanged. Pinch and
// ClampRotationAndDistance apply the limits themselves; the eased distance follows in
// OnLateUpdate.
void CameraFollow::SetDistance(float value) {
    distance = value;
    DistanceChanged();
}

// An equal value does not reach the camera, so after a change of camera SyncFieldOfView has to be
// called directly.
void CameraFollow::SetFieldOfView(float value) {
    if (value == fieldOfView) {
        return;
    }
    fieldOfView = value;
    SyncFieldOfView();
}

void CameraFollow::SyncFieldOfView() {
    if (const Engine::Ref<Engine::Camera> camera = FindCamera()) {
        camera->fieldOfView = fieldOfView;
    }
}

std::shared_ptr<Engine::Tween> CameraFollow::DOFieldOfView(float endValue, float duration) {
    const Engine::Ref<CameraFollow> self(this);
    return Engine::Tweens::To(
        [self](float value) {
            if (self) {
                self->SetFieldOfView(value);
            }
        },
        fieldOfView, endValue, duration);
}

void CameraFollow::SetAutoRotation(bool value) {
    if (value != autoRotation) {
        autoRotation = value;
        autoRotationTime = Engine::Time::RealTime() + autoRotationCD;
    }
}

void CameraFollow::Swipe(float x, float y) {
    if (!AllowRotation) {
        return;
    }
    if (AllowXRotation) {
        const bool atLowest = std::abs(angle.x - MinPitchAngle) < kPitchSlack;
        const bool canZoom =
            (y > 0.0f && distance - MinDistance > kZoomSlack) || (y < 0.0f && MaxDistance - distance > kZoomSlack);
        // At the lowest pitch a vertical drag is spent on zooming until the limit is near, and
        // only then on pitch. With the defaults, pitch 15 and distance 9, y = 10 gives Pinch(20)
        // and a distance of 8.4; at distance 1 the same drag goes to the pitch, where the clamp
        // holds it at 15.
        if (atLowest && canZoom) {
            Pinch(2.0f * y);
        } else {
            angle.x = Engine::Clamp(angle.x + RotationSensitivity.x * y * -kSwipeGain, MinPitchAngle, MaxPitchAngle);
        }
    }
    if (AllowYRotation) {
        angle.y += RotationSensitivity.y * x * kSwipeGain;
    }
}

void CameraFollow::Pinch(float delta) {
    if (!AllowZoom) {
        return;
    }
    SetDistance(distance + delta * kPinchGain);
    SetDistance(Engine::Clamp(distance, MinDistance, MaxDistance));
}

// Here the offset turns with the target, whereas OnLateUpdate adds its offsets along the world
// axes and replaces the point set here.
void CameraFollow::MoveToTarget() {
    if (target) {
        focalPoint = target->Position() + target->Rotation() * TargetOffset;
    }
}

void CameraFollow::CreateFocalPoint(Engine::GameObject* holder) {
    if (holder) {
        focalPoint = holder->GetTransform().Position();
    }
    MoveToTarget();
}

void CameraFollow::ResetBookkeeping() {
    lastAngle = 0.0f;
    lateCorrect = 0.0f;
    lastNor = 0.0f;
}

void CameraFollow::SyncImmediate() {
    if (target) {
        MoveToTarget();
        ResetBookkeeping();
    }
}

void CameraFollow::SyncRotation() {
    oldRotation = Engine::FromEuler({angle.x, angle.y, 0.0f});
}

void CameraFollow::ClampRotationAndDistance() {
    SetDistance(Engine::Clamp(distance, MinDistance, MaxDistance));
    angle.x = Engine::Clamp(angle.x, MinPitchAngle, MaxPitchAngle);
}

// Takes the angles unclamped, and the rig still eases towards them. For a jump, call SyncRotation
// afterwards, since it reads `angle`.
void CameraFollow::ChangeAngle(float x, float y) {
    OriginAngle = {x, y};
    angle = {x, y};
    ResetBookkeeping();
}

void CameraFollow::OnUpdate() {
    if (stopCameraUpdate || !target) {
        return;
    }
    if (!autoRotation) {
        ResetBookkeeping();
        return;
    }
    if (AllowYRotation) {
        AutoRotate();
    }
}

void CameraFollow::AutoRotate() {
    const Engine::Vector3 toTarget = target->Position() - GetTransform().Position();
    const Engine::Vector3 forward = target->Forward();
    // For a level target, `side` is the rig's signed offset from the target's forward axis, and
    // `along` is positive while the rig is behind the target. Nothing is turned while the rig is
    // behind and within 1 unit of that axis.
    const float side = glm::cross(forward, toTarget).y;
    const float along = glm::dot(toTarget, forward);
    if (!(std::abs(side) > kSideSlack || along < 0.0f)) {
        return;
    }
    const float sign = side < 0.0f ? 1.0f : -1.0f;
    // `lastAngle` holds the `along` of the last turn, which is a distance. When that has changed
    // by more than 5, a turn the other way begins without waiting.
    if (lastNor != 0.0f && lastNor != sign && std::abs(lastAngle - along) <= kFlipSlack) {
        // Hesitate before turning the other way round, unless it keeps wanting to for a while.
        lateCorrect += Engine::Time::DeltaTime();
        if (lateCorrect < kLateCorrectTime) {
            return;
        }
    }
    lastNor = sign;
    lastAngle = along;
    lateCorrect = 0.0f;
    // Going through Swipe keeps AllowRotation in force. At the default sensitivity of 5 this is 50
    // * 5 * 0.1 = 25 degrees a second.
    Swipe(sign * Engine::Time::DeltaTime() * kAutoTurnRate, 0.0f);
}

void CameraFollow::OnLateUpdate() {
    // Runs before the check below, so culling goes on while the camera is stopped or has no
    // target.
    CameraCullObjMgr::Instance().UpdateCull();
    if (stopCameraUpdate || !target) {
        return;
    }
    const float step = Engine::Time::DeltaTime();
    oldRotation =
        Engine::Slerp(oldRotation, Engine::FromEuler({angle.x, angle.y, 0.0f}), step * RotationSmoothing * 0.5f);
    // Clamped, so that a long frame cannot overshoot and swing back.
    const float smoothed = oldDistance + (distance - oldDistance) * Engine::Clamp01(step * ZoomSmoothing * 0.5f);
    oldDistance = smoothed;
    // Runs from 0 at MinDistance to 1 at MaxDistance: with 1 and 13, a distance of 4 gives 0.25.
    // An empty range counts as fully zoomed out, which avoids a division by zero.
    const float zoom =
        MaxDistance <= MinDistance ? 1.0f : Engine::Clamp01((smoothed - MinDistance) / (MaxDistance - MinDistance));

    const Engine::Vector3 targetPosition = target->Position();
    const bool close = smoothed < ChangeDistance;
    focalPoint = close ? targetPosition + TargetOffsetMax * zoom + TargetOffsetMin * (1.0f - zoom)
                       : targetPosition + TargetOffset;
    Engine::Vector3 cameraPoint = focalPoint - (oldRotation * Engine::kForward) * smoothed;
    if (close) {
        // Near the target, most of the camera's height above it is added once more. With both
        // offsets 0, zoom 0.25 and the camera 2 above the target, this adds 2 * 0.75 = 1.5.
        cameraPoint.y +=
            Engine::Lerp(std::max(0.0f, cameraPoint.y - targetPosition.y) + minDistanceOffset, maxDistanceOffset, zoom);
    }
    AvoidBuildings(cameraPoint, smoothed);

    Engine::Transform& rig = GetTransform();
    rig.SetPosition({cameraPoint.x, HeightAboveGround(cameraPoint), cameraPoint.z});
    rig.LookAt(focalPoint, Engine::kUp);
    if (audioListener) {
        audioListener->GetTransform().SetPosition(targetPosition);
    }
}

void CameraFollow::AvoidBuildings(const Engine::Vector3& cameraPoint, float smoothed) {
    // While pulled in, the ray keeps the length of the wanted distance, not the shortened one, so
    // the return waits until the whole way back is clear. `preferDistance` at 0 means that nothing
    // is pulled in.
    const float reach = (preferDistance > 0.0f ? preferDistance : distance) + kBuildingMargin;
    Engine::RaycastHit hit;
    const Engine::Vector3 direction = Engine::Normalized(cameraPoint - focalPoint);
    if (Engine::Physics::Raycast(focalPoint, direction, hit, reach, LayerBit(GameLayers::BigBuilding()))) {
        if (preferDistance == 0.0f) {
            preferDistance = distance;
        }
        if (returning) {
            // A return cut short gives back the smoothing it borrowed, so that the next one keeps the right one.
            returning = false;
            ZoomSmoothing = PreferZoomSmoothing;
        }
        // With a distance of 9 and a wall 6 from the focal point, 9 is remembered and the distance
        // becomes 4. A wall within 3 leaves the distance as it is, which keeps the camera from
        // being drawn into the target.
        const float clear = glm::distance(focalPoint, hit.point) - kBuildingMargin;
        if (clear > 1.0f) {
            SetDistance(clear);
        }
    } else if (preferDistance > 0.0f && !returning) {
        returning = true;
        // The smoothing in use is set aside and must be restored when the return ends, or the
        // borrowed one would stay.
        PreferZoomSmoothing = ZoomSmoothing;
        ZoomSmoothing = kReturnSmoothing;
        SetDistance(preferDistance);
    }
    // The exact comparison works because SetDistance stored this same value; the eased distance
    // also has to be within 0.05 before the pull-in is forgotten.
    if (returning && distance == preferDistance && std::abs(smoothed - distance) < kReturnDone) {
        returning = false;
        preferDistance = 0.0f;
        ZoomSmoothing = PreferZoomSmoothing;
    }
}

float CameraFollow::HeightAboveGround(const Engine::Vector3& cameraPoint) const {
    const int32_t mask = LayerBit(GameLayers::Walkable()) | LayerBit(GameLayers::Water());
    Engine::RaycastHit underCamera;
    Engine::RaycastHit underFocus;
    const bool hitsCamera = Engine::Physics::Raycast({cameraPoint.x, kGroundRayTop, cameraPoint.z}, Engine::kDown,
                                                     underCamera, kGroundRayLength, mask);
    if (hitsCamera) {
        const bool hitsFocus = Engine::Physics::Raycast({focalPoint.x, kGroundRayTop, focalPoint.z}, Engine::kDown,
                                                        underFocus, kGroundRayLength, mask);
        // The higher of the two grounds counts, so the camera also stays above the ground at the
        // focal point. With ground at 3 under the camera and 4 under the focus, a camera at 5 is
        // lifted to 5.5. A miss under the focus counts as 0.
        const float ground = std::max(underCamera.point.y, hitsFocus ? underFocus.point.y : 0.0f);
        return std::max(cameraPoint.y, ground + kGroundClearance);
    }
    // With no ground below, the focal point takes its place as the reference, unless
    // IsQingGongEnable lets the camera drop under it.
    if (cameraPoint.y < focalPoint.y + kGroundClearance && !IsQingGongEnable) {
        return focalPoint.y + kGroundClearance;
    }
    return cameraPoint.y;
}

}  // namespace Game
