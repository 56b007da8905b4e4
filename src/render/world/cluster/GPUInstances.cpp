/*
 * Keeps baked groups of instanced meshes under integer keys and draws them through one command
 * buffer per camera. AddInstancing only stores a group's CPU data; the next Draw builds its
 * constant buffer and property block through TryUpdate, then records the draws. A dirty flag on
 * each group makes that build happen once, until Clear sets it again for reuse through the pool.
 * All groups share one probe scratch, so they must be updated one after another.
 */
#include "render/world/cluster/GPUInstances.h"

#include "engine/base/Service.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/ObjectStore.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine::Modules {

namespace {

/// Property ids of the groups, interned once.
struct InstancingIds {
    int cullMode = Engine::PropertyId("_CullMode");
    /// The scene shaders name their cull state so; the property of the Part is set besides.
    int cull = Engine::PropertyId("_Cull");
    int instancingPerDraw = Engine::PropertyId("InstancingPerDraw");
    int lightmap = Engine::PropertyId("_Lightmap");
    int instanceProbes = Engine::PropertyId("_InstanceProbes");
};

constexpr const char* kLightmapKeyword = "LIGHTMAP_ON";

/// Shared by all groups: the positions at which probes are sampled, and what was sampled.
struct ProbeScratch {
    std::vector<Engine::Vector3> postions;
    std::vector<Engine::SphericalHarmonicsL2> probes;
    // Seven four-component vectors, or 28 floats, per instance: 10 instances fill 280 floats.
    std::vector<float> packed;
};

}  // namespace

void GPUInstancing::TryUpdate(const std::vector<Engine::LightmapData>& lightmaps) {
    if (!isDirty) {
        return;
    }
    // Changes to a group's public fields after this point do not reach its buffer or property
    // block until Clear has run and the group is updated again.
    isDirty = false;
    UpdateBuffer();
    UpdateMaterialProperty(lightmaps);
}

void GPUInstancing::UpdateBuffer() {
    // An existing buffer is kept, not refilled. A group without scale-offsets gets none, and
    // DrawForwardPass then skips it.
    if (computeBuffer || lightmapScaleOffset.empty()) {
        return;
    }
    // The whole array is one constant-buffer element: 100 instances make a count of 1 with a
    // stride of 1600 bytes, not 100 elements of 16.
    computeBuffer = Engine::Create<Engine::GraphicsBuffer>(
        Engine::GraphicsBuffer::kConstant, 1, static_cast<int>(lightmapScaleOffset.size() * sizeof(Engine::Vector4)));
    computeBuffer->SetData(Engine::MemoryOf(lightmapScaleOffset));
}

void GPUInstancing::UpdateMaterialProperty(const std::vector<Engine::LightmapData>& lightmaps) {
    const InstancingIds& ids = Engine::Service<InstancingIds>();
    Engine::PropertySheet& block = propertyBlock.sheet;
    // A negative index, one past the end of the list or an entry without a colour map leaves the
    // lightmap property unset.
    if (lightmapIndex >= 0 && static_cast<size_t>(lightmapIndex) < lightmaps.size() &&
        lightmaps[static_cast<size_t>(lightmapIndex)].lightmapColor) {
        block.SetTexture(ids.lightmap, lightmaps[static_cast<size_t>(lightmapIndex)].lightmapColor);
    }
    // Mirrored instances have reversed triangle winding, so the group overrides the material's
    // cull state, under both property names.
    if (oddNegativeScaling) {
        block.SetFloat(ids.cullMode, 1.0f);
        block.SetFloat(ids.cull, 1.0f);
    }
    ProbeScratch& scratch = Engine::Service<ProbeScratch>();
    scratch.postions.clear();
    for (const Engine::Matrix4x4& matrix : matrices) {
        // Column 3 of the matrix is the translation, so probes are sampled at each instance's
        // origin, not at the centre of its bounds.
        scratch.postions.emplace_back(matrix[3]);
    }
    Engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(scratch.postions, scratch.probes);
    scratch.packed.clear();
    for (const Engine::SphericalHarmonicsL2& light : scratch.probes) {
        const std::array<Engine::Vector4, 7> packed = Engine::PackSphericalHarmonics(light, 1.0f);
        // Reads the seven adjacent vectors as one run of 28 floats, keeping the instances in the
        // order of their matrices.
        scratch.packed.insert(scratch.packed.end(), &packed[0].x, &packed[0].x + packed.size() * 4);
    }
    if (!scratch.packed.empty()) {
        block.SetFloats(ids.instanceProbes, scratch.packed, Engine::PropertySheet::Kind::VectorArray);
    }
}

