/*
 * Draws details without GPU culling, in one of two ways. The instanced renderer gathers once in
 * Prepare and registers its points for culling; the culling results come back through
 * OnCullingInvoke, which sorts visible points into level-of-detail groups and packs them into
 * batches that PreDraw and Draw submit. The scene-object renderer, meant for few points,
 * instantiates the template per point in its first valid Draw and afterwards only switches the
 * copies on and off by distance in Prepare.
 */
#include "render/world/detail/TerrainDetailRendererCPU.h"

#include <algorithm>
#include <cmath>

#include "core/logging/LogSystem.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/detail/DetailSettingOf.h"
#include "render/world/detail/DetailShaderIDs.h"
#include "render/world/terrain/SRPTerrainData.h"

namespace SrpEngine::Terrain {

namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("TerrainDetailRendererCPU");
}

constexpr uint32_t kDefaultRenderingLayer = 1;  ///< Drawn by the passes; 0 is drawn by none.

/// Numbers the scene-object renderers, so that their distance checks fall on different frames.
struct MeshRendererCounter {
    int32_t value = 0;
};

// A negative pass index means that the material has no pass of that name.
int32_t PassOr(const Engine::Material& material, std::string_view name, int32_t fallback) {
    const int32_t pass = material.FindPass(name);
    return pass >= 0 ? pass : fallback;
}

// Counts submesh 0 only, the one that DrawBatches draws. 36 indices make 12 triangles.
int32_t TrianglesOf(const Engine::Ref<Engine::Mesh>& mesh) {
    return mesh && mesh->SubMeshCount() > 0 ? mesh->GetSubMesh(0).indexCount / 3 : 0;
}

Engine::Vector3 ScaleOf(const Engine::Matrix4x4& matrix) {
    return {glm::length(Engine::Vector3(matrix[0])), glm::length(Engine::Vector3(matrix[1])),
            glm::length(Engine::Vector3(matrix[2]))};
}

// Dividing each column by its length leaves a pure rotation, which requires a scale without zeros
// and perpendicular columns.
Engine::Quaternion RotationOf(const Engine::Matrix4x4& matrix, const Engine::Vector3& scale) {
    const glm::mat3 rotation(Engine::Vector3(matrix[0]) / scale.x, Engine::Vector3(matrix[1]) / scale.y,
                             Engine::Vector3(matrix[2]) / scale.z);
    return glm::normalize(glm::quat_cast(rotation));
}

}  // namespace

TerrainDetailRendererCPU::TerrainDetailRendererCPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData)
    : TerrainDetailRenderer(detailObject, terrainData) {
    // Splits one level number into a mesh level and a shader level. If there are three shader
    // levels, level 5 means mesh 1 with shader 2, so the shader gets cheaper before the mesh does.
    for (int32_t lod = 0; lod < lodCount; ++lod) {
        lodGroups[static_cast<size_t>(lod)].meshLod = lod / shaderLodCount;
        lodGroups[static_cast<size_t>(lod)].shaderLod = lod % shaderLodCount;
    }
}

TerrainDetailRendererCPU::~TerrainDetailRendererCPU() {
    // The qualified call names this class's own version, as virtual dispatch no longer reaches
    // further derived classes here. A second call does nothing.
    TerrainDetailRendererCPU::Dispose();
}

bool TerrainDetailRendererCPU::IsDraw(const PipelineContext& context) const {
    if (hasDiposed || (!context.isMainCamera && !context.isEditModeCamera)) {
        return false;
    }
    if (DetailSettingOf(context).analyze.off) {
        return false;
    }
    // The template is examined only until the first gathering succeeds; after that the kept
    // material and meshes are used.
    return !isDirty || CheckValid();
}

// `isDirty` starts out true, so the first gathering happens without this call.
void TerrainDetailRendererCPU::SetDirty() {
    // The client always runs in play mode, where the gathered data is kept.
}

