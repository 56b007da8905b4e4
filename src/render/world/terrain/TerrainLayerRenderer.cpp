/*
 * Builds the grid meshes, material values, collider and LOD table that the terrain layer renderers
 * share, and draws a layer's patches into shadow cascades. UpdateMeshLod fills patchLodMeshs,
 * meshLodSettings and meshLodCount together, and the shadow code indexes them by mesh LOD, so it
 * has to run before a shadow is drawn. DrawPatchShadows also needs the material, and
 * patchGroundRanges, which a derived renderer fills. With one range per patch it gathers casters
 * by LOD; otherwise it draws a rectangle of patches with the first mesh. UpdateMaterialProperty
 * goes through virtual hooks, so a derived renderer can take its lightmap and probes from
 * elsewhere.
 */
#include "render/world/terrain/TerrainLayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/object/ObjectStore.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Transform.h"
#include "render/core/passes/ForwardLight.h"
#include "render/core/passes/LightProbeUtility.h"
#include "render/core/passes/ReflectionProbeUtility.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainPatchCulling.h"
#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

namespace {

/// The names under which the lit shaders read baked light and the depth state.
struct MaterialIds {
    int lightmap = Engine::PropertyId("_Lightmap");
    int scaleOffset = Engine::PropertyId("_LightmapST");
    int decode = Engine::PropertyId("_Lightmap_HDR");
    int zWrite = Engine::PropertyId("_ZWrite");
    int zTest = Engine::PropertyId("_ZTest");
};

constexpr const char* kLightmapKeyword = "LIGHTMAP_ON";
// Vectors in one constant block. Ids and levels are packed four to a vector, so entry n lies in
// vector n / 4, component n % 4.
constexpr size_t kIdVectors = TerrainCore::PathCBufferLength;
/// The patches whose LOD levels one constant block holds, four to a vector.
constexpr int kMaxShadowPatches = TerrainCore::PathCBufferLength * 4;
// Height bound of the single fallback row in UpdateMeshLod, far above the relief of ordinary
// terrain.
constexpr float kNoHeightLimit = 2147483648.0f;

}  // namespace

// Both arguments are raised to at least 1 before the key is formed, so sizes 0 and 1 share one
// pool entry.
Engine::Ref<Engine::Mesh> TerrainMeshUtility::GetPatchMesh(int size, int resolution, bool isCache) {
    size = std::max(size, 1);
    resolution = std::max(resolution, 1);
    // Size and resolution share one number: 64 and 32 give 640000032. Two pairs cannot collide
    // while the resolution stays below 10000000. The size is widened before the multiplication
    // because 215 would already overflow a 32-bit int.
    const int64_t key = static_cast<int64_t>(size) * 10000000 + resolution;
    auto& pool = Engine::Service<TerrainMeshUtility>().meshsPool;
    if (isCache) {
        const auto found = pool.find(key);
        // An entry that no longer holds a mesh counts as missing and is rebuilt below.
        if (found != pool.end() && found->second) {
            return found->second;
        }
    }
    pool.erase(key);
    Engine::Ref<Engine::Mesh> mesh = BuildPatchMesh(size, resolution);
    // Comes after all vertex data is set: the true argument gives up the readable copy, so code
    // that must read the vertices calls BuildPatchMesh instead.
    mesh->UploadMeshData(true);
    if (isCache) {
        pool[key] = mesh;
    }
    return mesh;
}

