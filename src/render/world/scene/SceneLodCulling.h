#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "render/world/scene/LODRenderer.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SceneLODsData.h"
#include "render/world/scene/SceneLodMeshPool.h"

namespace SrpEngine {

class PipelineContext;

namespace LOD {

/// A culling that the LOD module runs once a camera pass.
class ILODCulling {
public:
    virtual ~ILODCulling() = default;
    virtual void SetDirty() = 0;
    virtual void Culling(PipelineContext& pipelineContext) = 0;
    virtual void Dispose() = 0;
    virtual std::string_view GetName() const = 0;
};

/// What the scene LOD cullings share: the objects gathered from the scene's LOD data, and the operations that switch
/// a renderer's visibility, shadow casting, shader level and mesh level, each telling whether it changed anything.
class SceneLodCulling : public ILODCulling {
public:
    struct CullingBounds {
        static void Describe(Engine::TypeBuilder<CullingBounds>& type);
        Engine::Vector3 center{0.0f};
        Engine::Vector3 extent{0.0f};
    };

    SceneLodCulling(Engine::Ref<Engine::GameObject> cullingRoot, Engine::Ref<Modules::SRPSceneData> sceneData,
                    Engine::Ref<SceneLODsData> data, std::shared_ptr<SceneLodMeshPool> meshPool);

    void SetDirty() override { isDirty = true; }
    void Culling(PipelineContext& /*pipelineContext*/) override {}
    void Dispose() override {}
    std::string_view GetName() const final { return "SceneLodCulling"; }

    const std::vector<LODRenderer>& GetRendererList() const { return rendererList; }
    std::vector<LODRenderer>& GetRenderers() { return rendererList; }
    void SetLightMapIndexOffsetMap(std::vector<int32_t> offsets) { lightMapIndexOffsetMap = std::move(offsets); }
    bool IsDirty() const { return isDirty; }

    /// The objects of the data's keys, in key order, and their world boxes. False (logged) when a key or its object
    /// does not match the scene; objects of broken LOD entries or without a material are logged and left out.
    bool GatherRendererInfos(std::vector<LODRenderer>& renderers, std::vector<CullingBounds>& boundsList);

    bool UpdateLodRendererVisibility(LODRenderer& renderer, bool active, bool isForceUpdateRendering);
    bool UpdateShadowCaster(LODRenderer& renderer, bool isShadowCaster);
    bool UpdateLodRendererShaderLod(LODRenderer& renderer, int32_t lodLevel);
    bool UpdateLodRendererMeshLod(LODRenderer& renderer, int32_t lodLevel);
    void SetSharedMesh(LODRenderer& renderer, const Engine::Ref<Engine::Mesh>& mesh, int32_t lodLevel);
    /// The pooled mesh of the object's level (or another pooled level), else a load of it; false when the object
    /// has no such level.
    bool TryLoadOrGetLodMesh(int32_t loadIndex, int32_t level, Engine::Ref<Engine::Mesh>& lodMesh);
    static void RevertAllLodRendererVisibility(std::vector<LODRenderer>& renderers);
    static void RevertAllLodRendererMeshLod(std::vector<LODRenderer>& renderers);
    static void LogError(std::string_view text);

    bool useEvalute = true;

protected:
    /// The mesh info of the renderer's object; null when the data has gone or changed under it.
    const SceneMeshInfo* MeshInfoOf(const LODRenderer& renderer) const;

    Engine::Ref<Engine::GameObject> cullingRoot;
    Engine::Ref<SceneLODsData> data;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    std::shared_ptr<SceneLodMeshPool> meshPool;
    std::vector<int32_t> lightMapIndexOffsetMap;
    bool isDirty = true;
    std::vector<LODRenderer> rendererList;
    std::unordered_map<Engine::Ref<Engine::Material>, const std::vector<Engine::Ref<Engine::Material>>*> materialsMap;
};

}  // namespace LOD
}  // namespace SrpEngine
