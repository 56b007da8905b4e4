/*
 * Gives a scene's mesh renderers separate clones for the shadow and reflection passes and keeps
 * them in step with their sources. The constructor reads the scene settings and, while playing
 * with proxies on, builds the clones, whose materials are cached per source material. Creation
 * also fills the item list, which UpdateProxyRenderVisible walks in slices, and a map from clone
 * filter to source filter. TryFetchMeshLodLoadIndex turns that map into LOD indices once the
 * scene's culling has renderers, and UpdateLoadAndUseLodMesh uses these up one at a time. Deletion
 * clears clones, materials, list and maps together.
 */
#include "render/world/scene/SRPSceneRendererProxys.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/world/scene/SRPSceneLOD.h"

namespace SrpEngine::Modules {

namespace {

constexpr uint32_t kShadowCaster = static_cast<uint32_t>(RenderingLayerMask::ShadowCaster);
constexpr uint32_t kReflection = static_cast<uint32_t>(RenderingLayerMask::Reflection);
constexpr std::string_view kAlphaTest = "ENABLE_ALPHA_TEST";
constexpr std::string_view kGrassWave = "ENABLE_VERT_ANIM_GRASS_WAVE";

// Null without an active pipeline asset or its module settings; the constructor then makes no
// proxies.
const ModulesSetting::SceneSetting* SceneSettingOf() {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    return asset && asset->modulesSetting ? &asset->modulesSetting->sceneSetting : nullptr;
}

}  // namespace

SRPSceneRendererProxys::SRPSceneRendererProxys(Engine::Component& srpScene,
                                               std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers,
                                               Engine::Ref<LOD::SRPSceneLOD> sceneLOD)
    : srpScene(&srpScene.GetGameObject()), meshRenderers(std::move(meshRenderers)), sceneLOD(std::move(sceneLOD)) {
    const ModulesSetting::SceneSetting* setting = SceneSettingOf();
    // On this return both flags stay false and Update does nothing. The LOD flag is read past this
    // point, so switching to LOD meshes implies that proxies are in use.
    if (!Engine::Runtime::IsPlaying() || !setting || !setting->useRendererProxy) {
        return;
    }
    useMeshRenderProxy = true;
    useLodMeshProxy = setting->useLodMeshProxy;
    shadowCasterShader = setting->shadowCasterShader;
    reflectionShader = setting->reflectionShader;
    CreateProxyRenderers();
}

SRPSceneRendererProxys::~SRPSceneRendererProxys() {
    DeleteProxyRenderers();
}

void SRPSceneRendererProxys::CreateProxyRenderers() {
    // Clearing first keeps a repeated call from leaving the former clones beside the new ones.
    DeleteProxyRenderers();
    if (meshRenderers.empty() || !Engine::Runtime::IsPlaying() || !srpScene) {
        return;
    }
    Engine::Transform& parent = srpScene->GetTransform();
    shadowRenderersRoot = Engine::GameObject::Create("ShadowRenderers", &parent);
    reflectionRenderersRoot = Engine::GameObject::Create("ReflectionRenderers", &parent);
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : meshRenderers) {
        if (!renderer) {
            continue;
        }
        // A renderer with both bits can get two clones, one under each root; one with neither bit
        // is left untouched.
        if ((renderer->RenderingLayerMask() & kShadowCaster) != 0) {
            CreateProxyRenderer(*renderer, ProxyRendererType::ShadowCaster, *shadowRenderersRoot);
        }
        // The mask again: the shadow clone has changed it.
        if (renderer && (renderer->RenderingLayerMask() & kReflection) != 0) {
            CreateProxyRenderer(*renderer, ProxyRendererType::Reflection, *reflectionRenderersRoot);
        }
    }
}

