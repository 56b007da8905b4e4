#pragma once

#include "engine/scene/Component.h"

namespace Game {

/// Late-update order of the actor-side components: the attachments seat their bones first, the followers read the
/// seated bones, and the follow camera frames the result.
inline constexpr int kAttachmentPriority = 25;
inline constexpr int kFollowerPriority = 50;
inline constexpr int kCameraPriority = 100;

/// Pins its node to a target with an offset in the target's frame and a fixed turn, after all per-frame work.
class AttachTransform final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AttachTransform>& type);

    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 offset{0.0f};
    Engine::Vector3 rotation{0.0f};  ///< Euler angles, degrees.

private:
    void OnLateUpdate() override;
};

/// Turns its node about the world vertical so that its yaw stays near `offY` whatever its parent does.
class LockRotation final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LockRotation>& type);

    void SetParentTransform(const Engine::Ref<Engine::Transform>& node) { parentTransform = node; }
    void SetOffY(float value) { offY = value; }

    Engine::Ref<Engine::Transform> parentTransform;
    float offY = 0.0f;

private:
    void OnUpdate() override;
};

/// Spins its node about its own axes at the speeds it had when it started.
class RotateThis final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RotateThis>& type);

    float rotationSpeedX = 90.0f;  ///< Degrees per second.
    float rotationSpeedY = 0.0f;
    float rotationSpeedZ = 0.0f;
    Engine::Vector3 rotationVec{0.0f};

private:
    void OnStart() override;
    void OnUpdate() override;
};

/// Spins its node about its own axes at its current speeds.
class SelfRotate final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SelfRotate>& type);

    float x = 0.0f;  ///< Degrees per second.
    float y = 0.0f;
    float z = 0.0f;

private:
    void OnUpdate() override;
};

}  // namespace Game

namespace Corvane {

/// Pins its node to a target with an offset in the target's frame and a fixed turn, after all per-frame work.
class FollowConstraint final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FollowConstraint>& type);

    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 offset{0.0f};
    Engine::Vector3 rotation{0.0f};  ///< Euler angles, degrees.

private:
    void OnLateUpdate() override;
};

/// Keeps its node looking at a target, world up as up, after all per-frame work.
class LookAtConstraint final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LookAtConstraint>& type);

    Engine::Ref<Engine::Transform> target;

private:
    void OnLateUpdate() override;
};

}  // namespace Corvane