Engine::Ref<Engine::Mesh> TerrainMeshUtility::BuildPatchMesh(int size, int resolution) {
    // Repeated here because this method can also be called directly; a resolution of 0 would
    // divide by zero in the step and the UVs.
    size = std::max(size, 1);
    resolution = std::max(resolution, 1);
    // A row of n quads has n + 1 vertices: resolution 4 gives 5 a side and 25 in all.
    const int side = resolution + 1;
    const auto count = static_cast<size_t>(side) * static_cast<size_t>(side);
    std::vector<Engine::Vector3> positions(count);
    std::vector<Engine::Vector2> uvs(count);
    std::vector<Engine::Color32> colors(count);
    const float step = static_cast<float>(size) / static_cast<float>(resolution);
    for (int r = 0; r <= resolution; ++r) {
        for (int c = 0; c <= resolution; ++c) {
            // Columns run along x and rows along z, one row after another. The triangle indices
            // below count on this order.
            const size_t v = static_cast<size_t>(r) * static_cast<size_t>(side) + static_cast<size_t>(c);
            positions[v] = {static_cast<float>(c) * step, 0.0f, static_cast<float>(r) * step};
            uvs[v] = {static_cast<float>(c) / static_cast<float>(resolution),
                      static_cast<float>(r) / static_cast<float>(resolution)};
            // Each edge vertex carries its 1-based place along the edge, in the channel of that edge.
            colors[v] = {static_cast<uint8_t>(r == resolution ? c + 1 : 0), static_cast<uint8_t>(r == 0 ? c + 1 : 0),
                         static_cast<uint8_t>(c == 0 ? r + 1 : 0), static_cast<uint8_t>(c == resolution ? r + 1 : 0)};
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * 6);
    for (int r = 0; r < resolution; ++r) {
        for (int c = 0; c < resolution; ++c) {
            // v is the quad's corner nearest the origin, and v + resolution + 1 is the vertex one
            // row further. With resolution 4 the first quad gives 0, 6, 1 and 0, 5, 6: the
            // triangles share the diagonal from 0 to 6 and have the same winding, so they face the
            // same side.
            const int v = r * side + c;
            indices.insert(indices.end(), {v, v + resolution + 2, v + 1, v, v + resolution + 1, v + resolution + 2});
        }
    }
    auto mesh = Engine::Create<Engine::Mesh>();
    mesh->SetName(fmt::format("PatchMesh_{}_{}", size, resolution));
    mesh->SetVertices(positions);
    mesh->SetUVs(0, uvs);
    mesh->SetUVs(1, uvs);
    mesh->SetColors32(colors);
    // Sixteen bits address 65536 vertices, which limits the grid to 256 vertices a side.
    mesh->SetIndexFormat(Engine::IndexFormat::UInt16);
    mesh->SetTriangles(indices, 0, true);
    return mesh;
}

TerrainLayerRenderer::TerrainLayerRenderer(TerrainLayer& layer, SRPTerrainData& data)
    : terrainData(data), terrainLayer(layer) {}

TerrainLayerRenderer::~TerrainLayerRenderer() = default;

void TerrainLayerRenderer::Dispose() {
    ReleaseShadowBuffers();
    if (material && !isOverrideMaterial) {
        Engine::DestroyImmediate(material);
    }
    // With the reference cleared, a later TryCreateMaterial makes its choice anew.
    material = nullptr;
}

// The choice is made only while no material is held, so a changed override or patch shader has no
// effect until the reference is cleared. Without settings or a patch shader the material stays
// null, and the drawing code has to test for that.
void TerrainLayerRenderer::TryCreateMaterial(PipelineContext& context) {
    if (material) {
        return;
    }
    if (terrainData.overrideMaterial) {
        material = terrainData.overrideMaterial;
        isOverrideMaterial = true;
        return;
    }
    isOverrideMaterial = false;
    if (context.terrainSetting && context.terrainSetting->patch.shader) {
        material = Engine::Create<Engine::Material>(context.terrainSetting->patch.shader);
        material->SetName("TerrainLayer");
    }
}

// Values go to two places: those set on the material persist between calls, while those in
// propertyBlock last until the next call clears it. Whatever is switched on in the material must
// therefore be switched off again explicitly.
void TerrainLayerRenderer::UpdateMaterialProperty(PipelineContext& context, Engine::MeshRenderer* meshRenderer,
                                                  bool isSampleLightProbe, bool usePreZPass) {
    // Cleared first so that a lightmap or probe written for an earlier draw does not linger when
    // this one has none.
    propertyBlock.Clear();
    // The lightmap hooks use the material without testing it, so a null one has to stop here.
    if (!material) {
        return;
    }
    const TerrainShaderID& ids = TerrainShaderID::Get();
    const MaterialIds& materialIds = Engine::Service<MaterialIds>();
    material->SetTexture(ids.SplatControl, terrainLayer.splatControlTexture);
    material->SetTexture(ids.SplatID, terrainLayer.splatIdTexture);
    material->SetTexture(ids.MaskTexture, terrainLayer.maskTexture);
    material->SetFloat(ids.Transition, terrainLayer.terrainTransition);
    material->SetMatrix(ids.PatchMatrix, Engine::Matrix4x4(1.0f));
    // The two depth values change together: once a pre-pass has laid down the depth, writing is
    // turned off and the test value goes from 4 to 3.
    material->SetFloat(materialIds.zWrite, usePreZPass ? 0.0f : 1.0f);
    material->SetFloat(materialIds.zTest, usePreZPass ? 3.0f : 4.0f);
    terrainData.terrainSplats.ApplyForRendering(*material);
    UpdateLightmapMaterialProperty(meshRenderer);
    UpdateReflectionProbesMaterialProperty(context, meshRenderer);
    ForwardLight::UpdateMaterialBlock(propertyBlock);
    if (isSampleLightProbe) {
        const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
        // Without a layer object the probes are sampled at the world origin.
        const Engine::Vector3 position = object ? object->GetTransform().Position() : Engine::kZero;
        LightProbeUtility::SampleLightProbe(position, propertyBlock);
    }
}

// Takes the lightmap from the terrain data and ignores the renderer argument. An index that is
// negative or past the end of the list, or an entry without a colour texture, counts as no
// lightmap.
void TerrainLayerRenderer::UpdateLightmapMaterialProperty(Engine::MeshRenderer* /*meshRenderer*/) {
    const MaterialIds& ids = Engine::Service<MaterialIds>();
    const auto& lightmaps = Engine::Service<Engine::LightmapSettings>().lightmaps;
    const int index = terrainData.lightmapIndex;
    if (index >= 0 && static_cast<size_t>(index) < lightmaps.size() &&
        lightmaps[static_cast<size_t>(index)].lightmapColor) {
        propertyBlock.SetTexture(ids.lightmap, lightmaps[static_cast<size_t>(index)].lightmapColor);
        propertyBlock.SetVector(ids.scaleOffset, terrainData.lightmapScaleOffset);
        // A decode value of zero or less is not written, which leaves the property absent from the
        // freshly cleared block.
        if (terrainData.lightmapDecode > 0.0f) {
            propertyBlock.SetVector(ids.decode, {terrainData.lightmapDecode, 1.0f, 0.0f, 0.0f});
        }
        material->EnableKeyword(kLightmapKeyword);
        return;
    }
    // The keyword sits on the material and would survive from an earlier call, so it is turned off
    // whenever no lightmap is bound.
    material->DisableKeyword(kLightmapKeyword);
}

void TerrainLayerRenderer::UpdateReflectionProbesMaterialProperty(PipelineContext& context,
                                                                  Engine::MeshRenderer* /*meshRenderer*/) {
    ReflectionProbeUtility::SampleReflectionProbe(context, propertyBlock);
}

void TerrainLayerRenderer::UpdateReflectionProbeMaterialProperty(const Engine::ReflectionProbe& probe, int slot,
                                                                 float weight) {
    ReflectionProbeUtility::UpdateReflectionProbeMaterialProperty(propertyBlock, probe, slot, weight);
}

// The mesh argument is not used here. If the layer object is missing, colliderCurrent stays false
// and the next call tries again for as long as the renderer is dirty.
void TerrainLayerRenderer::TryUpdateTerrainCollider(const Engine::Ref<Engine::Mesh>& /*mesh*/) {
    // A renderer made moments ago already built it: a large grid is not rebuilt for nothing.
    if (isDirty && !colliderCurrent) {
        UpdateHeightFieldCollider();
    }
}

void TerrainLayerRenderer::UpdateHeightFieldCollider() {
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    if (!object) {
        return;
    }
    // The mesh collider is removed before the height field is added, so the object does not carry
    // two shapes of the same ground.
    if (const Engine::Ref<Engine::MeshCollider> meshCollider = object->GetComponent<Engine::MeshCollider>()) {
        Engine::DestroyImmediate(meshCollider);
    }
    const Engine::Ref<Engine::HeightFieldCollider> collider = object->GetOrAddComponent<Engine::HeightFieldCollider>();
    TerrainHeightmap& heightmap = terrainData.heightmap;
    const std::vector<float>& samples = heightmap.GetHeightsForEngineTerrain();
    std::vector<float> metres(samples.size());
    const float scale = terrainData.terrainSize.y;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Samples are fractions of the terrain height: 0.25 on a terrain 200 high becomes 50.
        metres[i] = samples[i] * scale;
    }
    collider->SetSize(terrainData.terrainSize);
    collider->SetHeights(heightmap.heightmapResolution, heightmap.heightmapResolution, std::move(metres));
    // Set after the heights are handed over; the early return above leaves it false.
    colliderCurrent = true;
}