void SRPSceneRendererProxys::CreateProxyRenderer(Engine::MeshRenderer& source, ProxyRendererType type,
                                                 Engine::GameObject& root) {
    Engine::GameObject& object = source.GetGameObject();
    const Engine::Ref<Engine::MeshFilter> sourceFilter = object.GetComponent<Engine::MeshFilter>();
    const Engine::Ref<Engine::Material> sourceMaterial = source.SharedMaterial();
    // Returning here, or below for want of a material, leaves the source's mask alone, so the
    // source keeps the pass itself.
    if (!sourceFilter || !sourceFilter->SharedMesh() || !sourceMaterial) {
        return;
    }
    // An object with this tag gets no clone; its source stops casting shadows and loses the
    // visible bits instead.
    if (object.Tag() == "EditorOnly") {
        source.SetShadowCasting(Engine::ShadowCastingMode::Off);
        source.SetRenderingLayerMask(source.RenderingLayerMask() & ~RenderingLayerMasks::VisibleMask);
        return;
    }
    const Engine::Ref<Engine::Material> material = type == ProxyRendererType::ShadowCaster
                                                       ? TryCreateShadowMaterial(sourceMaterial)
                                                       : TryCreateReflectionMaterial(sourceMaterial);
    if (!material) {
        return;
    }
    const Engine::Transform& from = object.GetTransform();
    // The clone starts under the source's parent so that the copied local position, scale and
    // rotation put it where the source is. The move to the root comes after that; made earlier,
    // the same local values would be read against the root.
    const Engine::Ref<Engine::GameObject> clone =
        Engine::GameObject::Create(object.Name(), Engine::Ref<Engine::Transform>(from.Parent()));
    Engine::Transform& to = clone->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalScale(from.LocalScale());
    to.SetLocalRotation(from.LocalRotation());
    const Engine::Ref<Engine::MeshFilter> filter = clone->AddComponent<Engine::MeshFilter>();
    filter->SetSharedMesh(sourceFilter->SharedMesh());
    // Keyed by the clone's filter: two clones of one source share the source filter, and each
    // needs its own entry.
    meshFilterForUseLodDic[filter] = sourceFilter;
    const Engine::Ref<Engine::MeshRenderer> proxy = clone->AddComponent<Engine::MeshRenderer>();
    proxy->SetForceRenderingOff(source.ForceRenderingOff());
    // The item keeps the forced-off state and the mesh as last applied, so that
    // UpdateProxyRenderVisible can compare them with the source and call a setter on a change
    // alone.
    meshRendererProxyList.push_back({proxy, filter, proxy->ForceRenderingOff(), filter->SharedMesh(),
                                     Engine::Ref<Engine::MeshRenderer>(&source), sourceFilter});
    // The pass moves from source to clone: the source drops this bit and keeps its others, while
    // the clone carries this bit alone. With the bit left on both, both would qualify for the
    // pass.
    if (type == ProxyRendererType::Reflection) {
        source.SetRenderingLayerMask(source.RenderingLayerMask() & ~kReflection);
        proxy->SetRenderingLayerMask(kReflection);
    } else {
        source.SetRenderingLayerMask(source.RenderingLayerMask() & ~kShadowCaster);
        source.SetShadowCasting(Engine::ShadowCastingMode::Off);
        proxy->SetRenderingLayerMask(kShadowCaster);
    }
    proxy->SetReflectionProbeUsage(Engine::ReflectionProbeUsage::Off);
    proxy->SetLightProbeUsage(Engine::LightProbeUsage::Off);
    proxy->SetSharedMaterial(material);
    to.SetParent(Engine::Ref<Engine::Transform>(&root.GetTransform()), true);
    // Paired with the RemoveRenderer calls in DeleteProxyRenderers.
    StaticSortingOrders::Instance().AddRenderer(proxy);
}

Engine::Ref<Engine::Material> SRPSceneRendererProxys::TryCreateBaseOpaqueShadowMaterial() {
    // Made on first need and then reused until deletion; the result is null without a shadow
    // shader.
    if (!baseOpaqueShadowMaterial && shadowCasterShader) {
        baseOpaqueShadowMaterial = Engine::Create<Engine::Material>(shadowCasterShader);
        baseOpaqueShadowMaterial->SetName("BaseOpaqueShadow");
        baseOpaqueShadowMaterial->SetRenderQueue(2000);
    }
    return baseOpaqueShadowMaterial;
}

