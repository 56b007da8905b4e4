/*
 * Dresses an actor by pointing the bones of a skinned part at the actor's skeleton through stored
 * positions, with no lookup by name. BonesIndex holds the positions, the skeleton resolves each to
 * a transform, and Bones::BindBones fills an array with them and swaps it into the renderer.
 * UnBindBones swaps the part's own bones back and hands the array to pools shared by all parts.
 * Both directions hinge on the bound flag, which tells whose array the renderer holds.
 */
#include "game/actors/BoneBinding.h"

#include <stdexcept>
#include <string>

#include "core/logging/LogSystem.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Game {
namespace {

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("Bones");
}

struct BonePools {
    std::vector<Bones::BoneArray> shortArrays;
    std::vector<Bones::BoneArray> longArrays;
};

BonePools& Pools() {
    return Engine::Service<BonePools>();
}

void CheckIndexCount(size_t count) {
    if (count > static_cast<size_t>(Engine::SkinnedMeshRenderer::kMaxBones)) {
        throw std::invalid_argument("m_Indexes: " + std::to_string(count) + " bones, more than a skinned mesh takes (" +
                                    std::to_string(Engine::SkinnedMeshRenderer::kMaxBones) + ")");
    }
}

}  // namespace

void BonesIndex::Describe(Engine::TypeBuilder<BonesIndex>& type) {
    type.Named("BonesIndex").Base<Engine::SettingsAsset>();
    type.Constructor<>();
    type.Stored<&BonesIndex::m_Indexes>("m_Indexes");
    type.Stored<&BonesIndex::m_RootBone>("m_RootBone");
    type.Property<&BonesIndex::Indexes, &BonesIndex::SetIndexes>("Indexes");
    type.Property<&BonesIndex::RootBone, &BonesIndex::SetRootBone>("RootBone");
}

// The check comes before the move, so a refused list leaves the old one in place.
void BonesIndex::SetIndexes(std::vector<int> value) {
    CheckIndexCount(value.size());
    m_Indexes = std::move(value);
}

// Loaded data fills m_Indexes without going through SetIndexes, so it needs the same check.
void BonesIndex::OnLoaded() {
    CheckIndexCount(m_Indexes.size());
}

void BindBones::Describe(Engine::TypeBuilder<BindBones>& type) {
    type.Named("BindBones").Base<MoveableObjCullingElement>();
    type.Stored<&BindBones::allBones>("allBones").Scripted();
    type.Method<&BindBones::GetBoneByIndex>("GetBoneByIndex");
}

void BindBones::OnCreate() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
    if (!animator) {
        TheLogger().LogError("can't find Animator Component!\t" + GetGameObject().Name());
    }
}

Engine::Ref<Engine::Transform> BindBones::GetBoneByIndex(int index) const {
    if (allBones.empty()) {
        TheLogger().LogError("BigBug 骨骼节点未初始化 " + GetGameObject().Name());
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= allBones.size()) {
        TheLogger().LogError("BigBug 获取不存在的骨骼点 " + GetGameObject().Name() + " " + std::to_string(index));
        return nullptr;
    }
    return allBones[static_cast<size_t>(index)];
}

void BindBones::OnVisibleChanged(bool visible) {
    if (animator) {
        animator->cullingMode =
            visible ? Engine::AnimatorCullingMode::AlwaysAnimate : Engine::AnimatorCullingMode::CullCompletely;
    }
}

void Bones::Describe(Engine::TypeBuilder<Bones>& type) {
    type.Named("Bones").Base<Engine::Component>();
    type.Stored<&Bones::bonesIndex>("bonesIndex").Scripted();
    type.Method<&Bones::BindBones>("BindBones");
    type.Method<&Bones::UnBindBones>("UnBindBones");
    type.Static<&Bones::ClearBoneArray>("ClearBoneArray");
}

void Bones::OnCreate() {
    skinnedMeshRenderer = GetGameObject().GetComponent<Engine::SkinnedMeshRenderer>();
    if (skinnedMeshRenderer) {
        originalBones = skinnedMeshRenderer->Bones();
    }
}

// Sizes are rounded up so that arrays can be reused: 12 bones get 20 entries, 45 get 70, and 90
// get exactly 90 without a pool. Callers must expect more entries than they asked for.
Bones::BoneArray Bones::GetUseBonesArray(size_t length) {
    if (length > kLongLength) {
        return BoneArray(length);
    }
    std::vector<BoneArray>& pool = length <= kShortLength ? Pools().shortArrays : Pools().longArrays;
    if (pool.empty()) {
        return BoneArray(length <= kShortLength ? kShortLength : kLongLength);
    }
    BoneArray array = std::move(pool.back());
    pool.pop_back();
    return array;
}

// Entries are emptied so that a pooled array keeps no reference to an actor's bones. The pool is
// chosen by size, so pass only arrays from GetUseBonesArray: one of 30 would land among those of
// 70 and be too short for its next user.
void Bones::ReleaseUseBonesArray(BoneArray array) {
    if (array.size() > kLongLength) {
        return;
    }
    for (Engine::Ref<Engine::Transform>& entry : array) {
        entry = nullptr;
    }
    (array.size() > kShortLength ? Pools().longArrays : Pools().shortArrays).push_back(std::move(array));
}

// Drops only the idle arrays; those held by renderers come to the pools when they are unbound.
void Bones::ClearBoneArray() {
    Pools().shortArrays.clear();
    Pools().longArrays.clear();
}

size_t Bones::PooledCount() {
    return Pools().shortArrays.size() + Pools().longArrays.size();
}

// A null skeleton throws before anything changes, while a missing bonesIndex is logged and a
// missing renderer is passed over.
void Bones::BindBones(const Engine::Ref<Game::BindBones>& skeleton) {
    if (!skeleton) {
        throw std::invalid_argument("Bones.BindBones: the skeleton is nil");
    }
    if (!bonesIndex) {
        TheLogger().LogError("该骨骼没有绑定BonesIndex");
        return;
    }
    if (!skinnedMeshRenderer) {
        return;
    }
    const std::vector<int>& indexes = bonesIndex->m_Indexes;
    BoneArray array = GetUseBonesArray(indexes.size());
    // An index the skeleton does not have leaves a null entry, as do the spare ones at the end:
    // with 12 indexes, entries 12 to 19 stay null.
    for (size_t index = 0; index < indexes.size(); ++index) {
        array[index] = skeleton->GetBoneByIndex(indexes[index]);
    }
    skinnedMeshRenderer->SetEnabled(true);
    // The array that the renderer gives back is its own bones when unbound; a rebind drops the old pooled one.
    BoneArray previous = skinnedMeshRenderer->ExchangeBones(std::move(array));
    // Only a binding from the unbound state may fill originalBones; on a rebind, the pooled array
    // that comes back would overwrite the part's own bones.
    if (!bound) {
        originalBones = std::move(previous);
    }
    bound = true;
    skinnedMeshRenderer->SetRootBone(skeleton->GetBoneByIndex(bonesIndex->m_RootBone));
}

void Bones::UnBindBones() {
    if (!skinnedMeshRenderer) {
        return;
    }
    skinnedMeshRenderer->SetEnabled(false);
    // Without this test, the renderer's own array would be exchanged and end up in a pool.
    if (!bound) {
        return;  // it holds its own bones already
    }
    bound = false;
    // The own bones move back into the renderer, and come out again at the next binding.
    ReleaseUseBonesArray(skinnedMeshRenderer->ExchangeBones(std::move(originalBones)));
}

}  // namespace Game
