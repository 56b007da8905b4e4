/*
 * Rebinds skinned meshes to one skeleton by bone name and merges them into a single mesh with one
 * material. AddRenderer only collects items; Bind fills boneTable from the hierarchy under the
 * root and swaps each item's bones for the table's. CombineSkinedMeshes then numbers the bones in
 * table order and looks up the renderers' bones by address, so it depends on Bind having run. The
 * merge collects weights, textures, vertex counts and mesh parts in the same item order, and the
 * atlas step relies on that.
 */
#include "game/presentation/actor/SkinnedMeshBinder.h"

#include <unordered_map>

#include "assets/textures/TextureCombiner.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Error.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Corvane {
namespace {

const Logger& TheLogger() {
    return LogSystem::GetLogger("SkinnedMeshBinder");
}

}  // namespace

void SkinnedMeshBinder::AddRenderer(const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer,
                                    std::vector<Engine::Ref<Engine::Transform>> bones,
                                    const Engine::Ref<Engine::Transform>& root) {
    combineItems.push_back({renderer, std::move(bones), root});
}

void SkinnedMeshBinder::AddRenderer(const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer,
                                    const Engine::Ref<Engine::Transform>& root) {
    // A null renderer is still stored, with no bones; Bind and the merge both skip it.
    AddRenderer(renderer, renderer ? renderer->Bones() : std::vector<Engine::Ref<Engine::Transform>>{}, root);
}

// Walks the hierarchy depth first and adds to what the table already holds, which is why Bind
// empties it beforehand. Names are the only key, so a repeated one throws rather than leaving it
// open which bone a mesh gets.
void SkinnedMeshBinder::BuildBoneTable(Engine::Transform& bone) {
    const auto [entry, added] = boneTable.TryAdd(bone.GetGameObject().Name(), Engine::Ref<Engine::Transform>(&bone));
    if (!added) {
        Engine::Throw("[SkinnedMeshBinder] Two bones are named {} below the root", bone.GetGameObject().Name());
    }
    for (int index = 0; index < bone.ChildCount(); ++index) {
        BuildBoneTable(bone.GetChild(index));
    }
}

std::vector<Engine::Ref<Engine::Transform>> SkinnedMeshBinder::BoneList() const {
    std::vector<Engine::Ref<Engine::Transform>> bones;
    bones.reserve(boneTable.size());
    for (const auto& [name, bone] : boneTable) {
        bones.push_back(bone);
    }
    return bones;
}

void SkinnedMeshBinder::Bind(const Engine::Ref<Engine::Transform>& rootBone) {
    hasBoneTable = true;
    boneTable.clear();
    if (!rootBone) {
        return;
    }
    try {
        BuildBoneTable(*rootBone);
    } catch (...) {
        // A half-filled table must not outlive the failure, or a later merge would number only
        // part of the skeleton.
        boneTable.clear();
        throw;
    }
    for (const CombineItem& item : combineItems) {
        if (!item.Renderer) {
            continue;
        }
        // The new list keeps the length and order of the old one, because the mesh's weights refer
        // to bones by position. Bones Hips, empty, Hand become the skeleton's Hips, empty, the
        // skeleton's Hand; a name that is not found also leaves its slot empty.
        std::vector<Engine::Ref<Engine::Transform>> bound(item.Bones.size());
        for (size_t index = 0; index < item.Bones.size(); ++index) {
            if (!item.Bones[index]) {
                continue;
            }
            const std::string& name = item.Bones[index]->GetGameObject().Name();
            if (const Engine::Ref<Engine::Transform>* found = boneTable.Find(name)) {
                bound[index] = *found;
            } else {
                TheLogger().LogWarning("Can not find the bone: " + name);
            }
        }
        item.Renderer->SetBones(bound);
        item.Renderer->SetRootBone(rootBone);
    }
}