// Compares clip coordinates with w on the four sides. The box is rejected only when all eight
// corners lie beyond the same side, so a box that passes diagonally outside a corner of the tile
// may still be accepted, which costs a needless draw but loses no shadow.
bool ReachesShadowTile(const Engine::Matrix4x4& viewProjection, const Engine::Vector3& low,
                       const Engine::Vector3& high) {
    // Outside one side of the tile with all eight corners: left, right, bottom, top.
    bool outside[4] = {true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose low or high on x, y and z: corner 5 is high
        // x, low y, high z.
        const Engine::Vector3 at((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                 (corner & 4) ? high.z : low.z);
        const Engine::Vector4 clip = viewProjection * Engine::Vector4(at, 1.0f);
        // Each flag stays true while every corner so far is beyond that side. With w = 1, a box
        // spanning x from -3 to -1.5 keeps the first flag and is rejected; one spanning -1.5 to 2
        // clears both x flags. A corner exactly on the border counts as inside.
        outside[0] = outside[0] && clip.x < -clip.w;
        outside[1] = outside[1] && clip.x > clip.w;
        outside[2] = outside[2] && clip.y < -clip.w;
        outside[3] = outside[3] && clip.y > clip.w;
    }
    return !(outside[0] || outside[1] || outside[2] || outside[3]);
}

PatchRect ShadowCasterRect(const Engine::Matrix4x4& viewProjection, const Engine::Vector3& terrainPos,
                           const Engine::Vector3& terrainSize, float side, int columns, int rows) {
    // The bounds start inside out, so the first patch found sets all four through min and max.
    int firstColumn = columns;
    int firstRow = rows;
    int lastColumn = -1;
    int lastRow = -1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Engine::Vector3 low =
                terrainPos + Engine::Vector3(side * static_cast<float>(column), 0.0f, side * static_cast<float>(row));
            if (!ReachesShadowTile(viewProjection, low, low + Engine::Vector3(side, terrainSize.y, side))) {
                continue;
            }
            firstColumn = std::min(firstColumn, column);
            lastColumn = std::max(lastColumn, column);
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
        }
    }
    // No patch reached the tile; the default rectangle has a count of 0.
    if (lastColumn < 0) {
        return {};
    }
    // Both ends are inclusive, hence the + 1. Casters at column 2, row 1 and column 4, row 3 give
    // {2, 1, 3, 3}: nine patches, including any between them that miss the tile.
    return {firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1};
}

