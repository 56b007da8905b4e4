/*
 * Turns the scene's LOD data into a list of renderer records and switches those records between
 * levels. GatherRendererInfos resolves keys to scene objects and remembers their original mesh,
 * material and layer mask; the Update methods later compare against those originals, so gathering
 * has to come first. Mesh switches take their meshes from the shared SceneLodMeshPool and show a
 * substitute while the wanted level loads. The Update methods return true only when something
 * changed, and the Revert methods put renderers back to their full state.
 */
#include "render/world/scene/SceneLodCulling.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine::LOD {

namespace {

// Held as plain integers so they can be combined with a renderer's layer mask by bitwise
// operators.
constexpr uint32_t kDefault = static_cast<uint32_t>(RenderingLayerMask::Default);
constexpr uint32_t kShadowCaster = static_cast<uint32_t>(RenderingLayerMask::ShadowCaster);
constexpr uint32_t kDefaultMidLod = static_cast<uint32_t>(RenderingLayerMask::DefaultMidLod);

}  // namespace

void SceneLodCulling::CullingBounds::Describe(Engine::TypeBuilder<CullingBounds>& type) {
    type.Named("SrpEngine.LOD.SceneLodCulling.CullingBounds");
    type.Stored<&CullingBounds::center>("center");
    type.Stored<&CullingBounds::extent>("extent");
}

SceneLodCulling::SceneLodCulling(Engine::Ref<Engine::GameObject> cullingRoot,
                                 Engine::Ref<Modules::SRPSceneData> sceneData, Engine::Ref<SceneLODsData> data,
                                 std::shared_ptr<SceneLodMeshPool> meshPool)
    : cullingRoot(std::move(cullingRoot)),
      data(std::move(data)),
      sceneData(std::move(sceneData)),
      meshPool(std::move(meshPool)) {}

// The scene name goes in front of the text. It is empty when there is no Scenes service or no
// active scene, so the message is still logged.
void SceneLodCulling::LogError(std::string_view text) {
    Engine::Scenes* scenes = Engine::ExistingService<Engine::Scenes>();
    const Engine::Scene* scene = scenes ? scenes->ActiveScene().get() : nullptr;
    Engine::Log::Error("{0} {1}", scene ? scene->Name() : std::string(), text);
}

const SceneMeshInfo* SceneLodCulling::MeshInfoOf(const LODRenderer& renderer) const {
    const SceneLODsData* lods = data.Get();
    return lods ? lods->GetMeshInfo(renderer.lodIndex) : nullptr;
}

