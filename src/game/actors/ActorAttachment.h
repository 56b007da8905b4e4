#pragma once

#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Game {

/// The attach points of an actor's model (the child of the actor's root that carries the animator), and the seat
/// of the model on a riding or fight mount: while mounted, the model is moved after the per-frame work so that its
/// seat sits on the mount's mount point, and a riding mount's animator copies the rider's movement.
class ActorAttachment final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorAttachment>& type);

    /// Riding mounts seat the model by this attach point, fight mounts by the other.
    static constexpr int kRidingSeat = 8;
    static constexpr int kFightSeat = 5;
    static constexpr int kRidingLayer = 2;
    static constexpr int kFightLayer = 3;

    int Prof() const { return prof; }
    /// The numbered point (perhaps none), or the model's own node for an index out of range.
    Engine::Ref<Engine::Transform> GetAttachPoint(int index) const;
    bool HasMount() const { return static_cast<bool>(mount); }
    const Engine::Ref<Engine::GameObject>& GetMount() const { return mount; }
    /// Whether dismounting fires the rider's "MountDown".
    void SetMountUpTriggerEnable(bool value) { enable = value; }
    /// Seats the model on a riding mount at its first node named `mountPointName` (or its root).
    void AddMount(const Engine::Ref<Engine::GameObject>& newMount, const std::string& mountPointName);
    /// Stands the model on a fight mount at its "mount_point" node (or its root).
    void AddFightMount(const Engine::Ref<Engine::GameObject>& newMount);
    void RemoveMount();
    /// Drives one frame of a get-on or get-off approach toward the seat: 1 slowly on level, 2 faster, 3 at once.
    void JumpUp(int state);

    int prof = 0;
    std::vector<Engine::Ref<Engine::Transform>> attachPoints;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> mount;
    Engine::Ref<Engine::Animator> mountAnimator;
    Engine::Ref<Engine::Transform> mountAttach;
    Engine::Ref<Engine::Transform> mountPoint;
    int jumpState = 0;
    Engine::Vector3 lastPos{0.0f};
    Engine::Vector3 targetPos{0.0f};
    bool enable = true;
    Engine::Vector3 offSet{0.0f, 2.0f, 0.0f};
    bool isFightMount = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    /// The common first steps of both kinds of mount: the old mount off, the new one stored with its mount point
    /// and seat, and its layers made the model's.
    void Seat(const Engine::Ref<Engine::GameObject>& newMount, const std::string& mountPointName, int seatIndex,
              const char* member);
    void ResetModel();

    bool mounted = false;  ///< A mount was set and not removed, even if it has been destroyed since.
};

/// An effect bound to an attach point; the data stays for the templates, and its operations do nothing.
class ActorAttachEffect final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorAttachEffect>& type);

    void PlayEffect() {}
    void StopEffect() {}

    Corvane::AssetID effectAsset;
    Engine::Ref<Engine::Transform> attachTransform;
    Engine::Vector3 scale{1.0f};
    bool playOnAwake = false;
    Engine::Ref<Engine::GameObject> effect;
};

}  // namespace Game
