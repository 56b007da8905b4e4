#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

class SRPTerrainData;
class TerrainLayerRenderer;

/// Marks a scene object as a terrain layer, with the path it had when it was bound, so that a renamed or moved
/// object is still found.
class TerrainLayerObjectProxy final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TerrainLayerObjectProxy>& type);

    /// The object of the first active proxy below the active scene's roots whose recorded path is `layerPath`.
    static Engine::Ref<Engine::GameObject> SearchLayerObject(std::string_view layerPath);

    std::string orignalLayerPath;
};

/// Ties one scene object to a terrain asset and owns the renderer that draws it. The renderer holds the layer by
/// reference, so a layer stays where it was made.
class TerrainLayer {
public:
    static void Describe(Engine::TypeBuilder<TerrainLayer>& type);

    TerrainLayer();
    /// A copy shares the stored fields only; the renderer stays with the original.
    TerrainLayer(const TerrainLayer& other);
    TerrainLayer& operator=(const TerrainLayer& other);
    ~TerrainLayer();

    /// The cached object while it lives, else the object at `layerPath`, which is then cached.
    Engine::Ref<Engine::GameObject> layerObject();
    /// Caches the object, records its path and marks it with a proxy.
    void SetLayerObject(const Engine::Ref<Engine::GameObject>& object);

    void SetDirty();
    /// Makes the renderer that `drawDrivenType` asks for, when there is none, and hands it to the terrain module.
    void TryCreateTerrainRenderer(SRPTerrainData& terrainData);
    void DeleteTerrainRenderer();
    TerrainLayerRenderer* Renderer() const { return terrainRenderer.get(); }

    /// Editing copies for painting tools: a render target of the texture's size holding its pixels, made on first
    /// use; none without the texture.
    Engine::Ref<Engine::RenderTexture> GetSplatControlRT() { return EditingCopy(splatControlTexture, splatControlRT); }
    Engine::Ref<Engine::RenderTexture> GetSplatIDRT() { return EditingCopy(splatIdTexture, splatIDRT); }
    Engine::Ref<Engine::RenderTexture> GetMaskRT() { return EditingCopy(maskTexture, maskRT); }
    /// Brings what was painted into the copy back into the texture, pixels and all. The region is where the painting
    /// happened; the whole copy is read back.
    void DirtySplatControl(const Engine::Rect& region) { WriteBack(splatControlTexture, splatControlRT, region); }
    void DirtySplatID(const Engine::Rect& region) { WriteBack(splatIdTexture, splatIDRT, region); }
    void DirtyMaskTexture(const Engine::Rect& region) { WriteBack(maskTexture, maskRT, region); }
    void ReleaseSplatControlRT() { ReleaseCopy(splatControlRT); }
    void ReleaseSplatIDRT() { ReleaseCopy(splatIDRT); }
    void ReleaseMaskRT() { ReleaseCopy(maskRT); }

    std::string layerPath;
    Engine::Ref<Engine::Texture2D> splatIdTexture;       ///< Four splat ids a texel.
    Engine::Ref<Engine::Texture2D> splatControlTexture;  ///< Four weights a texel.
    Engine::Ref<Engine::Texture2D> maskTexture;
    float terrainTransition = 0.5f;
    TerrainDrawDrivenType drawDrivenType = TerrainDrawDrivenType::None;

private:
    static Engine::Ref<Engine::RenderTexture> EditingCopy(const Engine::Ref<Engine::Texture2D>& texture,
                                                          Engine::Ref<Engine::RenderTexture>& copy);
    static void WriteBack(const Engine::Ref<Engine::Texture2D>& texture, const Engine::Ref<Engine::RenderTexture>& copy,
                          const Engine::Rect& region);
    static void ReleaseCopy(Engine::Ref<Engine::RenderTexture>& copy);

    std::unique_ptr<TerrainLayerRenderer> terrainRenderer;
    Engine::Ref<Engine::GameObject> _layerObject;
    Engine::Ref<Engine::RenderTexture> splatControlRT;
    Engine::Ref<Engine::RenderTexture> splatIDRT;
    Engine::Ref<Engine::RenderTexture> maskRT;
};

}  // namespace SrpEngine::Terrain