Engine::Ref<Engine::Material> SRPSceneRendererProxys::TryCreateShadowMaterial(
    const Engine::Ref<Engine::Material>& source) {
    if (const Engine::Ref<Engine::Material>* cached = shadowCasterMaterialDic.Find(source)) {
        return *cached;
    }
    if (!shadowCasterShader) {
        return nullptr;
    }
    const std::vector<std::string> keywords = source->ShaderKeywords();
    const bool alphaTest = std::ranges::find(keywords, kAlphaTest) != keywords.end();
    // A material with neither keyword needs nothing of its own and gets the shared opaque one.
    // Either keyword leads to a copy of the source, which carries its properties over to the
    // shadow shader.
    const bool special = alphaTest || std::ranges::find(keywords, kGrassWave) != keywords.end();
    if (!special) {
        const Engine::Ref<Engine::Material> shared = TryCreateBaseOpaqueShadowMaterial();
        // The shared material is stored under this source too, so the next lookup ends at the
        // cache without reading the keywords again.
        shadowCasterMaterialDic[source] = shared;
        return shared;
    }
    const auto material = Engine::Create<Engine::Material>(source);
    material->SetShader(shadowCasterShader);
    // The copy starts with the source's keywords; all but the two handled ones are switched off on
    // the copy, and the source keeps its own.
    for (const std::string& keyword : keywords) {
        if (keyword != kAlphaTest && keyword != kGrassWave) {
            material->DisableKeyword(keyword);
        }
    }
    // The list still counts the keywords switched off above: an alpha-tested source with 3
    // keywords gets queue 2453, one with grass wave as its sole keyword 2001.
    material->SetRenderQueue((alphaTest ? 2450 : 2000) + static_cast<int>(keywords.size()));
    shadowCasterMaterialDic[source] = material;
    return material;
}

Engine::Ref<Engine::Material> SRPSceneRendererProxys::TryCreateReflectionMaterial(
    const Engine::Ref<Engine::Material>& source) {
    if (const Engine::Ref<Engine::Material>* cached = reflectionMaterialDic.Find(source)) {
        return *cached;
    }
    if (!reflectionShader) {
        return nullptr;
    }
    // There is no shared material here: each source material gets its own copy, on which alpha
    // test is the one source keyword left on.
    const auto material = Engine::Create<Engine::Material>(source);
    material->SetShader(reflectionShader);
    for (const std::string& keyword : source->ShaderKeywords()) {
        if (keyword != kAlphaTest) {
            material->DisableKeyword(keyword);
        }
    }
    reflectionMaterialDic[source] = material;
    return material;
}

void SRPSceneRendererProxys::DeleteProxyRenderers() {
    for (Engine::Ref<Engine::GameObject>* root : {&shadowRenderersRoot, &reflectionRenderersRoot}) {
        if (*root) {
            // The clones are children of the roots and go with them, so they need no loop of their
            // own.
            Engine::DestroyImmediate(Engine::Ref<Engine::Object>(root->Get()));
        }
        *root = nullptr;
    }
    // The shared opaque material sits in the map once per source: destroyed once.
    for (auto* materials : {&shadowCasterMaterialDic, &reflectionMaterialDic}) {
        for (auto& [source, material] : *materials) {
            if (material && material != baseOpaqueShadowMaterial) {
                Engine::Destroy(material);
            }
        }
        materials->clear();
    }
    if (baseOpaqueShadowMaterial) {
        Engine::Destroy(baseOpaqueShadowMaterial);
        baseOpaqueShadowMaterial = nullptr;
    }
    // Skipped when no sorting service exists. It has to come before the list is cleared, since the
    // list names the renderers to remove.
    if (StaticSortingOrders* sortingOrders = Engine::ExistingService<StaticSortingOrders>()) {
        for (const MeshProxyRendererItem& item : meshRendererProxyList) {
            sortingOrders->RemoveRenderer(item.proxyRenderer);
        }
    }
    meshRendererProxyList.clear();
    meshFilterForUseLodDic.clear();
    meshFilterLoadIndexDic.clear();
}

void SRPSceneRendererProxys::Update() {
    if (useMeshRenderProxy) {
        UpdateProxyRenderVisible();
    }
    if (useLodMeshProxy) {
        TryFetchMeshLodLoadIndex();
        UpdateLoadAndUseLodMesh();
    }
}

