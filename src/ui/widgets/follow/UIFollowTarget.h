#pragma once

#include "engine/base/Curve.h"
#include "engine/object/Asset.h"
#include "game/actors/MoveableObject.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Game {

/// Keeps a UI element, a name plate or a bubble, over a point of the world while its actor is seen.
class UIFollowTarget : public MoveableObjCullingElement {
public:
    static void Describe(Engine::TypeBuilder<UIFollowTarget>& type);

    /// Where on the element's plane the world point shows through the camera: without a camera for an overlay
    /// canvas, through the canvas's camera otherwise; the origin when that cannot be told.
    static Engine::Vector3 CalculateScreenPosition(const Engine::Vector3& position,
                                                   const Engine::Ref<Engine::Camera>& camera,
                                                   const Engine::Ref<Engine::Canvas>& canvas,
                                                   const Engine::Ref<Engine::RectTransform>& rectangle);

    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Camera> gameCamera;  ///< The main camera when unset.
    Engine::Ref<Engine::Canvas> canvas;

protected:
    void OnCreate() override;
    void OnStart() override { Sync(); }
    void OnLateUpdate() override;
    void OnVisibleChanged(bool /*visible*/) override {}

private:
    void Sync();

    Engine::Ref<Engine::RectTransform> rectTransform;
};

/// The shrink curve of distance-scaled UI: from full size at 0 to nothing at 1.
class UIFollowDistanceAnimationCurve : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<UIFollowDistanceAnimationCurve>& type);

    const Engine::Curve& Curve() const { return curve; }

    Engine::Curve curve{{Engine::Keyframe{0.0f, 1.0f}, Engine::Keyframe{1.0f, 0.0f}}};
};

/// Scales a world-following element by its target's distance from the main camera: full size near, shrinking by a
/// curve, gone far away or behind the camera, fading between sizes. Nearer elements' canvases draw above farther
/// ones. The instances share the distance checks out over the frames.
class UIFollowDistance : public MoveableObjCullingElement {
public:
    static void Describe(Engine::TypeBuilder<UIFollowDistance>& type);

    /// Checks the distance again when the target or the camera moved.
    void UpdateDistance();
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);
    const Engine::Ref<Engine::Transform>& TargetTransform() const { return targetTransform; }
    void SetTargetTransform(const Engine::Ref<Engine::Transform>& value);

    Engine::Ref<Engine::Transform> targetTransform;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    Engine::Ref<UIFollowDistanceAnimationCurve> animationCurve;
    float fadeTime = 0.5f;  ///< Seconds of game time a fade takes; 0 scales at once.

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnVisibleChanged(bool visible) override;

private:
    bool TargetVisible() const;
    void Rescale(bool fade);
    void SetScale(float scale);
    void Derive();

    float sqrtMinDistance = 0.0f;
    float sqrtMaxDistance = 0.0f;
    float offset = 0.0f;
    float fadeTimeMultiplier = 0.0f;
    Engine::Vector3 lastTargetPos{0.0f, 0.0f, 0.0f};
    Engine::Vector3 lastCameraPos{0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::Canvas> ownCanvas;
    int sortingOrderBegin = 0;
    float localScale = 0.0f;  ///< The scale to reach.
    float timer = -1.0f;      ///< Seconds left of a fade; below 0 for none.
    int updateNumber = 0;
};

}  // namespace Game