void GPUInstancing::DrawForwardPass(Engine::CommandBuffer& cmd) {
    // Broken or emptied groups draw nothing: scale-offsets come one per matrix.
    if (!mesh || !material || matrices.empty() || lightmapScaleOffset.size() != matrices.size() || !computeBuffer) {
        return;
    }
    // The first pass found wins, in the order Forward, Forward_Mid, Forward_Low.
    int pass = material->FindPass("Forward");
    if (pass < 0) {
        pass = material->FindPass("Forward_Mid");
    }
    if (pass < 0) {
        pass = material->FindPass("Forward_Low");
    }
    material->SetEnableInstancing(true);
    // The keyword is set either way, because the groups share a command buffer and would otherwise
    // inherit the previous group's state.
    if (lightmapIndex >= 0) {
        cmd.EnableShaderKeyword(kLightmapKeyword);
    } else {
        cmd.DisableShaderKeyword(kLightmapKeyword);
    }
    cmd.SetGlobalBuffer(Engine::Service<InstancingIds>().instancingPerDraw, computeBuffer);
    cmd.DrawMeshInstanced(mesh, 0, material, pass, matrices, &propertyBlock.sheet);
}

// The lightmap index and the mirroring flag keep their old values here; AddInstancing overwrites
// both when the group is used again.
void GPUInstancing::Clear() {
    isDirty = true;
    propertyBlock.Clear();
    // Swapping with an empty vector also frees the memory, which clear() would keep.
    std::vector<Engine::Vector4>().swap(lightmapScaleOffset);
    if (computeBuffer) {
        Engine::Destroy(computeBuffer);
    }
    computeBuffer = nullptr;
    mesh = nullptr;
    material = nullptr;
    matrices.clear();
}

GPUInstances& GPUInstances::Instance() {
    if (GPUInstances* existing = Engine::ExistingService<GPUInstances>()) {
        return *existing;
    }
    GPUInstances& instance = Engine::Service<GPUInstances>();
    instance.Initialize();
    return instance;
}

// The pool gets Clear as its reset step, so a recycled group carries no buffer or block over from
// its last use.
GPUInstances::GPUInstances() : pool([](GPUInstancing& group) { group.Clear(); }) {}

int32_t GPUInstances::AddInstancing(const Engine::Ref<Engine::Mesh>& mesh,
                                    const Engine::Ref<Engine::Material>& material,
                                    std::vector<Engine::Matrix4x4> matrices, bool oddNegativeScaling,
                                    int32_t lightmapIndex, std::vector<Engine::Vector4> lightmapScaleOffsets) {
    std::shared_ptr<GPUInstancing> group = pool.Get();
    group->mesh = mesh;
    group->material = material;
    group->matrices = std::move(matrices);
    group->oddNegativeScaling = oddNegativeScaling;
    group->lightmapIndex = lightmapIndex;
    group->lightmapScaleOffset = std::move(lightmapScaleOffsets);
    // The key is raised before use, so 0 is never handed out: the first two groups get 1 and 2.
    // Removing group 2 does not free its key, and the next group gets 3.
    instancingInfoDic[++incKey] = std::move(group);
    return incKey;
}

void GPUInstances::RemoveInstancing(int32_t key) {
    if (std::shared_ptr<GPUInstancing>* group = instancingInfoDic.Find(key)) {
        // The group is moved out before its entry is removed, so the pool takes over the map's own
        // reference.
        pool.Release(std::move(*group));
        instancingInfoDic.Remove(key);
    }
}

const GPUInstancing* GPUInstances::Find(int32_t key) const {
    const std::shared_ptr<GPUInstancing>* group = instancingInfoDic.Find(key);
    // The pointer does not own the group: once its key is removed, the group may be cleared and
    // reused under another key.
    return group ? group->get() : nullptr;
}

void GPUInstances::TryUpdate(PipelineContext& /*context*/) {
    // Fetched again for each update of a dirty group: a later scene brings its own lightmaps.
    bool fetched = false;
    for (auto& [key, group] : instancingInfoDic) {
        // Several dirty groups share one fetch, and a frame without dirty groups copies no
        // lightmap list.
        if (group->IsDirty() && !fetched) {
            lightmaps = Engine::Service<Engine::LightmapSettings>().lightmaps;
            fetched = true;
        }
        group->TryUpdate(lightmaps);
    }
}

void GPUInstances::Draw(PipelineContext& context) {
    if (!(context.isMainCamera || context.isEditModeCamera) || !SystemInfos::IsSupportsInstancing() ||
        instancingInfoDic.empty() || !context.context) {
        return;
    }
    TryUpdate(context);
    DrawForwardPass(context);
}

void GPUInstances::DrawForwardPass(PipelineContext& context) {
    const auto cmd = Engine::CommandBufferPool::Get("GPUInstances");
    for (auto& [key, group] : instancingInfoDic) {
        group->DrawForwardPass(*cmd);
    }
    // Whatever the last group left, the keyword ends up off, so later draws do not inherit it.
    cmd->DisableShaderKeyword(kLightmapKeyword);
    // Execution must come before the release, which hands the buffer back for others to fill.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace SrpEngine::Modules
