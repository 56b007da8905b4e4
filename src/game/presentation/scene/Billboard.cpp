/*
 * Turns objects toward something each frame. Billboard faces its set camera on update, then any
 * camera about to draw it, through a listener held on the object's renderer while enabled;
 * LookTarget follows a transform in the late update.
 */
#include "game/presentation/scene/Billboard.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pxv {

void Billboard::Describe(Engine::TypeBuilder<Billboard>& type) {
    type.Named("pxv.Billboard").Base<Engine::Component>();
    type.Stored<&Billboard::axis>("axis");
    type.Stored<&Billboard::cam>("cam");
}

Engine::Vector3 Billboard::GetAxis(Axis refAxis, const Engine::Camera& c) {
    // Uses the camera's rotation, not its position, so objects that share a camera and mode get
    // the same facing.
    Engine::Vector3 facing = -(c.GetTransform().Rotation() * Engine::kForward);
    if (refAxis == Axis::up) {
        facing.y = 0.0f;
    }
    return Engine::Normalized(facing);
}

void Billboard::Face(const Engine::Camera& camera) {
    const Engine::Vector3 forward = GetAxis(axis, camera);
    // In up mode a camera looking straight down leaves nothing after flattening; with no direction
    // to face, the old rotation stays.
    if (forward != Engine::Vector3(0.0f)) {
        GetTransform().SetRotation(Engine::LookRotation(forward, Engine::kUp));
    }
}

void Billboard::OnEnable() {
    // Remembered so that OnDisable removes the listener from the same renderer it was added to.
    listened = GetGameObject().GetComponent<Engine::Renderer>();
    if (listened) {
        listened->AddWillRenderListener();
    }
}

void Billboard::OnDisable() {
    if (listened) {
        listened->RemoveWillRenderListener();
        listened = nullptr;
    }
}

void Billboard::OnUpdate() {
    if (cam) {
        Face(*cam);
    }
}

void Billboard::OnWillRenderObject(Engine::Camera& camera) {
    if (IsActiveAndEnabled()) {
        Face(camera);
    }
}

}  // namespace pxv

namespace Corvane {

void LookTarget::Describe(Engine::TypeBuilder<LookTarget>& type) {
    type.Named("Corvane.LookTarget").Base<Engine::Component>();
    type.Stored<&LookTarget::target>("target");
}

void LookTarget::OnLateUpdate() {
    if (target) {
        GetTransform().LookAt(target->Position(), Engine::kUp);
    }
}

void NestedPrefab::Describe(Engine::TypeBuilder<NestedPrefab>& type) {
    type.Named("Corvane.NestedPrefab").Base<Engine::Component>();
}

}  // namespace Corvane