// Needs the material, the meshes of UpdateMeshLod and a heightmap; if one is missing, nothing is
// drawn. The casters are chosen anew on each call because each cascade has its own viewProjection.
void TerrainLayerRenderer::DrawPatchShadows(PipelineContext& context, const Engine::Ref<Engine::Texture>& heightmap,
                                            const Engine::Matrix4x4& viewProjection) {
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    if (!material || patchLodMeshs.empty() || !object || !heightmap || !context.context ||
        terrainData.PatchCount() < 1) {
        return;
    }
    // A negative index means that the shader has no such pass, and the layer then casts nothing.
    const int pass = material->FindPass("ShadowCaster");
    if (pass < 0) {
        return;
    }
    const Engine::Vector3 terrainPos = object->GetTransform().Position();
    // One range for each patch is required because ranges and patches share an index. The upper
    // limit keeps every id and level inside one constant block, even if all patches choose the
    // same mesh.
    const bool perPatch = patchGroundRanges.size() == static_cast<size_t>(terrainData.PatchCount()) &&
                          terrainData.PatchCount() <= kMaxShadowPatches;
    // Returns before a command buffer is taken from the pool, so there is none to give back.
    if (perPatch && !GatherShadowCasters(context, viewProjection, terrainPos)) {
        return;
    }
    const TerrainShaderID& ids = TerrainShaderID::Get();
    const std::shared_ptr<Engine::CommandBuffer> cmd = Engine::CommandBufferPool::Get("TerrainLayer(Shadow)");
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), perPatch);
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_MASK"), static_cast<bool>(terrainLayer.maskTexture));
    // The shadow draw sets the terrain globals itself and so does not depend on another draw
    // having set them before.
    cmd->SetGlobalTexture(ids.HeightmapTexture, heightmap);
    cmd->SetGlobalVector(ids.TerrainPos, {terrainPos, 0.0f});
    cmd->SetGlobalVector(ids.TerrainSize, {terrainData.terrainSize, 0.0f});
    cmd->SetGlobalVector(ids.PatchSize, {static_cast<float>(terrainData.patchSize.x),
                                         static_cast<float>(terrainData.patchSize.y), 0.0f, 0.0f});
    cmd->SetGlobalFloat(ids.HeightmapResoulution, static_cast<float>(terrainData.heightmap.heightmapResolution));
    if (perPatch) {
        // Each cascade's buffer runs before the next cascade writes these blocks again.
        shadowLevelBuffer->SetElements(shadowLodLevels);
        cmd->SetGlobalBuffer(ids.PatchsLodLevelArrayPerDraw, shadowLevelBuffer);
        // Mesh LODs without casters are skipped, which also saves their upload.
        for (size_t lod = 0; lod < patchLodMeshs.size(); ++lod) {
            if (shadowCounts[lod] == 0) {
                continue;
            }
            // The whole block of this LOD is uploaded. Entries past the caster count may be left
            // over from an earlier cascade, but the instance count ends before them. The LODs have
            // separate buffers because the draws are recorded here and run at Execute.
            shadowIdBuffers[lod]->SetData(
                Engine::ByteView(reinterpret_cast<const uint8_t*>(shadowPatchIds.data() + lod * kIdVectors),
                                 kIdVectors * sizeof(glm::uvec4)));
            cmd->SetGlobalBuffer(ids.PatchIdsPerDraw, shadowIdBuffers[lod]);
            cmd->DrawMeshInstancedProcedural(patchLodMeshs[lod], 0, material, pass,
                                             static_cast<int>(shadowCounts[lod]));
        }
    } else {
        DrawShadowRect(*cmd, pass, viewProjection, terrainPos);
    }
    // The patch path's other draws pick their own source of ids.
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), false);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
}

