#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Game {

/// Where an attached object sits for one profession.
struct PhysiqueConfig {
    static void Describe(Engine::TypeBuilder<PhysiqueConfig>& type);

    int Prof = 0;
    Engine::Vector3 Position{0.0f};
    Engine::Vector3 Rotation{0.0f};  ///< Euler angles, degrees.
    Engine::Vector3 Scale{1.0f};
};

/// Equipment that is an object of its own (a weapon, wings): after all per-frame work it follows one node of the
/// actor, with an offset in that node's scaled frame and a turn relative to it.
class AttachObject final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AttachObject>& type);

    /// Follows `node`, and takes its layer unless that is "Default"; none forgets the node.
    void SetAttached(const Engine::Ref<Engine::Transform>& node);
    /// Forgets the node; the object stays where it is.
    void CleanAttached() { attached = nullptr; }
    /// Places the object as the profession's entry says; nothing when it has none.
    void SetTransform(int prof);
    std::vector<PhysiqueConfig> GetPhysiqueConfig() const { return physiqueConfig; }
    /// Each stored entry takes the placement of the last given entry of its profession; nothing moves yet.
    void ChangeTransformAllProf(const std::vector<PhysiqueConfig>& configs);
    bool IsRotationZero() const { return isRotationZero; }
    void SetIsRotationZero(bool value) { isRotationZero = value; }

    std::vector<PhysiqueConfig> physiqueConfig;
    Engine::Ref<Engine::Transform> attached;
    Engine::Vector3 localPosition{0.0f};
    Engine::Quaternion localRotation = Engine::kNoRotation;
    bool isRotationZero = false;  ///< The world rotation is the identity (unless a node is followed).

private:
    void OnCreate() override;
    void OnLateUpdate() override;
};

/// The skeleton side of skins: a table of the actor's bones by name, to which the bones of a skinned mesh are
/// pointed so that it bends with the actor. In cut-scene mode it also carries a copy of its own skin.
class AttachSkin final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AttachSkin>& type);

    /// Binds every active skinned mesh under the object to the skeleton, by bone name.
    void AttachMesh(const Engine::Ref<Engine::GameObject>& object);
    /// Gives the object its own bones back, when it recorded them.
    void ClearMeshes(const Engine::Ref<Engine::GameObject>& object);
    /// The root bone of every active skinned mesh of the object attached last.
    void SetRootBone(const Engine::Ref<Engine::Transform>& node);
    void ResetRootBone();
    const Engine::Ref<Engine::GameObject>& AttachPrefab() const { return attachPrefab; }
    const Engine::Ref<Engine::Transform>& AttachRootBone() const { return attachRootBone; }
    /// The actor's bone of that name, or none.
    Engine::Ref<Engine::Transform> FindBone(const std::string& name) const;

    Engine::Ref<Engine::Transform> rootBone;
    Engine::Ref<Engine::GameObject> attachPrefab;
    Engine::Ref<Engine::Transform> headBone;
    bool isCG = false;
    Engine::Ref<Engine::Transform> attachRootBone;
    Engine::Ref<Engine::GameObject> weapon;
    Engine::Ref<Engine::GameObject> attachObj;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BuildBoneTable();
    void AttachObj(Engine::GameObject& object);
    void DropWeapon();

    std::unordered_map<std::string, Engine::Ref<Engine::Transform>> boneDict;
};

/// Remembers the bones that the skinned meshes of its object came with, so that a skin can be given back its own
/// skeleton before it goes back to a pool or to another actor.
class AttachSkinObject final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AttachSkinObject>& type);

    struct Bone {
        static void Describe(Engine::TypeBuilder<Bone>& type);

        Engine::Ref<Engine::SkinnedMeshRenderer> mesh;
        std::vector<Engine::Ref<Engine::Transform>> bones;
    };

    void ResetBone();

    std::vector<Bone> bones;

private:
    void OnCreate() override;
};

}  // namespace Game