void TerrainDetailRendererCPU::Prepare(PipelineContext& context) {
    // Cleared first so that each early return below leaves PreDraw and Draw with nothing to do
    // this frame.
    isPrepared = false;
    if (!IsDraw(context)) {
        return;
    }
    if (isDirty) {
        if (!GatherDetailInfo(DetailSettingOf(context).cpuSetting.densityCulling.tileSize, false)) {
            return;
        }
        GatherInfos(context);
        // The old registration is withdrawn before a new one is made, since only one index is
        // remembered. The lock fails once the culling object is gone, and then there is nothing to
        // withdraw.
        if (const auto registered = cullings.lock(); registered && cullingGroupIndex >= 0) {
            registered->RemoveDetailCulling(cullingGroupIndex);
        }
        cullingGroupIndex = -1;
        cullings = terrainData ? terrainData->terrainDetailCullings : nullptr;
        if (const auto registered = cullings.lock()) {
            // The positions have the same order as the matrices, so an index in the culling
            // results also selects the matrix.
            cullingGroupIndex = registered->AddDetailCulling(detailObject->PositionsWS(), boundsExtents, *this);
        }
        isDirty = false;
    }
    // Prepared does not yet mean visible: batches exist only after OnCullingInvoke has reported
    // points.
    isPrepared = true;
}

void TerrainDetailRendererCPU::GatherInfos(const PipelineContext& context) {
    const DetailSetting::CpuSetting& cpu = DetailSettingOf(context).cpuSetting;
    const Engine::Material& shared = *material;
    lodShaders.fill(PassOr(shared, "Forward", lodShaders[0]));
    // Without a fallback, a missing pass leaves a negative index, which PreDraw and Draw read as
    // "no depth pre-pass".
    depthOnlyLodShaders.fill(shared.FindPass("DepthOnly"));
    if (cpu.shaderLod.useShaderLod) {
        // A material without the cheaper pass keeps the full one for that level, so each level
        // stays drawable.
        lodShaders[1] = PassOr(shared, "Forward_Mid", lodShaders[1]);
        lodShaders[2] = PassOr(shared, "Forward_Low", lodShaders[2]);
        depthOnlyLodShaders[1] = PassOr(shared, "DepthOnly_Mid", depthOnlyLodShaders[1]);
        depthOnlyLodShaders[2] = PassOr(shared, "DepthOnly_Low", depthOnlyLodShaders[2]);
    }
    lodMeshs.fill(mesh);
    if (cpu.meshLod.useMeshLod) {
        lodMeshs[1] = meshLod1 ? meshLod1 : lodMeshs[1];
        lodMeshs[2] = meshLod2 ? meshLod2 : lodMeshs[2];
    }
    // The profiler's gathering counts what each drawn instance really costs.
    for (size_t level = 0; level < lodMeshs.size(); ++level) {
        lodMeshTriangles[level] = TrianglesOf(lodMeshs[level]);
    }
}

// Returns a rough measure of the work done. The batches, which copy whole matrices, are rebuilt
// only when some point reports a change.
int32_t TerrainDetailRendererCPU::OnCullingInvoke(std::span<const DetailCullResult> results, int32_t offset,
                                                  int32_t length) {
    bool changed = false;
    int32_t cost = UpdateLodGroup(results, offset, length, changed);
    if (changed) {
        cost += UpdateDrawBatchs();
    }
    return cost;
}

int32_t TerrainDetailRendererCPU::UpdateLodGroup(std::span<const DetailCullResult> results, int32_t offset,
                                                 int32_t length, bool& changed) {
    changed = false;
    // The sum is taken in 64 bits so that it cannot overflow. With 100 results, offset 80 and
    // length 30 need 110 and are refused. The return comes before the groups are cleared, so the
    // previous batches stay in use.
    if (length <= 0 || offset < 0 || static_cast<int64_t>(results.size()) < static_cast<int64_t>(offset) + length ||
        static_cast<size_t>(length) > objToWorldMatrixs.size()) {
        Log().LogError("[TerrainDetailRendererCPU] cull error! {0} {1} {2}", results.size(), offset, length);
        return 0;
    }
    for (LodGroupItem& group : lodGroups) {
        group.indexList.clear();
    }
    for (int32_t point = 0; point < length; ++point) {
        const DetailCullResult& result = results[static_cast<size_t>(offset + point)];
        // In a result, z equal to 1 marks a change, a positive x makes the point visible and y
        // holds its level. The clamp keeps an outlying level inside the group array.
        changed = changed || result.z == 1.0f;
        if (result.x > 0.0f) {
            const auto lod = std::clamp(static_cast<int32_t>(result.y), 0, lodCount - 1);
            lodGroups[static_cast<size_t>(lod)].indexList.push_back(point);
        }
    }
    return length;
}

