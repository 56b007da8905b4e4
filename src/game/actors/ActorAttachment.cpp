/*
 * Seats an actor's model on a mount and holds it there frame by frame. AddMount and AddFightMount
 * both go through Seat, which stores the mount, its mount point and the rider's own seat point;
 * they then set the approach target and the animator state. OnLateUpdate works from that shared
 * state: a jumpState of 1 to 3 moves the model toward targetPos for one frame, while 0 pins a
 * mounted model to the mount point. RemoveMount undoes the seating, and Seat calls it when a mount
 * is already on, so callers can switch mounts directly.
 */
#include "game/actors/ActorAttachment.h"

#include <stdexcept>

#include "core/helpers/ObjectHelpers.h"
#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/TransformFollowers.h"

namespace Game {
namespace {

struct MountParameters {
    int status = Engine::Animator::StringToHash("status");
    int speed = Engine::Animator::StringToHash("speed");
    int mount = Engine::Animator::StringToHash("mount");
    int mountDown = Engine::Animator::StringToHash("MountDown");
};

// The hashes are computed on the first call and shared afterwards, so the per-frame copy in
// OnLateUpdate hashes no strings.
const MountParameters& Parameters() {
    static const MountParameters parameters;
    return parameters;
}

constexpr const char* kFightMountPoint = "mount_point";

}  // namespace

void ActorAttachment::Describe(Engine::TypeBuilder<ActorAttachment>& type) {
    type.Named("ActorAttachment").Base<Engine::Component>().Priority(kAttachmentPriority);
    type.Stored<&ActorAttachment::prof>("prof");
    type.Stored<&ActorAttachment::attachPoints>("attachPoints");
    type.Stored<&ActorAttachment::animator>("animator");
    type.Stored<&ActorAttachment::enable>("enable");
    type.Stored<&ActorAttachment::offSet>("offSet");
    type.Property<&ActorAttachment::Prof>("Prof");
    type.Method<&ActorAttachment::GetAttachPoint>("GetAttachPoint");
    type.Method<&ActorAttachment::HasMount>("HasMount");
    type.Method<&ActorAttachment::GetMount>("GetMount");
    type.Method<&ActorAttachment::SetMountUpTriggerEnable>("SetMountUpTriggerEnable");
    type.Method<&ActorAttachment::AddMount>("AddMount");
    type.Method<&ActorAttachment::AddFightMount>("AddFightMount");
    type.Method<&ActorAttachment::RemoveMount>("RemoveMount");
    type.Method<&ActorAttachment::JumpUp>("JumpUp");
}

void ActorAttachment::OnCreate() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
}

void ActorAttachment::OnStart() {
    // Index 8 needs at least nine points. With fewer, or with an empty entry there, offSet keeps
    // the value it already had.
    if (attachPoints.size() > kRidingSeat && attachPoints[kRidingSeat]) {
        offSet = GetTransform().Position() - attachPoints[kRidingSeat]->Position();
    }
}

Engine::Ref<Engine::Transform> ActorAttachment::GetAttachPoint(int index) const {
    // With nine points, index 8 gives the last of them, while 9 and -1 give the model's own node.
    if (index >= 0 && static_cast<size_t>(index) < attachPoints.size()) {
        return attachPoints[static_cast<size_t>(index)];
    }
    return Engine::Ref<Engine::Transform>(&GetTransform());
}

void ActorAttachment::Seat(const Engine::Ref<Engine::GameObject>& newMount, const std::string& mountPointName,
                           int seatIndex, const char* member) {
    // Checked before anything changes, so a call with a nil mount throws and leaves the current
    // mount in place.
    if (!newMount) {
        throw std::invalid_argument(std::string(member) + ": the mount is nil");
    }
    // Taking the old mount off puts the model back at its local origin, so lastPos below and the
    // fight mount's targetPos start from there and not from the old seat.
    if (mounted) {
        RemoveMount();
    }
    mount = newMount;
    mounted = true;
    mountAnimator = newMount->GetComponent<Engine::Animator>();
    Engine::Transform& root = newMount->GetTransform();
    Engine::Transform* named = Corvane::TransformExtensions::FindByName(root, mountPointName);
    mountPoint = Engine::Ref<Engine::Transform>(named ? named : &root);
    if (attachPoints.size() > static_cast<size_t>(seatIndex)) {
        mountAttach = attachPoints[static_cast<size_t>(seatIndex)];
    }
    if (!mountAttach) {
        mountAttach = Engine::Ref<Engine::Transform>(&GetTransform());
    }
    lastPos = GetTransform().LocalPosition();
    Corvane::GameObjectExtensions::SetLayerRecursively(*newMount, GetGameObject().Layer());
}

void ActorAttachment::AddMount(const Engine::Ref<Engine::GameObject>& newMount, const std::string& mountPointName) {
    Seat(newMount, mountPointName, kRidingSeat, "ActorAttachment.AddMount");
    targetPos = offSet + mountPoint->LocalPosition();
    isFightMount = false;
    if (animator) {
        animator->SetBool(Parameters().mount, true);
        animator->SetLayerWeight(kRidingLayer, 1.0f);
    }
}