// Appends to both lists and does not clear them. After a false return, records added before the
// failing key are still there, so the caller must not take the lists as complete.
bool SceneLodCulling::GatherRendererInfos(std::vector<LODRenderer>& renderers, std::vector<CullingBounds>& boundsList) {
    if (!sceneData) {
        LogError("[SceneLOD] SRPSceneData丢失");
        return false;
    }
    if (!data || !cullingRoot) {
        return false;
    }
    for (size_t entry = 0; entry < data->materialInfos.size(); ++entry) {
        const MaterialInfo& info = data->materialInfos[entry];
        // The first entry for a material wins, and entries from an earlier call are kept because
        // the map is a member.
        if (!info.originalMaterial || materialsMap.contains(info.originalMaterial)) {
            continue;
        }
        // Index 0 is later read as the mid material and index 1 as the low one, so a shorter list
        // must not enter the map. Extra entries are ignored.
        if (info.lowMaterials.size() < 2) {
            LogError(fmt::format("[SceneLOD] {0}: materialInfos[{1}] has {2} low materials, not 2", data->Name(), entry,
                                 info.lowMaterials.size()));
            continue;
        }
        // Stores a pointer into the data asset, not a copy. It holds only as long as materialInfos
        // is neither resized nor replaced.
        materialsMap[info.originalMaterial] = &info.lowMaterials;
    }
    const Engine::Transform& root = cullingRoot->GetTransform();
    for (size_t position = 0; position < data->keyList.size(); ++position) {
        const int32_t key = data->keyList[position];
        // The position in keyList is also the index for GetMeshInfo and lightMapInfos, so the
        // three must stay in the same order.
        const auto lodIndex = static_cast<int32_t>(position);
        Engine::Transform* transform = nullptr;
        const int32_t sceneIndex = sceneData->GetTransform(key, root, transform);
        // A negative index means that the key has no object in the scene. The transform may be
        // used only after this test.
        if (sceneIndex < 0) {
            LogError(fmt::format("[SceneLOD] Transform结点数量对不上！请点击构建数据！ {0}", key));
            return false;
        }
        Engine::GameObject& object = transform->GetGameObject();
        const Engine::Ref<Engine::MeshRenderer> renderer = object.GetComponent<Engine::MeshRenderer>();
        if (!renderer) {
            LogError(fmt::format("[SceneLOD] MeshRenderer组件丢失！请点击构建数据！{0} {1}", object.Name(), key));
            return false;
        }
        const Engine::Ref<Engine::MeshFilter> filter = object.GetComponent<Engine::MeshFilter>();
        if (!filter) {
            LogError(fmt::format("[SceneLOD] MeshFilter组件丢失！请点击构建数据！ {0}", key));
            return false;
        }
        if (position >= data->lightMapInfos.size()) {
            LogError(fmt::format("[SceneLOD] LightMapInfos数量对不上！请点击构建数据！ {0}", key));
            return false;
        }
        const Engine::Ref<Engine::Material> material = renderer->SharedMaterial();
        // Unlike the failures above, a missing material skips this object only. List positions and
        // lodIndex then drift apart: with three keys and no material on the second, the records at
        // 0 and 1 have lodIndex 0 and 2.
        if (!material) {
            LogError(fmt::format("[SceneLOD] sharedMaterial为空！请点击构建数据！ {0}", renderer->Name()));
            continue;
        }
        // A broken LOD entry costs only its own object (logged by the look-up).
        if (!data->GetMeshInfo(lodIndex)) {
            continue;
        }
        // Nothing is appended until all checks have passed, and the bounds follow in the same
        // pass. This keeps record i and box i about the same object, provided both lists came in
        // with equal lengths.
        LODRenderer& record = renderers.emplace_back();
        record.sceneIndex = sceneIndex;
        record.lodIndex = lodIndex;
        record.filter = filter;
        record.renderer = renderer;
        // The originals have to be read before a LOD switch touches the renderer; a later reading
        // would record a reduced state as the original.
        record.originalLayerMask = renderer->RenderingLayerMask();
        record.originalMesh = filter->SharedMesh();
        record.originalMat = material;
        if (const auto found = materialsMap.find(material); found != materialsMap.end()) {
            record.midMat = (*found->second)[0];
            record.lowMat = (*found->second)[1];
        }
        record.sceneLightMapInfos = data->lightMapInfos[position];
        const Engine::Bounds bounds = renderer->WorldBounds();
        boundsList.push_back({bounds.center, bounds.extents});
    }
    return true;
}

// Doing nothing when the state already matches lets a caller run this repeatedly and use the
// result to count real changes.
bool SceneLodCulling::UpdateLodRendererVisibility(LODRenderer& renderer, bool active, bool isForceUpdateRendering) {
    if (renderer.IsInValid() || active == renderer.IsActive()) {
        return false;
    }
    renderer.SetActive(active, isForceUpdateRendering);
    return true;
}

// Only renderers that had the shadow bit when gathered are touched, so an object that never cast
// shadows does not start to.
bool SceneLodCulling::UpdateShadowCaster(LODRenderer& renderer, bool isShadowCaster) {
    if (renderer.IsInValid() || (renderer.originalLayerMask & kShadowCaster) == 0) {
        return false;
    }
    const uint32_t mask = renderer.renderer->RenderingLayerMask();
    // An inactive renderer gets the bit back whatever isShadowCaster says; the bit is cleared only
    // while the renderer is active and not wanted as a caster.
    const uint32_t wanted = !renderer.IsActive() || isShadowCaster ? mask | kShadowCaster : mask & ~kShadowCaster;
    if (wanted == mask) {
        return false;
    }
    renderer.renderer->SetRenderingLayerMask(wanted);
    return true;
}

// The shader level is carried by two layer bits of which one is set at a time. Level 1 turns
// Default plus ShadowCaster into DefaultMidLod plus ShadowCaster, level 0 turns it back, and other
// levels leave the mask alone.
bool SceneLodCulling::UpdateLodRendererShaderLod(LODRenderer& renderer, int32_t lodLevel) {
    if (renderer.IsInValid() || !renderer.IsActive()) {
        return false;
    }
    const uint32_t mask = renderer.renderer->RenderingLayerMask();
    uint32_t wanted = mask;
    if (lodLevel == 1) {
        wanted = (mask & ~kDefault) | kDefaultMidLod;
    } else if (lodLevel == 0) {
        wanted = (mask & ~kDefaultMidLod) | kDefault;
    }
    if (wanted == mask) {
        return false;
    }
    renderer.renderer->SetRenderingLayerMask(wanted);
    return true;
}