// Gives each group its own batches, because one draw has a single mesh and a single pass. Old
// batch items are reused and the list only grows, which avoids allocating at each change.
int32_t TerrainDetailRendererCPU::UpdateDrawBatchs() {
    for (BatchItem& batch : batchItems) {
        batch.count = 0;
    }
    drawBatchCount = 0;
    int32_t cost = 0;
    for (const LodGroupItem& group : lodGroups) {
        if (group.indexList.empty()) {
            cost += 1;
            continue;
        }
        const auto size = static_cast<int32_t>(group.indexList.size());
        const int32_t first = drawBatchCount;
        // Rounds up: with a limit of 500 instances, 1200 points need (1200 + 499) / 500 = 3
        // batches, holding 500, 500 and 200.
        drawBatchCount += (size + batchMaxInstanceCount - 1) / batchMaxInstanceCount;
        if (batchItems.size() < static_cast<size_t>(drawBatchCount)) {
            batchItems.resize(static_cast<size_t>(drawBatchCount));
        }
        for (int32_t batch = first; batch < drawBatchCount; ++batch) {
            BatchItem& item = batchItems[static_cast<size_t>(batch)];
            item.meshLod = group.meshLod;
            item.shaderLod = group.shaderLod;
            const int32_t begin = (batch - first) * batchMaxInstanceCount;
            const int32_t end = std::min(size, begin + batchMaxInstanceCount);
            for (int32_t k = begin; k < end; ++k) {
                item.matrices[static_cast<size_t>(item.count++)] =
                    objToWorldMatrixs[static_cast<size_t>(group.indexList[static_cast<size_t>(k)])];
            }
        }
        cost += 2 * size;
    }
    return cost;
}

// Projects the instance's origin and numbers the cells row by row. On an 8 x 8 grid, 0.5 across
// and 0 up after the division by w give column 6 and row 4, so cell 4 * 8 + 6 = 38. Points off the
// screen are counted in the border cells.
int32_t TerrainDetailRendererCPU::GetScreenIndex(const Engine::Matrix4x4& matrix, const Engine::Matrix4x4& vp,
                                                 int32_t tileCount) {
    const Engine::Vector4 clip = vp * matrix * Engine::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    const auto cell = [&](float ndc) {
        const float scaled = std::floor((ndc / clip.w + 1.0f) * static_cast<float>(tileCount) * 0.5f);
        // A NaN (a point on the camera plane) lands in the first cell, as the clamp would put it.
        return std::isnan(scaled) ? 0 : static_cast<int32_t>(std::clamp(scaled, 0.0f, tileCount - 1.0f));
    };
    return cell(clip.x) + cell(clip.y) * tileCount;
}

// When a view-projection matrix is passed, `screentriangles` must already hold tileCount *
// tileCount cells.
void TerrainDetailRendererCPU::DrawBatches(Engine::CommandBuffer& cmd, bool depthOnly,
                                           const Engine::Matrix4x4* vpForGathering) {
    const int32_t matricesId = DetailShaderIDs::Get().InstanceMatrices;
    for (int32_t index = 0; index < drawBatchCount; ++index) {
        const BatchItem& batch = batchItems[static_cast<size_t>(index)];
        const auto shaderLod = static_cast<size_t>(batch.shaderLod);
        const int32_t pass = depthOnly ? depthOnlyLodShaders[shaderLod] : lodShaders[shaderLod];
        // Never empty for a batch below `drawBatchCount`, because empty groups get no batch;
        // taking the front element below relies on that.
        const std::span<const Engine::Matrix4x4> matrices(batch.matrices.data(), static_cast<size_t>(batch.count));
        // The block is captured as the draw is recorded, so each batch's matrices travel with its own draw.
        propertyBlock.SetFloats(matricesId, {&matrices.front()[0][0], matrices.size() * 16},
                                Engine::PropertySheet::Kind::MatrixArray);
        cmd.DrawMeshInstancedProcedural(lodMeshs[static_cast<size_t>(batch.meshLod)], 0, material, pass, batch.count,
                                        &propertyBlock);
        if (vpForGathering) {
            for (const Engine::Matrix4x4& matrix : matrices) {
                // All triangles of an instance go to the cell of its origin, even if the mesh
                // covers several.
                screentriangles[static_cast<size_t>(GetScreenIndex(matrix, *vpForGathering, tileCount))] +=
                    lodMeshTriangles[static_cast<size_t>(batch.meshLod)];
            }
        }
    }
}

