/*
 * Turns a packed integer key into a transform and a scene index. The member GetTransform splits
 * the key into a group and a position, checks both against transformGroups, and lets the static
 * overload walk the stored child indices down from the given root. CleanUp resets the list to the
 * fixed roots, whose order gives the group numbers in keys their meaning.
 */
#include "render/world/scene/SRPSceneData.h"

#include "engine/base/Log.h"

namespace SrpEngine {

namespace Modules {

void SrpTransformPath::Describe(Engine::TypeBuilder<SrpTransformPath>& type) {
    type.Named("SrpEngine.Modules.SrpTransformPath");
    type.Stored<&SrpTransformPath::paths>("paths");
}

void SrpTransformGroup::Describe(Engine::TypeBuilder<SrpTransformGroup>& type) {
    type.Named("SrpEngine.Modules.SrpTransformGroup");
    type.Stored<&SrpTransformGroup::rootName>("rootName");
    type.Stored<&SrpTransformGroup::rootIndex>("rootIndex");
    type.Stored<&SrpTransformGroup::offset>("offset");
    type.Stored<&SrpTransformGroup::transformPaths>("transformPaths");
}

void SRPSceneData::Describe(Engine::TypeBuilder<SRPSceneData>& type) {
    type.Named("SrpEngine.Modules.SRPSceneData").Base<Engine::SettingsAsset>();
    type.Stored<&SRPSceneData::transformGroups>("transformGroups");
}

void SRPSceneData::CleanUp() {
    transformGroups.clear();
    for (size_t root = 0; root < RootNames.size(); ++root) {
        // rootIndex equals the position in the list, which is the group number a key carries.
        transformGroups.push_back({RootNames[root], static_cast<int32_t>(root), 0, {}});
    }
}

Engine::Transform* SRPSceneData::GetTransform(const Engine::Transform& root, const SrpTransformPath& path) {
    if (path.paths.empty()) {
        return nullptr;
    }
    const Engine::Transform* current = &root;
    // The path 2, 0 leads to the first child of the root's third child.
    for (const int32_t child : path.paths) {
        // A negative index is as far out of range as one past the end.
        if (child < 0 || child >= current->ChildCount()) {
            return nullptr;
        }
        current = &current->GetChild(child);
    }
    return const_cast<Engine::Transform*>(current);
}

int32_t SRPSceneData::GetTransform(int32_t key, const Engine::Transform& root, Engine::Transform*& transform) const {
    // Cleared first, so the early returns leave null and not the caller's old pointer.
    transform = nullptr;
    // Key 134217733 is 2 << 26 | 5, so group 2, position 5. The shift keeps the sign: a negative
    // key gives a negative group and fails the range test.
    const int32_t group = key >> 26;
    // The mask keeps the sign bit and the low 26 bits, so a group can number positions 0 to
    // 67108863.
    const int32_t index = key & IndexMask;
    if (group < 0 || group >= static_cast<int32_t>(transformGroups.size())) {
        Engine::Log::Error("[SRPSceneData] rootIndex超出范围 {0} {1}", key, group);
        return -1;
    }
    // Its offset is added to the position at the end: offset 100 and position 5 give scene index
    // 105.
    const SrpTransformGroup& transformGroup = transformGroups[static_cast<size_t>(group)];
    if (index < 0 || index >= transformGroup.Count()) {
        Engine::Log::Error("[SRPSceneData] index超出范围 {0} {1} {2}", key, index, transformGroup.Count());
        return -1;
    }
    // The given root serves whichever group the key names, so the caller must pass the one from
    // which that group's paths start.
    transform = GetTransform(root, transformGroup[index]);
    if (!transform) {
        Engine::Log::Error("[SRPSceneData] 没有找到Transform {0}", key);
        return -1;
    }
    // Offsets come with downloaded data: wrap rather than overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(transformGroup.offset) + static_cast<uint32_t>(index));
}

}  // namespace Modules

namespace LOD {

void TransformPath::Describe(Engine::TypeBuilder<TransformPath>& type) {
    type.Named("SrpEngine.LOD.TransformPath");
    type.Stored<&TransformPath::path>("path");
}

}  // namespace LOD

namespace DynLOD {

void ChildIndex::Describe(Engine::TypeBuilder<ChildIndex>& type) {
    type.Named("SrpEngine.DynLOD.ChildIndex");
    type.Stored<&ChildIndex::indexs>("indexs");
}

}  // namespace DynLOD

}  // namespace SrpEngine