void ActorAttachment::AddFightMount(const Engine::Ref<Engine::GameObject>& newMount) {
    Seat(newMount, kFightMountPoint, kFightSeat, "ActorAttachment.AddFightMount");
    // The difference of the two local positions shifts the model's current place: with the model
    // at y 0, the seat at y 1 and the mount point at y 3, the target is y 2.
    targetPos = GetTransform().LocalPosition() - mountAttach->LocalPosition() + mountPoint->LocalPosition();
    isFightMount = true;
    if (animator) {
        animator->SetBool(Parameters().mount, true);
        animator->SetLayerWeight(kFightLayer, 1.0f);
    }
}

void ActorAttachment::ResetModel() {
    GetTransform().SetLocalPosition(Engine::kZero);
    GetTransform().SetLocalRotation(Engine::kNoRotation);
}

void ActorAttachment::RemoveMount() {
    // A mount destroyed under the rider still leaves the model and the animator to be put back.
    if (!mounted) {
        return;
    }
    // Cleared first, so a second call returns at the test above and cannot fire the dismount
    // trigger twice.
    mounted = false;
    mount = nullptr;
    // Read before ResetModel zeroes the position, so a slow approach after dismounting keeps the
    // height the model had on the mount.
    lastPos = GetTransform().LocalPosition();
    targetPos = Engine::kZero;
    ResetModel();
    if (animator && animator->IsActiveAndEnabled() && animator->LayerCount() > 1) {
        animator->SetBool(Parameters().mount, false);
        if (enable) {
            animator->SetTrigger(Parameters().mountDown);
        }
        animator->SetLayerWeight(kRidingLayer, 0.0f);
        animator->SetLayerWeight(kFightLayer, 0.0f);
    }
}

void ActorAttachment::JumpUp(int state) {
    jumpState = state;
    // State 0 asks for no approach. With no complete mount to pin the model to, it goes back to
    // its local origin at once.
    if (state == 0 && !(mount && mountAttach && mountPoint)) {
        ResetModel();
    }
}

void ActorAttachment::OnLateUpdate() {
    Engine::Transform& model = GetTransform();
    const float step = Engine::Time::DeltaTime();
    const Engine::Vector3 local = model.LocalPosition();
    switch (jumpState) {
        case 3:
            model.SetLocalPosition(targetPos);
            break;
        case 2:
            // Covers a share of the remaining distance, so the move slows as it nears the target.
            // A step of 0.02 s gives 0.1 here and 0.02 in state 1; the clamp stops a long frame
            // from overshooting.
            model.SetLocalPosition(local + (targetPos - local) * Engine::Clamp01(5.0f * step));
            break;
        case 1: {
            Engine::Vector3 next = local + (targetPos - local) * Engine::Clamp01(step);
            next.y = lastPos.y;
            model.SetLocalPosition(next);
            break;
        }
        default:
            break;
    }
    // An approach lasts one frame: jumpState is cleared here, so JumpUp has to be called again for
    // each further frame. Returning early also keeps the seating below from overwriting the
    // approach.
    if (!mount || !mountAttach || !mountPoint || jumpState > 0) {
        jumpState = 0;
        return;
    }
    if (isFightMount) {
        model.SetPosition(mountPoint->Position());
        return;
    }
    // Moves the model by the gap between seat and mount point, not onto the point itself. With the
    // model at y 0, its seat at y 1 and the mount point at y 1.5, the model goes to 0.5 and a seat
    // below it in the hierarchy lands on 1.5.
    model.SetPosition(model.Position() - mountAttach->Position() + mountPoint->Position());
    if (animator && mountAnimator) {
        const MountParameters& parameters = Parameters();
        mountAnimator->SetInteger(parameters.status, animator->GetInteger(parameters.status));
        mountAnimator->SetFloat(parameters.speed, animator->GetFloat(parameters.speed));
    }
}

void ActorAttachEffect::Describe(Engine::TypeBuilder<ActorAttachEffect>& type) {
    type.Named("ActorAttachEffect").Base<Engine::Component>();
    type.Stored<&ActorAttachEffect::effectAsset>("effectAsset");
    type.Stored<&ActorAttachEffect::attachTransform>("attachTransform");
    type.Stored<&ActorAttachEffect::scale>("scale");
    type.Stored<&ActorAttachEffect::playOnAwake>("playOnAwake").Scripted();
    type.Stored<&ActorAttachEffect::effect>("effect");
    // The same member is registered a second time under a capitalized name, so a change to
    // effectAsset concerns both entries.
    type.Field<&ActorAttachEffect::effectAsset>("EffectAsset");
    type.Method<&ActorAttachEffect::PlayEffect>("PlayEffect");
    type.Method<&ActorAttachEffect::StopEffect>("StopEffect");
}

}  // namespace Game