// Sorts the patches that reach the cascade into one id list per mesh LOD. DrawPatchShadows relies
// on shadowCounts, shadowPatchIds and shadowLodLevels being filled by this call.
bool TerrainLayerRenderer::GatherShadowCasters(PipelineContext& context, const Engine::Matrix4x4& viewProjection,
                                               const Engine::Vector3& terrainPos) {
    const size_t meshes = patchLodMeshs.size();
    // The buffers are made on first use, after a release, and when the number of mesh LODs
    // changes. The arrays are sized along with them, so both sides keep one block per LOD.
    if (shadowIdBuffers.size() != meshes || !shadowLevelBuffer) {
        ReleaseShadowBuffers();
        shadowLevelBuffer =
            Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kConstant, static_cast<int>(kIdVectors), 16);
        for (size_t lod = 0; lod < meshes; ++lod) {
            shadowIdBuffers.push_back(Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kConstant,
                                                                             static_cast<int>(kIdVectors), 16));
        }
        shadowPatchIds.assign(kIdVectors * meshes, glm::uvec4(0));
        shadowLodLevels.assign(kIdVectors, glm::ivec4(0));
        shadowCounts.assign(meshes, 0u);
    }
    // Resetting the counts is enough: ids beyond a count are not drawn.
    std::fill(shadowCounts.begin(), shadowCounts.end(), 0u);
    // The LOD follows the view that the cascades serve, as the culling picks it for the patches in sight.
    const bool sceneViewDebug = context.isEditModeCamera && Cameras::mainCamera() != nullptr;
    const Engine::Camera* viewer = sceneViewDebug ? Cameras::mainCamera() : context.camera;
    // Without a camera, distances are measured from the terrain's origin.
    const Engine::Vector3 eye = viewer ? viewer->GetTransform().Position() : terrainPos;
    // Offers the choice only the rows that have a mesh behind them, since the chosen row is used
    // as an index into the counts and meshes. A negative count becomes an empty span.
    const std::span<const Engine::Vector4> rows(meshLodSettings.data(),
                                                std::min(static_cast<size_t>(std::max(meshLodCount, 0)), meshes));
    const int columns = terrainData.PatchColumns();
    const auto side = static_cast<float>(terrainData.patchSize.x);
    bool any = false;
    for (size_t patch = 0; patch < patchGroundRanges.size(); ++patch) {
        const Engine::Vector2 range = patchGroundRanges[patch];
        // Patch numbers run along the columns first: with 5 columns, patch 13 is column 3, row 2,
        // and with a side of 64 it starts at x 192, z 128. The box starts at the patch's own
        // lowest ground, not at the terrain's base.
        const Engine::Vector3 low = terrainPos + Engine::Vector3(side * static_cast<float>(patch % columns), range.x,
                                                                 side * static_cast<float>(patch / columns));
        const Engine::Vector3 high = low + Engine::Vector3(side, range.y - range.x, side);
        int32_t level = 0;
        if (ReachesShadowTile(viewProjection, low, high)) {
            int32_t lod = 0;
            // Returns two numbers that need not agree: lod is the row of the table and picks the
            // mesh, level is the level written in that row. With rows of levels 0, 2 and 3, lod 1
            // goes with level 2.
            ChoosePatchMeshLod(rows, glm::distance(eye, (low + high) * 0.5f), range.y - range.x, level, lod);
            const auto index = static_cast<size_t>(lod);
            uint32_t& count = shadowCounts[index];
            // Appends the id to the list of its LOD. The seventh caster of LOD 1 has count 6 and
            // lands in vector kIdVectors + 1, component 2.
            shadowPatchIds[index * kIdVectors + count / 4][static_cast<int>(count % 4)] = static_cast<uint32_t>(patch);
            ++count;
            any = true;
        }
        // A patch that does not cast reads as the finest, which moves none of its neighbours' edge vertices.
        shadowLodLevels[patch / 4][static_cast<int>(patch % 4)] = level;
    }
    return any;
}

