/*
 * Provides what the detail renderers share: checking the template, building one world matrix per
 * point and preparing the inputs of a draw. GatherDetailInfo pulls everything from the detail
 * object in a fixed order, ground fit, then tiles, then world positions, because each step changes
 * what the next one reads. The matrices end up in the object's tile order, so a point index means
 * the same in both classes.
 */
#include "render/world/detail/TerrainDetailRenderer.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Renderer.h"
#include "render/core/passes/LightProbeUtility.h"
#include "render/world/detail/DetailShaderIDs.h"
#include "render/world/detail/TerrainEffects.h"

namespace SrpEngine::Terrain {

namespace {

/// The first mesh renderer of the template or its children; templates are never active.
Engine::Ref<Engine::MeshRenderer> TemplateRenderer(const Engine::Ref<Engine::GameObject>& prefab) {
    if (!prefab) {
        return {};
    }
    return prefab->GetComponentInChildren<Engine::MeshRenderer>(Engine::Inactive::Include);
}

Engine::Ref<Engine::Mesh> TemplateMesh(const Engine::MeshRenderer& renderer) {
    const Engine::Ref<Engine::MeshFilter> filter = renderer.GetGameObject().GetComponent<Engine::MeshFilter>();
    return filter ? filter->SharedMesh() : Engine::Ref<Engine::Mesh>();
}

}  // namespace

TerrainDetailRenderer::TerrainDetailRenderer(TerrainDetailObj& detailObject, SRPTerrainData* terrainData)
    : detailObject(&detailObject), terrainData(terrainData) {}

// Only arms the count; a derived renderer does the counting as it draws.
void TerrainDetailRenderer::BeginCollect(int32_t newTileCount) {
    beginCollect = true;
    tileCount = newTileCount;
}

bool TerrainDetailRenderer::CheckValid() const {
    if (!detailObject || detailObject->DetailisObjCount() == 0) {
        return false;
    }
    const Engine::Ref<Engine::MeshRenderer> renderer = TemplateRenderer(detailObject->prefab);
    return renderer && renderer->SharedMaterial() && TemplateMesh(*renderer);
}

bool TerrainDetailRenderer::GatherDetailInfo(int32_t tileSize, bool isGPUDriven) {
    const Engine::Ref<Engine::MeshRenderer> renderer = TemplateRenderer(detailObject->prefab);
    // Tested before anything is changed, since the loop below reads rotation and scale for every
    // point without bounds checks.
    if (!renderer || !detailObject->HasCompletePointLists()) {
        return false;
    }
    // Must precede GetOwnTiles, which clears the dirty flag that this step depends on.
    detailObject->TryFixtoBackground();
    material = renderer->SharedMaterial();
    mesh = TemplateMesh(*renderer);
    meshLod1 = detailObject->meshLod1;
    meshLod2 = detailObject->meshLod2;
    boundsExtents = renderer->WorldBounds().extents;

    const Engine::Transform& pose = detailObject->prefab->GetTransform();
    // Only the y angle varies per point: a template turned by 30 degrees and an offset of 90 give
    // 120. The template's x and z angles apply to every point.
    const Engine::Vector3 euler = Engine::ToEuler(pose.LocalRotation());
    const Engine::Vector3 scale = pose.LocalScale();
    if (!detailObject->GetOwnTiles(tileSize, tiles)) {
        return false;
    }
    // Read only after the tiles are built, as building them re-orders the points along with their
    // rotations and scales.
    const std::vector<Engine::Vector3>& positions = detailObject->PositionsWS();
    objToWorldMatrixs.clear();
    objToWorldMatrixs.reserve(positions.size());
    for (size_t point = 0; point < positions.size(); ++point) {
        const Engine::Vector3& p = positions[point];
        const Engine::Quaternion q =
            Engine::FromEuler({euler.x, euler.y + detailObject->rotaionsOffsetY[point], euler.z});
        const Engine::Vector3 pointScale = scale * detailObject->scales[point];
        Engine::Matrix4x4 matrix{1.0f};
        if (detailObject->needNormal) {
            const Engine::Quaternion tilt = Engine::FromToRotation(Engine::kUp, detailObject->GetNormal(p));
            // A vertex is turned by `q` first, then scaled, tilted to the ground and moved to the
            // point.
            matrix = Engine::MakeTRS(p, tilt, pointScale) * glm::mat4_cast(q);
        } else {
            matrix = Engine::MakeTRS(p, q, pointScale);
        }
        const int32_t tile = detailObject->GetOwnTileIndex(static_cast<int32_t>(point));
        if (isGPUDriven && tile != -1) {
            // This element is 1 in a plain transform. For a point in tile 7 it becomes 7, so the
            // matrix cannot be applied as it stands.
            matrix[3][3] = static_cast<float>(tile);
        }
        objToWorldMatrixs.push_back(matrix);
    }
    return true;
}

void TerrainDetailRenderer::UpdateMaterialProperty(PipelineContext& /*context*/) {
    // Clearing also removes matrices set by an earlier draw, so this has to run before a batch
    // sets its own. The probe is sampled once, at the spawn origin, and shared by all points.
    propertyBlock.Clear();
    LightProbeUtility::SampleLightProbe(detailObject->SpwanOrignalPosWS(), propertyBlock);
}

void TerrainDetailRenderer::ApplyTouchEffect(Engine::CommandBuffer& cmd) {
    cmd.SetShaderKeyword(DetailShaderIDs::Get().touchKeyword, false);
    // Emptied first so that effects collected for an earlier draw are not applied again.
    effectList.clear();
    TerrainEffects::Instance().GetEffect(TerrainEffectType::Touch, effectList);
    for (ITerrainEffect* effect : effectList) {
        effect->ApplyEffect(cmd);
    }
}

}  // namespace SrpEngine::Terrain
