/*
 * Pins, turns or aims a node once per frame, driven by another transform or by fixed speeds.
 * AttachTransform and FollowConstraint share Pin and run in late update at kFollowerPriority, as
 * LookAtConstraint does, so they read targets after the ordinary updates have moved them.
 * LockRotation, RotateThis and SelfRotate work in the ordinary update instead. Where a target or
 * parent is used, an unset one leaves the node as it is.
 */
#include "game/actors/TransformFollowers.h"

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Game {
namespace {

// The offset turns with the target but is not scaled by it. With the target at (10, 0, 0) turned
// half round the y axis, an offset of (0, 0, 2) becomes (0, 0, -2) and the node lands at (10, 0,
// -2).
void Pin(Engine::Transform& node, const Engine::Transform& target, const Engine::Vector3& offset,
         const Engine::Vector3& rotation) {
    const Engine::Quaternion turn = target.Rotation();
    // The fixed turn stands on the right, so it applies in the target's own frame. Swapped, it
    // would turn about the world axes and drift off as the target rotates.
    node.SetPositionAndRotation(target.Position() + turn * offset, turn * Engine::FromEuler(rotation));
}

}  // namespace

void AttachTransform::Describe(Engine::TypeBuilder<AttachTransform>& type) {
    type.Named("AttachTransform").Base<Engine::Component>().Priority(kFollowerPriority);
    type.Stored<&AttachTransform::target>("target");
    type.Stored<&AttachTransform::offset>("offset");
    type.Stored<&AttachTransform::rotation>("rotation");
}

void AttachTransform::OnLateUpdate() {
    if (target) {
        Pin(GetTransform(), *target, offset, rotation);
    }
}

void LockRotation::Describe(Engine::TypeBuilder<LockRotation>& type) {
    type.Named("LockRotation").Base<Engine::Component>();
    type.Stored<&LockRotation::parentTransform>("parentTransform");
    type.Stored<&LockRotation::offY>("offY");
    type.Method<&LockRotation::SetParentTransform>("SetParentTransform");
    type.Method<&LockRotation::SetOffY>("SetOffY");
}

// Replaces the whole rotation, so pitch and roll are dropped too. With offY 90 and a quaternion y
// of 0.7 the yaw becomes 89.3.
void LockRotation::OnUpdate() {
    if (parentTransform) {
        // The quaternion's y component, not an angle: the yaw stays within a degree of offY.
        GetTransform().SetRotation(Engine::AngleAxis(offY - parentTransform->Rotation().y, Engine::kUp));
    }
}

void RotateThis::Describe(Engine::TypeBuilder<RotateThis>& type) {
    type.Named("RotateThis").Base<Engine::Component>();
    type.Stored<&RotateThis::rotationSpeedX>("rotationSpeedX");
    type.Stored<&RotateThis::rotationSpeedY>("rotationSpeedY");
    type.Stored<&RotateThis::rotationSpeedZ>("rotationSpeedZ");
    type.Stored<&RotateThis::rotationVec>("rotationVec");
}

// Overwrites a rotationVec that was loaded with the component; changing the three speeds after
// this point has no effect.
void RotateThis::OnStart() {
    rotationVec = {rotationSpeedX, rotationSpeedY, rotationSpeedZ};
}

void RotateThis::OnUpdate() {
    GetTransform().Rotate(rotationVec * Engine::Time::DeltaTime(), Engine::Space::Self);
}

void SelfRotate::Describe(Engine::TypeBuilder<SelfRotate>& type) {
    type.Named("SelfRotate").Base<Engine::Component>();
    type.Stored<&SelfRotate::x>("x");
    type.Stored<&SelfRotate::y>("y");
    type.Stored<&SelfRotate::z>("z");
}

// Builds the vector afresh, so a speed changed at run time counts from the next update. At 90
// degrees per second a frame of 0.02 seconds turns the node by 1.8 degrees.
void SelfRotate::OnUpdate() {
    GetTransform().Rotate(Engine::Vector3{x, y, z} * Engine::Time::DeltaTime(), Engine::Space::Self);
}

}  // namespace Game

namespace Corvane {

void FollowConstraint::Describe(Engine::TypeBuilder<FollowConstraint>& type) {
    type.Named("Corvane.FollowConstraint").Base<Engine::Component>().Priority(Game::kFollowerPriority);
    type.Stored<&FollowConstraint::target>("target");
    type.Stored<&FollowConstraint::offset>("offset");
    type.Stored<&FollowConstraint::rotation>("rotation");
}

void FollowConstraint::OnLateUpdate() {
    if (target) {
        Game::Pin(GetTransform(), *target, offset, rotation);
    }
}

void LookAtConstraint::Describe(Engine::TypeBuilder<LookAtConstraint>& type) {
    type.Named("Corvane.LookAtConstraint").Base<Engine::Component>().Priority(Game::kFollowerPriority);
    type.Stored<&LookAtConstraint::target>("target");
}

void LookAtConstraint::OnLateUpdate() {
    if (target) {
        GetTransform().LookAt(target->Position(), Engine::kUp);
    }
}

}  // namespace Corvane
