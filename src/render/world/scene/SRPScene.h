#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "render/core/modules/Effects.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneRendererProxys.h"

namespace SrpEngine::Modules {

/// The render engine's part of a built scene: its baked GPU-instanced groups, its static mesh renderers (given to
/// the static sorting orders) and their shadow and reflection proxies.
class SRPScene final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPScene>& type);

    /// One baked group of identical meshes.
    struct InstancingDrawItem {
        static void Describe(Engine::TypeBuilder<InstancingDrawItem>& type);

        Engine::Ref<Engine::Mesh> mesh;
        Engine::Ref<Engine::Material> material;
        bool oddNegativeScaling = false;
        std::vector<Engine::Matrix4x4> matrices;
        int32_t lightmapIndex = -1;
        std::vector<Engine::Vector4> lightmapScaleOffsets;
    };

    SRPScene();
    ~SRPScene() override;

    /// The current groups go, the new ones come.
    void SetInstances(std::vector<InstancingDrawItem> items);

    const std::vector<int32_t>& InstancingKeys() const { return instatncingKeys; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& MeshRenderers() const { return meshRenderers; }
    SRPSceneRendererProxys* RendererProxys() const { return rendererProxys.get(); }

    AssetMaskFlag assetMask = AssetMaskFlag::Scene;
    Engine::Ref<Engine::GameObject> instancingObjectsBake;
    Engine::Ref<SRPSceneData> sceneData;
    Engine::Ref<LOD::SRPSceneLOD> sceneLOD;
    Engine::Ref<Engine::GameObject> modelsRoot;
    std::vector<InstancingDrawItem> instances;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RegisterInstances();
    void UnregisterInstances();

    std::vector<int32_t> instatncingKeys;
    std::unique_ptr<SRPSceneRendererProxys> rendererProxys;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    bool hasMeshRenderers = false;
    bool lookedForModelsRoot = false;
};

}  // namespace SrpEngine::Modules