void SRPSceneRendererProxys::UpdateProxyRenderVisible() {
    const auto count = static_cast<int32_t>(meshRendererProxyList.size());
    if (count == 0) {
        return;
    }
    // The last index is inclusive, so a call visits up to 101 items. With 250 items the calls
    // cover 0 to 100, 101 to 201 and 202 to 249, and then start again at 0.
    const int32_t last = std::min(updateRenderProxyIndex + maxUpdateRenderProxyCount, count - 1);
    for (int32_t index = updateRenderProxyIndex; index <= last; ++index) {
        MeshProxyRendererItem& item = meshRendererProxyList[static_cast<size_t>(index)];
        // An item that lost one of its parts is passed over but stays in the list, so the
        // positions of the others hold.
        if (!item.proxyRenderer || !item.proxyMeshFilter || !item.orignalRenderer || !item.orignalMeshFilter) {
            continue;
        }
        const bool off = item.orignalRenderer->ForceRenderingOff();
        if (off != item.forceRendererOff) {
            item.forceRendererOff = off;
            item.proxyRenderer->SetForceRenderingOff(off);
        }
        // With LOD proxies on, the mesh is not followed, or the source's mesh would replace the
        // level-1 mesh set by UpdateLoadAndUseLodMesh.
        if (!useLodMeshProxy && item.orignalMeshFilter->SharedMesh() != item.sharedMesh) {
            item.sharedMesh = item.orignalMeshFilter->SharedMesh();
            item.proxyMeshFilter->SetSharedMesh(item.sharedMesh);
        }
    }
    updateRenderProxyIndex = (last + 1) % count;
}

void SRPSceneRendererProxys::TryFetchMeshLodLoadIndex() {
    // Until the culling exists and has renderers, the map stays filled and each update tries
    // again.
    if (meshFilterForUseLodDic.empty() || !sceneLOD || !sceneLOD->Culling() ||
        sceneLOD->Culling()->GetRendererList().empty()) {
        return;
    }
    // Looking filters up by pointer saves a scan of the whole renderer list for each clone.
    std::unordered_map<const Engine::MeshFilter*, int32_t> lodIndexOf;
    for (const LOD::LODRenderer& renderer : sceneLOD->Culling()->GetRendererList()) {
        if (renderer.filter) {
            lodIndexOf[renderer.filter.Get()] = renderer.lodIndex;
        }
    }
    for (const auto& [proxy, source] : meshFilterForUseLodDic) {
        if (!source || !proxy) {
            continue;
        }
        const auto found = lodIndexOf.find(source.Get());
        if (found == lodIndexOf.end()) {
            Engine::Log::Error("[TryFetchMeshLodLoadIndex] TryUseMeshLod失败，找不到对应的lodIndex, {0}",
                               source->Name());
            break;
        }
        meshFilterLoadIndexDic[proxy] = found->second;
    }
    // Emptying the map makes later calls return at the first check, so the translation runs once
    // per build of the clones.
    meshFilterForUseLodDic.clear();
}

void SRPSceneRendererProxys::UpdateLoadAndUseLodMesh() {
    LOD::SceneLodCulling* culling = sceneLOD ? sceneLOD->Culling() : nullptr;
    if (meshFilterLoadIndexDic.empty() || !culling) {
        return;
    }
    for (auto entry = meshFilterLoadIndexDic.begin(); entry != meshFilterLoadIndexDic.end(); ++entry) {
        Engine::Ref<Engine::Mesh> mesh;
        const bool accepted = culling->TryLoadOrGetLodMesh(entry->second, 1, mesh);
        // Accepted without a mesh means that it is not there yet: the entry waits and the next one
        // is tried. A refused request is erased below, and its clone keeps the mesh it has.
        if (accepted && !mesh) {
            continue;
        }
        if (mesh && entry->first) {
            entry->first->SetSharedMesh(mesh);
        }
        meshFilterLoadIndexDic.Erase(entry);
        // Stopping after one erased entry limits an update to one mesh switch, and leaves the loop
        // before the erased iterator would be advanced.
        return;
    }
}

}  // namespace SrpEngine::Modules
