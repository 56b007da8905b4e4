#pragma once

#include <vector>

#include "engine/object/Asset.h"
#include "engine/scene/Component.h"
#include "game/actors/MoveableObject.h"

namespace Engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Game {

/// For each bone of a skinned part's mesh, the position of that bone in its skeleton's `BindBones.allBones`.
class BonesIndex final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<BonesIndex>& type);

    const std::vector<int>& Indexes() const { return m_Indexes; }
    void SetIndexes(std::vector<int> value);
    int RootBone() const { return m_RootBone; }
    void SetRootBone(int value) { m_RootBone = value; }

    std::vector<int> m_Indexes;
    int m_RootBone = 0;

private:
    /// A part that lists more bones than a skinned renderer takes is refused.
    void OnLoaded() override;
};

/// The skeleton of an actor: its bones once, in the fixed order that the parts' indexes refer to. While the actor
/// is culled its animator stops animating.
class BindBones final : public MoveableObjCullingElement {
public:
    static void Describe(Engine::TypeBuilder<BindBones>& type);

    /// The bone at `index`, or none (logged) when the skeleton has no bones or no such index.
    Engine::Ref<Engine::Transform> GetBoneByIndex(int index) const;

    std::vector<Engine::Ref<Engine::Transform>> allBones;
    Engine::Ref<Engine::Animator> animator;

private:
    void OnCreate() override;
    void OnVisibleChanged(bool visible) override;
};

/// A skinned part bound to a skeleton by bone indexes, its bone array taken from pools shared by all parts.
class Bones final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Bones>& type);

    using BoneArray = std::vector<Engine::Ref<Engine::Transform>>;
    static constexpr size_t kShortLength = 20;
    static constexpr size_t kLongLength = 70;

    void BindBones(const Engine::Ref<Game::BindBones>& skeleton);
    void UnBindBones();
    bool IsBound() const { return bound; }

    /// An array of 20 or 70 entries from the pools, or of exactly `length` above 70.
    static BoneArray GetUseBonesArray(size_t length);
    /// Cleared and pooled, unless longer than 70.
    static void ReleaseUseBonesArray(BoneArray array);
    static void ClearBoneArray();
    static size_t PooledCount();

    Engine::Ref<BonesIndex> bonesIndex;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    BoneArray originalBones;  ///< The renderer's own bones while a pooled array is bound.

private:
    void OnCreate() override;

    bool bound = false;  ///< The renderer holds a pooled array.
};

}  // namespace Game
