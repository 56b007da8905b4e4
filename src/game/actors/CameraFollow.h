#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"

namespace Engine {
class AudioListener;
class Camera;
class Tween;
}  // namespace Engine

namespace Game {

/// The orbit rig that follows the player's actor: it keeps a focal point on the target, orbits it at a pitch, yaw
/// and distance that drags and pinches change, smooths both, pulls in when a big building comes between target and
/// camera and returns afterwards, keeps above the ground, can turn itself behind the target, and carries the audio
/// listener along. The camera is the first one on the rig or below it.
class CameraFollow final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraFollow>& type);

    /// The rig of the object, added when missing.
    static Engine::Ref<CameraFollow> Bind(Engine::GameObject* holder);

    const Engine::Ref<Engine::Transform>& Target() const { return target; }
    void SetTarget(const Engine::Ref<Engine::Transform>& value);

    float Distance() const { return distance; }
    void SetDistance(float value);

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float value);
    void SyncFieldOfView();
    /// Moves the field of view from its current value to `endValue` over `duration` seconds; the tween stops
    /// touching the rig once the rig is gone.
    std::shared_ptr<Engine::Tween> DOFieldOfView(float endValue, float duration);

    bool AutoRotation() const { return autoRotation; }
    void SetAutoRotation(bool value);

    void SetDistanceChangeCallback(std::function<void()> callback) { onDistanceChangeHandle = std::move(callback); }

    /// Drag input: x turns the yaw, y the pitch; at the lowest pitch a vertical drag zooms instead.
    void Swipe(float x, float y);
    /// Pinch input: a positive delta comes closer.
    void Pinch(float delta);

    void SyncImmediate();
    void SyncRotation();
    void ClampRotationAndDistance();
    void CreateFocalPoint(Engine::GameObject* holder);
    void MoveToTarget();
    void ChangeAngle(float x, float y);

    const Engine::Vector3& FocalPoint() const { return focalPoint; }
    const Engine::Vector2& Angle() const { return angle; }

    Engine::Ref<Engine::AudioListener> audioListener;
    Engine::Vector3 TargetOffset{0.0f};
    Engine::Vector3 TargetOffsetMin{0.0f};
    Engine::Vector3 TargetOffsetMax{0.0f};
    float SmoothOffsetSpeed = 5.0f;
    bool AllowRotation = true;
    bool IsChangeAngle = false;
    bool AllowXRotation = true;
    bool AllowYRotation = true;
    bool IsQingGongEnable = false;  ///< Without ground below, the camera may sink under the focal point.
    float maxDistanceOffset = 0.0f;
    float minDistanceOffset = 0.0f;
    Engine::Vector2 OriginAngle{45.0f, 10.0f};  ///< Pitch and yaw at the start, degrees.
    Engine::Vector2 RotationSensitivity{5.0f, 5.0f};
    float MinPitchAngle = 15.0f;
    float MaxPitchAngle = 55.0f;
    float MinYawAngle = -10.0f;
    float MaxYawAngle = 10.0f;
    float RotationSmoothing = 20.0f;
    bool AutoSmoothing = true;
    bool AllowZoom = true;
    float MaxDistance = 13.0f;
    float MinDistance = 1.0f;
    float ChangeDistance = 5.0f;  ///< Closer than this the close-up offsets apply.
    float ZoomSmoothing = 10.0f;
    float autoRotationCD = 2.0f;
    float autoRotationSpeedX = 30.0f;
    float autoRotationSpeedY = 30.0f;
    float bestRotationX = 105.0f;
    Engine::Vector3 freeCameraLocalPosition{0.0f, 0.0f, -3.0f};
    bool stopCameraUpdate = false;
    float PreferZoomSmoothing = 10.0f;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    Engine::Ref<Engine::Camera> FindCamera() const;
    void DistanceChanged();
    void ResetBookkeeping();
    void AutoRotate();
    /// Pulls the distance in before a big building and brings it back once the view is clear.
    void AvoidBuildings(const Engine::Vector3& cameraPoint, float smoothed);
    float HeightAboveGround(const Engine::Vector3& cameraPoint) const;

    Engine::Ref<Engine::Transform> target;
    float fieldOfView = 45.0f;
    bool autoRotation = false;
    float autoRotationTime = 0.0f;
    float oldDistance = 0.0f;
    Engine::Quaternion oldRotation = Engine::kNoRotation;
    Engine::Vector2 angle{0.0f};
    Engine::Vector3 focalPoint{0.0f};
    float lastNor = 0.0f;
    float lastAngle = 0.0f;
    float lateCorrect = 0.0f;
    std::function<void()> onDistanceChangeHandle;
    float preferDistance = 0.0f;
    bool returning = false;  ///< The distance is on its way back to `preferDistance`.
    float distance = 9.0f;
    Engine::Ref<Engine::Camera> childCamera;
};

}  // namespace Game