void TerrainDetailRendererCPU::PreDraw(PipelineContext& context) {
    const DetailSetting& setting = DetailSettingOf(context);
    if (!isPrepared || drawBatchCount == 0 || depthOnlyLodShaders[0] < 0 || !setting.usePreZPass || !material) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("TerrainDetailDraw(CPUDriven+PreZ)");
    cmd->SetShaderKeyword(DetailShaderIDs::Get().gpuDrivenKeyword, false);
    ApplyTouchEffect(*cmd);
    Engine::Matrix4x4 vp{1.0f};
    const bool gathering = beginCollect && tileCount > 0;
    if (gathering) {
        // Assigning zeros starts the count afresh, so the cells hold one pass rather than a
        // running total.
        screentriangles.assign(static_cast<size_t>(tileCount) * static_cast<size_t>(tileCount), 0);
        vp = Cameras::GetCpuVpMatrix(context);
    }
    DrawBatches(*cmd, true, gathering ? &vp : nullptr);
    // One request gives one count. Draw passes no matrix, so counting takes place in this pass
    // alone.
    beginCollect = false;
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void TerrainDetailRendererCPU::Draw(PipelineContext& context) {
    if (!isPrepared || drawBatchCount == 0) {
        return;
    }
    if (!material) {
        Log().LogError("[TerrainDetailRendererCPU] material is null???");
        isPrepared = false;
        return;
    }
    const DetailShaderIDs& ids = DetailShaderIDs::Get();
    // Must agree with the conditions under which PreDraw lays down depth, because the depth state
    // below depends on it.
    const bool preZ = depthOnlyLodShaders[0] >= 0 && DetailSettingOf(context).usePreZPass;
    // Has to come before DrawBatches: it clears the block into which the batches write their
    // matrices.
    UpdateMaterialProperty(context);
    // Both values are set in either case because they stay on the template's shared material
    // between draws. Depth is not written again when the pre-pass has already done so.
    material->SetFloat(ids.ZWrite, preZ ? 0.0f : 1.0f);
    material->SetFloat(ids.ZTest, preZ ? 3.0f : 4.0f);
    const auto cmd = Engine::CommandBufferPool::Get("TerrainDetail(CPUDriven)");
    cmd->SetShaderKeyword(ids.gpuDrivenKeyword, false);
    cmd->SetShaderKeyword(ids.offAlphaTest, preZ);
    ApplyTouchEffect(*cmd);
    DrawBatches(*cmd, false, nullptr);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

// Runs from DelSpawn and again from the destructor; the flag makes the second call harmless.
// Unregistering matters because the culling holds a reference to this renderer.
void TerrainDetailRendererCPU::Dispose() {
    if (hasDiposed) {
        return;
    }
    hasDiposed = true;
    if (const auto registered = cullings.lock(); registered && cullingGroupIndex >= 0) {
        registered->RemoveDetailCulling(cullingGroupIndex);
    }
    cullingGroupIndex = -1;
    cullings.reset();
}

const std::vector<int32_t>* TerrainDetailRendererCPU::GetScreenTriangles() const {
    return screentriangles.empty() ? nullptr : &screentriangles;
}

TerrainDetailMeshRendererCPU::TerrainDetailMeshRendererCPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData)
    : TerrainDetailRenderer(detailObject, terrainData) {
    // The number is also the interval of the distance check: renderer 3 checks on every third
    // Prepare call. It only spreads the work, so two renderers may share a number.
    id = ++Engine::Service<MeshRendererCounter>().value;
    index = id;
}

TerrainDetailMeshRendererCPU::~TerrainDetailMeshRendererCPU() {
    TerrainDetailMeshRendererCPU::Dispose();
}

// Issues no draw commands: the copies are ordinary scene objects. Once they exist, the cleared
// dirty flag makes further calls return early until SetDirty asks for a rebuild.
void TerrainDetailMeshRendererCPU::Draw(PipelineContext& context) {
    if (hasDiposed || DetailSettingOf(context).analyze.off || !isDirty || !CheckValid()) {
        return;
    }
    if (!GatherDetailInfo(DetailSettingOf(context).cpuSetting.densityCulling.tileSize, false)) {
        return;
    }
    // The old copies go first, otherwise a rebuild would leave two sets in the scene.
    DestroyObjects();
    CreateObjects();
    isDirty = false;
}

void TerrainDetailMeshRendererCPU::CreateObjects() {
    const std::vector<Engine::Vector3>& positions = detailObject->PositionsWS();
    const Engine::Ref<Engine::GameObject> parent = terrainData ? terrainData->terrainObject : nullptr;
    for (size_t point = 0; point < objToWorldMatrixs.size(); ++point) {
        const Engine::Matrix4x4& matrix = objToWorldMatrixs[point];
        Engine::Ref<Engine::GameObject> copy = Engine::Instantiate(*detailObject->prefab);
        Engine::Transform& pose = copy->GetTransform();
        pose.SetPosition(positions[point]);
        const Engine::Vector3 scale = ScaleOf(matrix);
        pose.SetLocalScale(scale);
        // Taken from the matrix, so a tilt to the ground is included along with the turn about the
        // vertical.
        pose.SetLocalRotation(RotationOf(matrix, scale));
        if (parent) {
            pose.SetParent(&parent->GetTransform(), true);
        }
        const Engine::Ref<Engine::MeshRenderer> renderer = copy->GetComponentInChildren<Engine::MeshRenderer>();
        if (!renderer) {
            // The copy is not in `spawned` yet, so DestroyObjects would not find it later.
            Engine::Destroy(copy);
            return;
        }
        spawned.push_back(copy);
        detailGameObjects.emplace_back(renderer.Get());
    }
}

void TerrainDetailMeshRendererCPU::DestroyObjects() {
    for (const Engine::Ref<Engine::GameObject>& object : spawned) {
        // A copy may have been destroyed elsewhere in the meantime, so its reference is tested
        // first.
        if (object) {
            Engine::Destroy(object);
        }
    }
    spawned.clear();
    detailGameObjects.clear();
}

void TerrainDetailMeshRendererCPU::Prepare(PipelineContext& context) {
    // The countdown is restarted only when a check really runs. If the camera is missing on the
    // due call, the next call with a camera does the check.
    if (--index > 0 || !context.camera) {
        return;
    }
    index = id;
    const Engine::Vector3 camera = context.camera->GetTransform().Position();
    const auto reach = static_cast<float>(DetailSettingOf(context).instaningCullDistance);
    for (const Engine::Ref<Engine::Renderer>& renderer : detailGameObjects) {
        if (!renderer) {
            continue;
        }
        const Engine::Vector3 offset = renderer->GetTransform().Position() - camera;
        // Compares squares to avoid a root: a reach of 50 tests against 2500.
        const bool near = glm::dot(offset, offset) <= reach * reach;
        // Hides a distant copy through its layer mask, so the object stays alive and can reappear
        // without being instantiated again.
        renderer->SetRenderingLayerMask(near ? kDefaultRenderingLayer : 0u);
    }
}

void TerrainDetailMeshRendererCPU::Dispose() {
    if (hasDiposed) {
        return;
    }
    hasDiposed = true;
    --Engine::Service<MeshRendererCounter>().value;
    DestroyObjects();
}

}  // namespace SrpEngine::Terrain
