/*
 * Finds the scene object a terrain layer belongs to, picks and registers the renderer that draws
 * it, and manages temporary render targets for painting its textures. The object is looked up by
 * path, then through the proxy component that SetLayerObject puts on it. The terrain module
 * receives a plain pointer to the renderer while the layer owns it, so DeleteTerrainRenderer
 * unregisters before destroying. Painting goes from a texture to its editing copy and returns only
 * through WriteBack.
 */
#include "render/world/terrain/TerrainLayer.h"

#include "core/engine/SRPEngine.h"
#include "engine/graphics/Graphics.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/SystemInfos.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayerRendererCPU.h"
#include "render/world/terrain/TerrainLayerRendererGPU.h"
#include "render/world/terrain/TerrainUtility.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine::Terrain {

void TerrainLayerObjectProxy::Describe(Engine::TypeBuilder<TerrainLayerObjectProxy>& type) {
    type.Named("SrpEngine.Terrain.TerrainLayerObjectProxy").Base<Engine::Component>();
    type.Stored<&TerrainLayerObjectProxy::orignalLayerPath>("orignalLayerPath");
}

// Compares the recorded path, not the object's present one. When several proxies carry the same
// path, as duplicated objects may, the first one met in root order wins.
Engine::Ref<Engine::GameObject> TerrainLayerObjectProxy::SearchLayerObject(std::string_view layerPath) {
    const std::shared_ptr<Engine::Scene>& scene = Engine::Service<Engine::Scenes>().ActiveScene();
    if (!scene) {
        return nullptr;
    }
    for (const Engine::Ref<Engine::GameObject>& root : scene->RootObjects()) {
        if (!root) {
            continue;
        }
        for (const Engine::Ref<TerrainLayerObjectProxy>& proxy :
             root->GetComponentsInChildren<TerrainLayerObjectProxy>()) {
            if (proxy->orignalLayerPath == layerPath) {
                return Engine::Ref<Engine::GameObject>(&proxy->GetGameObject());
            }
        }
    }
    return nullptr;
}

void TerrainLayer::Describe(Engine::TypeBuilder<TerrainLayer>& type) {
    type.Named("SrpEngine.Terrain.TerrainLayer");
    type.Stored<&TerrainLayer::layerPath>("layerPath");
    type.Stored<&TerrainLayer::splatIdTexture>("splatIdTexture");
    type.Stored<&TerrainLayer::splatControlTexture>("splatControlTexture");
    type.Stored<&TerrainLayer::maskTexture>("maskTexture");
    type.Stored<&TerrainLayer::terrainTransition>("terrainTransition");
    type.Stored<&TerrainLayer::drawDrivenType>("drawDrivenType");
}

// Defined here, where TerrainLayerRenderer is a complete type, because the unique_ptr member needs
// that to delete it.
TerrainLayer::TerrainLayer() = default;

TerrainLayer::TerrainLayer(const TerrainLayer& other)
    : layerPath(other.layerPath),
      splatIdTexture(other.splatIdTexture),
      splatControlTexture(other.splatControlTexture),
      maskTexture(other.maskTexture),
      terrainTransition(other.terrainTransition),
      drawDrivenType(other.drawDrivenType) {}

TerrainLayer& TerrainLayer::operator=(const TerrainLayer& other) {
    if (this != &other) {
        // The old renderer was chosen for the old drawDrivenType, so it goes first; the caller
        // must create a new one.
        DeleteTerrainRenderer();
        layerPath = other.layerPath;
        splatIdTexture = other.splatIdTexture;
        splatControlTexture = other.splatControlTexture;
        maskTexture = other.maskTexture;
        terrainTransition = other.terrainTransition;
        drawDrivenType = other.drawDrivenType;
        // Forces the next layerObject call to search with the new path instead of returning the
        // old object.
        _layerObject = nullptr;
    }
    return *this;
}

TerrainLayer::~TerrainLayer() {
    DeleteTerrainRenderer();
    ReleaseSplatControlRT();
    ReleaseSplatIDRT();
    ReleaseMaskRT();
}

Engine::Ref<Engine::RenderTexture> TerrainLayer::EditingCopy(const Engine::Ref<Engine::Texture2D>& texture,
                                                             Engine::Ref<Engine::RenderTexture>& copy) {
    // An existing copy is returned untouched, so painting already in it is not overwritten by the
    // texture.
    if (!copy && texture) {
        copy = Engine::RenderTexture::GetTemporary(texture->Width(), texture->Height(), 0);
        Engine::Graphics::CopyTexture(texture, copy);
    }
    return copy;
}

