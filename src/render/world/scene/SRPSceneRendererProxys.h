#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace SrpEngine {

namespace LOD {
class SRPSceneLOD;
}

namespace Modules {

enum class ProxyRendererType { ShadowCaster = 0, Reflection = 1 };

/// One clone and its source.
struct MeshProxyRendererItem {
    Engine::Ref<Engine::MeshRenderer> proxyRenderer;
    Engine::Ref<Engine::MeshFilter> proxyMeshFilter;
    bool forceRendererOff = false;
    Engine::Ref<Engine::Mesh> sharedMesh;
    Engine::Ref<Engine::MeshRenderer> orignalRenderer;
    Engine::Ref<Engine::MeshFilter> orignalMeshFilter;
};

/// The stand-ins through which a scene's static models cast shadows and show in reflections: per source renderer
/// and pass, a clone of the same mesh with a cheap material of one shader and a mask of that pass alone, while the
/// source loses the pass. The clones follow their sources' forced-off state and, unless they are switched once to
/// their source's level-1 LOD mesh, their mesh.
class SRPSceneRendererProxys {
public:
    static constexpr int32_t maxUpdateRenderProxyCount = 100;

    /// Makes the proxies at once while playing with the setting on.
    SRPSceneRendererProxys(Engine::Component& srpScene, std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers,
                           Engine::Ref<LOD::SRPSceneLOD> sceneLOD);
    SRPSceneRendererProxys(const SRPSceneRendererProxys&) = delete;
    SRPSceneRendererProxys& operator=(const SRPSceneRendererProxys&) = delete;
    ~SRPSceneRendererProxys();

    void CreateProxyRenderers();
    /// Destroys the clones, their roots and the materials made for them; the sources keep their changes.
    void DeleteProxyRenderers();
    void Dispose() { DeleteProxyRenderers(); }
    /// The frame's follow, and the switch to LOD meshes.
    void Update();

    void UpdateProxyRenderVisible();
    void TryFetchMeshLodLoadIndex();
    void UpdateLoadAndUseLodMesh();

    const std::vector<MeshProxyRendererItem>& Items() const { return meshRendererProxyList; }
    Engine::GameObject* ShadowRenderersRoot() const { return shadowRenderersRoot.Get(); }
    Engine::GameObject* ReflectionRenderersRoot() const { return reflectionRenderersRoot.Get(); }
    int32_t UpdateRenderProxyIndex() const { return updateRenderProxyIndex; }
    size_t PendingLodMeshes() const { return meshFilterLoadIndexDic.size(); }

private:
    void CreateProxyRenderer(Engine::MeshRenderer& source, ProxyRendererType type, Engine::GameObject& root);
    Engine::Ref<Engine::Material> TryCreateShadowMaterial(const Engine::Ref<Engine::Material>& source);
    Engine::Ref<Engine::Material> TryCreateBaseOpaqueShadowMaterial();
    Engine::Ref<Engine::Material> TryCreateReflectionMaterial(const Engine::Ref<Engine::Material>& source);

    Engine::Ref<Engine::GameObject> srpScene;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    Engine::Ref<LOD::SRPSceneLOD> sceneLOD;
    Engine::Ref<Engine::GameObject> shadowRenderersRoot;
    Engine::Ref<Engine::GameObject> reflectionRenderersRoot;
    std::vector<MeshProxyRendererItem> meshRendererProxyList;
    Engine::OrderedMap<Engine::Ref<Engine::MeshFilter>, Engine::Ref<Engine::MeshFilter>> meshFilterForUseLodDic;
    Engine::OrderedMap<Engine::Ref<Engine::MeshFilter>, int32_t> meshFilterLoadIndexDic;
    Engine::OrderedMap<Engine::Ref<Engine::Material>, Engine::Ref<Engine::Material>> shadowCasterMaterialDic;
    Engine::OrderedMap<Engine::Ref<Engine::Material>, Engine::Ref<Engine::Material>> reflectionMaterialDic;
    Engine::Ref<Engine::Material> baseOpaqueShadowMaterial;
    Engine::Ref<Engine::Shader> shadowCasterShader;
    Engine::Ref<Engine::Shader> reflectionShader;
    bool useMeshRenderProxy = false;
    bool useLodMeshProxy = false;
    int32_t updateRenderProxyIndex = 0;
};

}  // namespace Modules
}  // namespace SrpEngine
