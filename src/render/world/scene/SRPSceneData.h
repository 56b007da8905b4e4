#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/scene/Transform.h"

namespace SrpEngine {

namespace Modules {

/// The four roots under which a built scene's objects are numbered.
enum class SprSceneRootType { None = -1, Models = 0, Animation = 1, Effect = 2, Waters = 3 };

/// Child indices from a root, outermost first.
struct SrpTransformPath {
    static void Describe(Engine::TypeBuilder<SrpTransformPath>& type);

    int32_t Count() const { return static_cast<int32_t>(paths.size()); }
    int32_t& operator[](int32_t index) { return paths.at(static_cast<size_t>(index)); }
    int32_t operator[](int32_t index) const { return paths.at(static_cast<size_t>(index)); }
    void Add(int32_t childIndex) { paths.push_back(childIndex); }

    std::vector<int32_t> paths;
};

/// The objects of one root: one path each, and the offset that turns a position among them into a scene index.
struct SrpTransformGroup {
    static void Describe(Engine::TypeBuilder<SrpTransformGroup>& type);

    int32_t Count() const { return static_cast<int32_t>(transformPaths.size()); }
    const SrpTransformPath& operator[](int32_t index) const { return transformPaths.at(static_cast<size_t>(index)); }

    std::string rootName;
    int32_t rootIndex = 0;
    int32_t offset = 0;
    std::vector<SrpTransformPath> transformPaths;
};

/// Names a built scene's objects by one number: the key's bits 26 to 30 choose a group, its low 26 bits a path in
/// it, and the group's offset plus that position is the object's scene index, by which the visible sets and the LOD
/// data know it.
class SRPSceneData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<SRPSceneData>& type);

    static constexpr std::array<const char*, 4> RootNames{"Models", "Animations", "Effects", "Waters"};
    static constexpr int32_t IndexMask = static_cast<int32_t>(0x83FFFFFFu);

    static constexpr int32_t MakeKey(int32_t group, int32_t index) { return group << 26 | index; }

    /// Four empty groups, one per root, in order.
    void CleanUp();

    /// The transform at the end of the path from the root; null for an empty path (never the root itself) or a
    /// child index out of range.
    static Engine::Transform* GetTransform(const Engine::Transform& root, const SrpTransformPath& path);
    /// The scene index of the key's object, found under `root`, or -1 (logged) when the key names none.
    int32_t GetTransform(int32_t key, const Engine::Transform& root, Engine::Transform*& transform) const;

    std::vector<SrpTransformGroup> transformGroups;
};

}  // namespace Modules

namespace LOD {

/// Child indices from a root, outermost first; equal when of the same length and elements.
struct TransformPath {
    static void Describe(Engine::TypeBuilder<TransformPath>& type);

    int32_t Count() const { return static_cast<int32_t>(path.size()); }
    int32_t& operator[](int32_t index) { return path.at(static_cast<size_t>(index)); }
    int32_t operator[](int32_t index) const { return path.at(static_cast<size_t>(index)); }
    void Add(int32_t childIndex) { path.push_back(childIndex); }
    bool operator==(const TransformPath&) const = default;

    std::vector<int32_t> path;
};

}  // namespace LOD

namespace DynLOD {

/// Child indices from a root, outermost first.
struct ChildIndex {
    static void Describe(Engine::TypeBuilder<ChildIndex>& type);

    int32_t Count() const { return static_cast<int32_t>(indexs.size()); }
    int32_t& operator[](int32_t index) { return indexs.at(static_cast<size_t>(index)); }
    int32_t operator[](int32_t index) const { return indexs.at(static_cast<size_t>(index)); }
    void Add(int32_t childIndex) { indexs.push_back(childIndex); }

    std::vector<int32_t> indexs;
};

}  // namespace DynLOD

}  // namespace SrpEngine