// Draws the rectangle with one instanced call. The vector passes the first column, the first row
// and the width; the number of rows shows only in the instance count.
void TerrainLayerRenderer::DrawShadowRect(Engine::CommandBuffer& cmd, int pass, const Engine::Matrix4x4& viewProjection,
                                          const Engine::Vector3& terrainPos) {
    const PatchRect rect = ShadowCasterRect(viewProjection, terrainPos, terrainData.terrainSize,
                                            static_cast<float>(terrainData.patchSize.x), terrainData.PatchColumns(),
                                            terrainData.PatchRows());
    if (rect.Count() < 1) {
        return;
    }
    cmd.SetGlobalVector(
        TerrainShaderID::Get().ShadowPatchRect,
        {static_cast<float>(rect.column), static_cast<float>(rect.row), static_cast<float>(rect.columns), 0.0f});
    // front() counts on DrawPatchShadows having turned back when there are no meshes. It is the
    // finest mesh because UpdateMeshLod adds them in order of rising level.
    cmd.DrawMeshInstancedProcedural(patchLodMeshs.front(), 0, material, pass, rect.Count());
}

void TerrainLayerRenderer::ReleaseShadowBuffers() {
    for (Engine::Ref<Engine::GraphicsBuffer>& buffer : shadowIdBuffers) {
        if (buffer) {
            Engine::DestroyImmediate(buffer);
        }
    }
    shadowIdBuffers.clear();
    if (shadowLevelBuffer) {
        Engine::DestroyImmediate(shadowLevelBuffer);
    }
    // The null buffer makes the next GatherShadowCasters rebuild the buffers and resize the
    // arrays.
    shadowLevelBuffer = nullptr;
}

