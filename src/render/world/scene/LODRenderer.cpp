/*
 * Applies LOD decisions to one scene renderer and undoes them from the values kept when it was
 * gathered. Material, mesh, visibility and shader level are switched independently, and each
 * setter skips engine calls when nothing changes. The flags and level kept here are the object's
 * own record, so changes made directly on the renderer go unnoticed by them.
 */
#include "render/world/scene/LODRenderer.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "render/core/modules/SortingOrders.h"

namespace SrpEngine::LOD {

const LODCullingShaderID& LODCullingShaderID::Get() {
    return Engine::Service<LODCullingShaderID>();
}

LODCullingShaderID::LODCullingShaderID()
    : CullingObjectDataArraySize(Engine::PropertyId("_CullingObjectDataArraySize")),
      LodParams(Engine::PropertyId("_LodParams")),
      CullingObjectDataArray(Engine::PropertyId("_CullingObjectDataArray")),
      VisibleObjectDataList(Engine::PropertyId("_VisibleObjectDataList")) {}

void LODRenderer::SwitchMat(const Engine::Ref<Engine::Material>& material) {
    // A null material leaves the current one on, so a renderer without a mid or low material keeps
    // what it has. The sorting order depends on the material and is renewed with it.
    if (material && renderer && renderer->SharedMaterial() != material) {
        renderer->SetSharedMaterial(material);
        UpdateSortingOrder(material);
    }
}

void LODRenderer::SwitchMidMat() {
    SwitchMat(midMat);
}

void LODRenderer::SwitchLowMat() {
    SwitchMat(lowMat);
}

void LODRenderer::RevertSharedMat() {
    SwitchMat(originalMat);
}

void LODRenderer::UpdateSortingOrder(const Engine::Ref<Engine::Material>& material) {
    if (renderer) {
        renderer->SetSortingOrder(Modules::StaticSortingOrders::Instance().AddMaterial(material));
    }
}

void LODRenderer::RevertAll() {
    RevertSharedMat();
    // Left set, the flag would make the next switch to the mid shader do nothing.
    useMidShader = false;
    if (renderer) {
        renderer->SetRenderingLayerMask(originalLayerMask);
    }
    if (originalMesh) {
        SetSharedMesh(originalMesh, 0, 0);
    }
}

void LODRenderer::SetSharedMesh(const Engine::Ref<Engine::Mesh>& mesh, int32_t level, int32_t lightMpaIndexOffset) {
    if (filter && filter->SharedMesh() != mesh) {
        filter->SetSharedMesh(mesh);
        const auto& infos = sceneLightMapInfos.lightMapInfos;
        // With an offset of 4 and a lightMapIndex of 2 the renderer gets lightmap 6. A level
        // without an entry changes the mesh but keeps the previous lightmap.
        if (renderer && level >= 0 && static_cast<size_t>(level) < infos.size()) {
            const LightMapInfo& info = infos[static_cast<size_t>(level)];
            renderer->SetLightmapIndex(lightMpaIndexOffset + info.lightMapIndex);
            renderer->SetLightmapScaleOffset(info.lightmapScaleOffset);
        }
    }
    lodLevel = level;
}

void LODRenderer::SetActive(bool value, bool isForceUpdateRendering) {
    // The force flag counts only when the state changes; repeating the recorded value returns here
    // whatever the flag.
    if (active == value) {
        return;
    }
    active = value;
    if ((value || isForceUpdateRendering) && renderer) {
        renderer->SetForceRenderingOff(!value);
    }
}

void LODRenderer::UseShaderMid(bool useMid) {
    if (useMidShader == useMid) {
        return;
    }
    useMidShader = useMid;
    if (renderer) {
        // A gathered mask of 5 becomes (5 | 8) & ~1 = 12; switching off writes the whole 5 back,
        // with the bit that was cleared.
        renderer->SetRenderingLayerMask(useMid ? (originalLayerMask | midShaderMask) & defaultMask : originalLayerMask);
    }
}

}  // namespace SrpEngine::LOD