// Level 0 is the renderer's own mesh and needs no pool. For other levels, a renderer without mesh
// info keeps what it shows.
bool SceneLodCulling::UpdateLodRendererMeshLod(LODRenderer& renderer, int32_t lodLevel) {
    if (renderer.IsInValid() || !renderer.IsActive() || renderer.GetLodLevel() == lodLevel) {
        return false;
    }
    const Engine::Mesh* before = renderer.GetSharedMesh();
    if (lodLevel == 0) {
        SetSharedMesh(renderer, renderer.originalMesh, 0);
    } else if (const SceneMeshInfo* info = MeshInfoOf(renderer)) {
        Engine::Ref<Engine::Mesh> mesh;
        int32_t meshLevel = -1;
        // The pool may answer with another level. If level 1 is wanted and only levels 0 and 2 are
        // pooled, level 0 is shown and level 1 is requested. Passing on meshLevel rather than
        // lodLevel keeps the record true to the mesh shown, so its lightmap offset fits too.
        if (meshPool && meshPool->TryGetMesh(info->key, lodLevel, mesh, meshLevel)) {
            SetSharedMesh(renderer, mesh, meshLevel);
            if (meshLevel != lodLevel) {
                meshPool->LoadMesh(*info, lodLevel, true);
            }
        } else {
            // With nothing usable pooled, the original mesh stands in. Asking again on later calls
            // is harmless, since LoadMesh ignores a level that is already loading.
            if (meshPool) {
                meshPool->LoadMesh(*info, lodLevel, true);
            }
            SetSharedMesh(renderer, renderer.originalMesh, 0);
        }
    }
    // Compares meshes, not levels: falling back to the mesh already shown counts as no change,
    // even if a load was started.
    return renderer.GetSharedMesh() != before;
}

void SceneLodCulling::SetSharedMesh(LODRenderer& renderer, const Engine::Ref<Engine::Mesh>& mesh, int32_t lodLevel) {
    int32_t offset = 0;
    // Level 0 has no entry in the table, so level n reads entry n - 1. With offsets {4, 9}, level
    // 2 gets 9, while levels 0 and 3 get 0.
    if (lodLevel >= 1 && lightMapIndexOffsetMap.size() >= static_cast<size_t>(lodLevel)) {
        offset = lightMapIndexOffsetMap[static_cast<size_t>(lodLevel) - 1];
    }
    renderer.SetSharedMesh(mesh, lodLevel, offset);
}

// True means that the object has this level, not that a mesh is ready: lodMesh stays null while
// the load runs or when there is no pool.
bool SceneLodCulling::TryLoadOrGetLodMesh(int32_t loadIndex, int32_t level, Engine::Ref<Engine::Mesh>& lodMesh) {
    lodMesh = nullptr;
    const SceneLODsData* lods = data.Get();
    const SceneMeshInfo* info = lods ? lods->GetMeshInfo(loadIndex) : nullptr;
    if (!info || level < 0 || static_cast<size_t>(level) >= info->lods.size()) {
        return false;
    }
    int32_t meshLevel = -1;
    if (meshPool && !meshPool->TryGetMesh(info->key, level, lodMesh, meshLevel)) {
        meshPool->LoadMesh(*info, level, true);
    }
    return true;
}

void SceneLodCulling::RevertAllLodRendererVisibility(std::vector<LODRenderer>& renderers) {
    for (LODRenderer& renderer : renderers) {
        renderer.SetActive(true, false);
        if (renderer.renderer) {
            renderer.renderer->SetForceRenderingOff(false);
        }
    }
}

// Calls the record directly with offset 0, the same offset that SetSharedMesh above gives to level
// 0.
void SceneLodCulling::RevertAllLodRendererMeshLod(std::vector<LODRenderer>& renderers) {
    for (LODRenderer& renderer : renderers) {
        if (!renderer.IsInValid()) {
            renderer.SetSharedMesh(renderer.originalMesh, 0, 0);
        }
    }
}

}  // namespace SrpEngine::LOD
