#pragma once

#include <functional>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class TrailRenderer;
}  // namespace Engine

namespace Game {

/// Slides its node by a local offset, each axis along its own shaped curve over the move's normalised time, and
/// calls back when the time is up.
class CurveMove final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CurveMove>& type);

    void Move(const Engine::Vector3& distance, float totalTime, std::function<void()> end);
    /// The depth distance is the absolute difference: a smaller target z still moves toward larger z.
    void MoveTo(const Engine::Vector3& target, float totalTime, std::function<void()> end);
    bool IsMoveing() const { return totalTime > 0.0f; }
    /// The node stays where it is and the end callback is not called.
    void StopMove() { totalTime = 0.0f; }

    Engine::Curve elasticX = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve elasticY = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve elasticZ = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Vector3 startPos{0.0f};
    Engine::Vector3 distanceUnit{0.0f};
    float elapseTime = 0.0f;
    float totalTime = 0.0f;
    std::function<void()> moveEndCallback;

private:
    void OnUpdate() override;
};

/// Sends its object toward a moving target at a speed from a curve, raised by a hop curve, and calls back once on
/// arrival (or when the target is gone).
class FollowTarget final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FollowTarget>& type);

    void Follow(const Engine::Ref<Engine::Transform>& node, std::function<void()> onComplete);

    Engine::Ref<Engine::Transform> target;
    Engine::Curve speedCurve;  ///< Over seconds since the start.
    float speed = 1.0f;
    Engine::Curve jumpCurve;  ///< Over seconds since the start.
    float jumpHeight = 1.0f;
    std::function<void()> complete;
    Engine::Vector3 normalPosition{0.0f};  ///< Where the object is without the hop.
    float time = 0.0f;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Complete();
};

/// Fits a magic circle's size, heading and animation length to what a skill asks for.
class Fazhen final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Fazhen>& type);

    void SetSize(const Engine::Vector2& size);
    void SetRotateY(float angle);
    /// Makes the circle's animation last `totalTime` seconds, starting `elapseTime` seconds in.
    void Play(float elapseTime, float totalTime);

    Engine::Vector2 originalSize{0.0f};  ///< The circle's size at scale 1.
    Engine::Ref<Engine::Animator> animator;
    float originalSpeed = 1.0f;
    float originalTime = 0.0f;

private:
    void OnCreate() override;
};

/// Clears the trails under its object when the object jumps, so that a teleport draws no streak.
class TrailRendererController final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TrailRendererController>& type);

    struct TrailRendererItem {
        Engine::Ref<Engine::TrailRenderer> renderer;
        Engine::Vector3 lastPosition{0.0f};
    };

    /// Clears each trail whose renderer is 4 units or more from where the last call saw it, and drops the items
    /// whose renderer is gone.
    void RefreshTrailRender();

    const std::vector<TrailRendererItem>& Items() const { return trailRendererList; }

private:
    void OnEnable() override;

    std::vector<TrailRendererItem> trailRendererList;
    bool collected = false;
};

}  // namespace Game
