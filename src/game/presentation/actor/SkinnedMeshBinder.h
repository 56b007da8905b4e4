#pragma once

#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/SkinnedMeshRenderer.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Corvane {

/// Dresses separately made skinned meshes onto one skeleton: rebinds each mesh's bones to the bones of the same name
/// under a root bone, and can then merge them into one skinned mesh whose one material samples an atlas of their
/// textures. Add the renderers, bind, then combine.
class SkinnedMeshBinder {
public:
    struct CombineItem {
        Engine::Ref<Engine::SkinnedMeshRenderer> Renderer;
        std::vector<Engine::Ref<Engine::Transform>> Bones;  ///< By the mesh's bone indices.
        Engine::Ref<Engine::Transform> Root;
    };

    void AddRenderer(const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer,
                     std::vector<Engine::Ref<Engine::Transform>> bones, const Engine::Ref<Engine::Transform>& root);
    void AddRenderer(const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer,
                     const Engine::Ref<Engine::Transform>& root);

    /// Throws, rebinding nothing, when two bones below the root share a name.
    void Bind(const Engine::Ref<Engine::Transform>& rootBone);
    void BuildBoneTable(Engine::Transform& bone);
    /// Merges the bound items into one skinned mesh on `target`; their objects go.
    Engine::Ref<Engine::SkinnedMeshRenderer> CombineSkinedMeshes(Engine::GameObject& target);

    /// The skeleton's bones in table order.
    std::vector<Engine::Ref<Engine::Transform>> BoneList() const;

private:
    std::vector<CombineItem> combineItems;
    Engine::OrderedMap<std::string, Engine::Ref<Engine::Transform>> boneTable;
    bool hasBoneTable = false;
};

}  // namespace Corvane