Engine::Ref<Engine::SkinnedMeshRenderer> SkinnedMeshBinder::CombineSkinedMeshes(Engine::GameObject& target) {
    const std::vector<Engine::Ref<Engine::Transform>> bones = BoneList();
    std::unordered_map<const Engine::Transform*, int> boneIndex;
    for (size_t index = 0; index < bones.size(); ++index) {
        boneIndex.emplace(bones[index].Get(), static_cast<int>(index));
    }
    std::vector<Engine::BoneWeight> weights;
    std::vector<Engine::Ref<Engine::Texture2D>> textures;
    std::vector<int> vertexCounts;
    std::vector<Engine::CombineInstance> combine;
    Engine::Ref<Engine::Material> templateMaterial;
    Engine::Ref<Engine::Material> firstMaterial;
    Engine::Ref<Engine::Texture2D> white;
    for (const CombineItem& item : combineItems) {
        Engine::SkinnedMeshRenderer* renderer = item.Renderer.Get();
        if (!renderer || !renderer->SharedMesh()) {
            continue;
        }
        // Items are checked before anything of theirs is collected, so that the mesh, weights and tiles agree.
        Engine::Matrix4x4 placement = renderer->GetTransform().LocalToWorld();
        if (item.Root) {
            const Engine::Ref<Engine::Transform>* bone = boneTable.Find(item.Root->GetGameObject().Name());
            if (!bone) {
                // The item is left out whole, and its object stays.
                TheLogger().LogError("The bone {0} is not existed.", item.Root->GetGameObject().Name());
                continue;
            }
            placement =
                Engine::MakeTRS((*bone)->Position(), renderer->GetTransform().Rotation(), Engine::Vector3(1.0f));
        }
        const Engine::Ref<Engine::Mesh>& mesh = renderer->SharedMesh();
        const std::vector<Engine::Ref<Engine::Transform>>& current = renderer->Bones();
        // A weight on a bone that is empty or not in the skeleton goes to the first bone.
        const auto mapped = [&](int index) {
            if (index < 0 || static_cast<size_t>(index) >= current.size() || !current[static_cast<size_t>(index)]) {
                return 0;
            }
            const auto found = boneIndex.find(current[static_cast<size_t>(index)].Get());
            return found == boneIndex.end() ? 0 : found->second;
        };
        std::vector<Engine::BoneWeight> own = mesh->BoneWeights();
        // One weight entry per vertex is needed, as the entries of all items form one list beside
        // the merged vertices. If a 100-vertex mesh without weights added none, the next item's
        // weights would land on its vertices.
        own.resize(static_cast<size_t>(mesh->VertexCount()), Engine::BoneWeight{1.0f});
        for (Engine::BoneWeight weight : own) {
            weight.boneIndex0 = mapped(weight.boneIndex0);
            weight.boneIndex1 = mapped(weight.boneIndex1);
            weight.boneIndex2 = mapped(weight.boneIndex2);
            weight.boneIndex3 = mapped(weight.boneIndex3);
            weights.push_back(weight);
        }
        const Engine::Ref<Engine::Material> material = renderer->SharedMaterial();
        if (!firstMaterial) {
            firstMaterial = material;
        }
        Engine::Ref<Engine::Texture2D> texture =
            material ? Engine::Ref<Engine::Texture2D>(dynamic_cast<Engine::Texture2D*>(material->MainTexture().Get()))
                     : nullptr;
        if (texture && !templateMaterial) {
            templateMaterial = material;
        }
        // Items without a texture share one white tile, so that the texture list still has an
        // entry for each merged item.
        if (!texture) {
            if (!white) {
                white = Engine::Create<Engine::Texture2D>(4, 4);
                white->SetName("white");
                white->Fill({1, 1, 1, 1});
                white->Apply();
            }
            texture = white;
        }
        textures.push_back(texture);
        vertexCounts.push_back(mesh->VertexCount());
        combine.push_back({mesh, -1, placement});
        Engine::Destroy(Engine::Ref<Engine::Object>(&renderer->GetGameObject()));
    }
    // The merged vertices are in world space, so a bone's current world-to-local matrix serves as
    // its bind pose: it cancels the bone's own transform and the mesh stays in place. The
    // skeleton's pose at this moment thus becomes the merged mesh's rest pose.
    std::vector<Engine::Matrix4x4> bindposes;
    bindposes.reserve(bones.size());
    for (const auto& bone : bones) {
        bindposes.push_back(bone ? bone->WorldToLocal() : Engine::Matrix4x4(1.0f));
    }
    const auto skinned = target.GetOrAddComponent<Engine::SkinnedMeshRenderer>();
    auto mesh = Engine::Create<Engine::Mesh>();
    mesh->SetName("Combined Skin Mesh");
    mesh->CombineMeshes(combine);
    // With no usable item there is no atlas or material, and the target still gets the mesh.
    if (!textures.empty()) {
        Engine::Ref<Engine::Texture2D> atlas;
        std::shared_ptr<const std::vector<Engine::Rect>> rects;
        TextureCombiner::Instance().Combine(textures, atlas, rects);
        std::vector<Engine::Vector2> uvs = mesh->GetUVs(0);
        size_t vertex = 0;
        for (size_t item = 0; item < vertexCounts.size() && rects && item < rects->size(); ++item) {
            const Engine::Rect& rect = (*rects)[item];
            for (int k = 0; k < vertexCounts[item] && vertex < uvs.size(); ++k, ++vertex) {
                // Squeezes the 0 to 1 range into the item's tile: with a rect at x 0.5, y 0, width
                // 0.5 and height 0.25, the point (0.5, 1) becomes (0.75, 0.25).
                uvs[vertex] = {uvs[vertex].x * rect.width + rect.x, uvs[vertex].y * rect.height + rect.y};
            }
        }
        if (!uvs.empty()) {
            mesh->SetUVs(0, uvs);
        }
        // Prefers the first material that has a texture, and works on a copy so that the source
        // material keeps its own texture.
        const Engine::Ref<Engine::Material>& source = templateMaterial ? templateMaterial : firstMaterial;
        if (source) {
            auto merged = Engine::Create<Engine::Material>(source);
            merged->SetMainTexture(atlas);
            skinned->SetSharedMaterial(merged);
        }
    }
    // Weights, bind poses and bones must all use the numbering of BoneList; reordering one alone
    // would tie vertices to the wrong bones.
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(bindposes);
    mesh->RecalculateBounds();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones(bones);
    return skinned;
}

}  // namespace Corvane