void TerrainLayer::WriteBack(const Engine::Ref<Engine::Texture2D>& texture,
                             const Engine::Ref<Engine::RenderTexture>& copy, const Engine::Rect& /*region*/) {
    if (!copy || !texture) {
        return;
    }
    // ReadPixels reads from the active render target, so the copy is made active for the read and
    // the previous target is put back for whoever was using it.
    const Engine::Ref<Engine::RenderTexture> previous = Engine::RenderTexture::Active();
    Engine::RenderTexture::SetActive(copy);
    texture->ReadPixels({0, 0, static_cast<float>(copy->Width()), static_cast<float>(copy->Height())}, 0, 0, false);
    texture->Apply(false);
    Engine::RenderTexture::SetActive(previous);
}

// Nothing is written back here: painting that has not gone through WriteBack is lost.
void TerrainLayer::ReleaseCopy(Engine::Ref<Engine::RenderTexture>& copy) {
    if (copy) {
        Engine::RenderTexture::ReleaseTemporary(copy);
    }
    copy = nullptr;
}

Engine::Ref<Engine::GameObject> TerrainLayer::layerObject() {
    if (!_layerObject && !layerPath.empty()) {
        // The leading slash anchors the search at the scene roots, so "World/Ground" is looked up
        // as "/World/Ground". A failed search is not cached and runs again at the next call.
        _layerObject = Engine::GameObject::Find("/" + layerPath);
        if (!_layerObject) {
            _layerObject = TerrainLayerObjectProxy::SearchLayerObject(layerPath);
        }
    }
    return _layerObject;
}

void TerrainLayer::SetLayerObject(const Engine::Ref<Engine::GameObject>& object) {
    _layerObject = object;
    layerPath = TerrainUtility::GetGameObjectPath(object.Get(), "/");
    if (object) {
        // The proxy gets the same string as layerPath, which is what SearchLayerObject matches
        // after the object has been renamed or moved.
        object->GetOrAddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = layerPath;
    }
}

void TerrainLayer::SetDirty() {
    if (terrainRenderer) {
        terrainRenderer->SetDirty();
    }
}

void TerrainLayer::TryCreateTerrainRenderer(SRPTerrainData& terrainData) {
    // An existing renderer is kept even if drawDrivenType has changed since; call
    // DeleteTerrainRenderer first to switch.
    if (terrainRenderer) {
        return;
    }
    switch (drawDrivenType) {
        case TerrainDrawDrivenType::CPUDriven:
            terrainRenderer = std::make_unique<TerrainLayerMeshRendererCPU>(*this, terrainData);
            break;
        case TerrainDrawDrivenType::GPUDriven: {
            const auto* asset = dynamic_cast<const WexRenderPipelineAsset*>(SRPEngine::GetPipelineAsset().Get());
            // Without a pipeline asset or terrain settings the GPU path is assumed. It still needs
            // compute shaders, so a device lacking them gets the CPU patch renderer even with
            // useGPUDriven on.
            const bool gpuDriven = asset && asset->terrainSetting ? asset->terrainSetting->patch.useGPUDriven : true;
            if (SystemInfos::IsSupportComputeShader() && gpuDriven) {
                terrainRenderer = std::make_unique<TerrainLayerRendererGPU>(*this, terrainData);
            } else {
                terrainRenderer = std::make_unique<TerrainLayerRendererCPU>(*this, terrainData);
            }
            break;
        }
        case TerrainDrawDrivenType::None:
            return;
    }
    if (terrainRenderer) {
        Terrains::Instance().AddDrawPass(terrainRenderer.get());
    }
}

void TerrainLayer::DeleteTerrainRenderer() {
    if (!terrainRenderer) {
        return;
    }
    // Only an already existing module is asked, since this also runs from the destructor, when
    // there may be none left to unregister from.
    if (Terrains* terrains = Engine::ExistingService<Terrains>()) {
        terrains->RemoveDrawPass(terrainRenderer.get());
    }
    // Comes after the unregistering, so the module no longer holds the pointer when the renderer
    // is disposed of and freed.
    terrainRenderer->Dispose();
    terrainRenderer.reset();
}

}  // namespace SrpEngine::Terrain