// On return patchLodMeshs holds exactly meshLodCount meshes, at least one, and row i of
// meshLodSettings describes mesh i.
void TerrainLayerRenderer::UpdateMeshLod(PipelineContext& context) {
    meshLodSettings.fill(Engine::Vector4(0.0f));
    patchLodMeshs.clear();
    const int side = std::max(1, std::min(terrainData.patchSize.x, terrainData.patchSize.y));
    // The largest power of two that fits the side, so that each level halves the grid exactly:
    // side 100 gives 64 quads and a maxLevel of 6, where one quad is left.
    const int fullResolution = 1 << Engine::ToInt(std::floor(std::log2(static_cast<double>(side))));
    const int maxLevel = Engine::ToInt(std::log2(static_cast<double>(fullResolution)));
    const PatchSetting* patch = context.terrainSetting ? &context.terrainSetting->patch : nullptr;
    const int rows = patch && patch->useMeshLod
                         ? std::min(TerrainCore::MaxPatchMeshLodCount, static_cast<int>(patch->patchMeshLods.size()))
                         : 0;
    meshLodCount = 0;
    // Without usable rows the loop is skipped and the single-mesh table is made directly.
    bool fallback = rows == 0;
    for (int i = 0; i < rows && !fallback; ++i) {
        const PatchMeshLod& row = patch->patchMeshLods[static_cast<size_t>(i)];
        // A negative level could not be used as a shift count below.
        if (row.level < 0) {
            Engine::Log::Error("[TerrainLayerRender] TerrainSetting中的Patch LOD等级设置无效，将不会开启Patch LOD! ");
            fallback = true;
            break;
        }
        if (i > 0) {
            const PatchMeshLod& previous = patch->patchMeshLods[static_cast<size_t>(i - 1)];
            // Levels and distances must rise strictly from row to row; a repeated value is refused
            // too. One bad row discards the whole table, including rows already accepted.
            if (row.level <= previous.level) {
                Engine::Log::Error(
                    "[TerrainLayerRender] TerrainSetting中的Patch LOD参数设置无效，将不会开启Patch LOD!  "
                    "level必须从小到大");
                fallback = true;
                break;
            }
            if (row.cameraDistance <= previous.cameraDistance) {
                Engine::Log::Error(
                    "[TerrainLayerRender] TerrainSetting中的Patch LOD参数设置无效，将不会开启Patch LOD!  "
                    "cameraDistance必须从小到大 ");
                fallback = true;
                break;
            }
            // Heights may stay equal but must not rise.
            if (row.height > previous.height) {
                Engine::Log::Error(
                    "[TerrainLayerRender] TerrainSetting中的Patch LOD参数设置无效，将不会开启Patch LOD! "
                    "height必须从大到小");
                fallback = true;
                break;
            }
        }
        // Levels rise, so every later row would be too coarse as well and the table ends here.
        // With a maxLevel of 6, levels 0, 3 and 7 keep the first two rows; only when the first row
        // is already too coarse does the fallback apply.
        if (row.level > maxLevel) {
            Engine::Log::Warning(
                "[TerrainLayerRender] TerrainSetting中的Patch LodLevel超过PatchLodlevel，该Lod值将不起作用, {} {}",
                row.level, maxLevel);
            fallback = meshLodCount == 0;
            break;
        }
        // The shift gives the quads per side: 64 at level 2 becomes 16. The check against maxLevel
        // keeps it at 1 or more.
        patchLodMeshs.push_back(
            TerrainMeshUtility::GetPatchMesh(terrainData.patchSize.x, fullResolution >> row.level, true));
        meshLodSettings[static_cast<size_t>(i)] = {static_cast<float>(row.level), row.cameraDistance, row.height, 0.0f};
        ++meshLodCount;
    }
    if (!fallback) {
        return;
    }
    // Overwrites rows accepted before the bad one. One row remains in use: level 0 from distance
    // 0, with the full-resolution mesh.
    meshLodSettings.fill({0.0f, 0.0f, kNoHeightLimit, 0.0f});
    meshLodCount = 1;
    patchLodMeshs.clear();
    patchLodMeshs.push_back(TerrainMeshUtility::GetPatchMesh(terrainData.patchSize.x, fullResolution, true));
}

}  // namespace SrpEngine::Terrain
