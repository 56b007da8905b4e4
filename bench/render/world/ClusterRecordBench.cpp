/*
 * Times a camera's frame of 800 clusters in 100 material batches, drawn through the cluster
 * module, against the same compute kernels and indirect draws issued as plain GL calls. Both sides
 * build the same scene, and its constructor runs one frame so that the buffers and materials exist
 * before either loop starts. The hand-written side borrows those buffers from the module's context
 * and passes data from kernel to kernel on the GPU: culling, clearing, counting, batching,
 * compaction, then the draws. Each step reads what an earlier one wrote, so the order and the
 * barriers matter. Both sides end a frame by waiting for the GPU.
 */
#include <cstring>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/content/TextAsset.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/ClusterVertex.h"
#include "render/world/cluster/Clusters.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

using Cluster::ClusterBatchItemData;
using Cluster::ClusterData;
using Cluster::Clusters;

constexpr int kBatches = 100;
constexpr int kClustersPerBatch = 8;
constexpr int kClusters = kBatches * kClustersPerBatch;

/// 800 clusters of a wall of quads facing a main camera, in 100 material batches of the lit cluster shader.
struct Walls {
    Walls() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        auto object = Engine::GameObject::Create("camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Engine::Camera>();
        // A small 64 by 64 target keeps pixel work low, so the kernels and the draw calls weigh
        // more in the time.
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(64, 64, 24));
        setting = Engine::Create<ClusterSetting>();
        setting->useCluster = true;
        setting->cullingShader = Engine::ComputeShader::Find("ClusterCulling");
        setting->triangleCullingShader = Engine::ComputeShader::Find("ClusterTriangleCulling");
        cullingSetting = Engine::Create<CullingSetting>();
        // The context holds plain pointers taken from these references, so the members must keep
        // the objects alive as long as it is used.
        context.clusterSetting = setting.Get();
        context.cullingSetting = cullingSetting.Get();
        // Points at a member of this same object, so a Walls must stay where it was built and not
        // be copied or moved.
        context.context = &renderContext;
        context.SetCamera(camera.Get());
        Cameras::SetCurrentCamera(context);
        Clusters::Instance().SetClusterData(Bake());
        renderContext.SetupCameraProperties(*camera);
        // The first frame makes the buffers, materials and programs.
        Frame();
    }

    /// The wall: 32 quads a cluster in a row, rows stacked, at z = 20.
    Engine::Ref<ClusterData> Bake() {
        std::vector<int32_t> indices;
        std::vector<uint32_t> words;
        // The same value packs the vertices and goes into the header at bytes 4 and 8; the two
        // must agree.
        const float scale = 1.0f / 256.0f;
        for (int cluster = 0; cluster < kClusters; ++cluster) {
            for (int quad = 0; quad < 32; ++quad) {
                // Five words make a vertex, so this is the number of vertices so far. After three
                // quads there are 60 words, and the next quad starts at vertex 12.
                const auto first = static_cast<int32_t>(words.size() / 5);
                // The 32 quads of half a unit span x from -8 to 8. Rows repeat every 40 clusters,
                // spanning y from -10 to 10, and each further 40 clusters form a layer one unit
                // deeper. Cluster 799 has its bottom edge at y = 9.5 and lies at z = 39.
                const float x = static_cast<float>(quad) * 0.5f - 8.0f;
                const float y = static_cast<float>(cluster % 40) * 0.5f - 10.0f;
                for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}}) {
                    Cluster::ClusterVertex vertex;
                    vertex.position = {x + dx, y + dy, 20.0f + static_cast<float>(cluster / 40)};
                    vertex.normal = {0, 0, -1};
                    const auto packed = Cluster::ClusterVertex::Pack(vertex, scale, scale);
                    words.insert(words.end(), packed.begin(), packed.end());
                }
                // Two triangles share the diagonal from corner 0 to corner 2. That makes 32 * 6 =
                // 192 indices a cluster.
                for (const int corner : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(first + corner);
                }
            }
        }
        auto data = Engine::Create<ClusterData>();
        for (int batch = 0; batch < kBatches; ++batch) {
            ClusterBatchItemData item;
            item.batchIndex = batch;
            item.batchClusterCount = kClustersPerBatch;
            // Batches lie back to back: batch 3 starts at cluster 24. The hand-written draws
            // compute the same offset.
            item.bufferOffset = batch * kClustersPerBatch;
            item.shader = Engine::Shader::Find("Corvane/Lit_Cluster");
            item.materialStateNames = {"_CullMode"};
            item.materialStateList = {2};
            item.materialProperties.assign(40, 0.5f);
            data->clusterBatchList.push_back(item);
        }
        for (int cluster = 0; cluster < kClusters; ++cluster) {
            // Cluster 19 belongs to batch 19 / 8 = 2 at slot 19 % 8 = 3. Every cluster gets the
            // same box, x from -8 to 8, y from -10 to 10 and z from 0 to 40, which encloses the
            // whole wall, so the frustum test treats them all alike.
            data->clusterDataCSList.push_back({cluster,
                                               0,
                                               cluster / kClustersPerBatch,
                                               cluster % kClustersPerBatch,
                                               {0, 0, 20},
                                               {8, 10, 20},
                                               {0, 0, -1},
                                               0.5f});
        }
        // A single object with an identity matrix leaves the vertices where they were generated.
        data->clusterPerObjectDataCSList = {{Engine::Matrix4x4(1.0f), 0, 0, 0}};
        data->clusterPerObjectDataVSList = {{Engine::Matrix4x4(1.0f), 0, 0, 0, 0, {1, 1, 0, 0}}};
        // 153,600 indices and 512,000 words give 20 + 4 * 665,600 = 2,662,420 bytes.
        Engine::Bytes file(20 + 4 * (indices.size() + words.size()));
        const auto count = static_cast<uint32_t>(words.size() / 5);
        const auto indexCount = static_cast<int32_t>(indices.size());
        const auto wordCount = static_cast<int32_t>(words.size());
        std::memcpy(file.data(), &count, 4);
        std::memcpy(file.data() + 4, &scale, 4);
        std::memcpy(file.data() + 8, &scale, 4);
        std::memcpy(file.data() + 12, &indexCount, 4);
        std::memcpy(file.data() + 16, &wordCount, 4);
        std::memcpy(file.data() + 20, indices.data(), indices.size() * 4);
        std::memcpy(file.data() + 20 + indices.size() * 4, words.data(), words.size() * 4);
        data->textAsset = Engine::Create<Engine::TextAsset>();
        data->textAsset->bytes = std::move(file);
        // Called last, once the lists and the file bytes it works from are in place.
        data->UnSerialize();
        return data;
    }

    void Frame() {
        Clusters::Instance().DrawOpaque(context);
        Clusters::Instance().Execute(ProcessStep::CamerRenderEnd, context);
        // GL only queues work, so without this wait the time would cover recording but not the
        // kernels and draws themselves.
        glFinish();
    }

    Engine::Runtime runtime;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<ClusterSetting> setting;
    Engine::Ref<CullingSetting> cullingSetting;
    Engine::ScriptableRenderContext renderContext;
    PipelineContext context{nullptr};
};

/// A camera's frame of the clusters: culling, batching and compaction kernels, then a draw per batch.
void RecordAndRunClusters(benchmark::State& state) {
    Walls walls;
    for (auto _ : state) {
        walls.Frame();
    }
}

// Looks a kernel up by name, hands its source to the device as the only stage and returns the GL
// name of the program, ready for glUseProgram.
GLuint Program(const Engine::Ref<Engine::ComputeShader>& shader, std::string_view kernel) {
    const Engine::Gl::StageSource stages[] = {
        {Engine::Gl::StageSource::Compute, shader->KernelSource(shader->FindKernel(kernel), 0)}};
    std::string log;
    int failed = -1;
    return Engine::Service<Engine::Gl::Device>().CreateProgram(stages, log, failed)->id;
}

/// The same kernels and draws by hand, on the same buffers: uniforms looked up once, the storage bindings that the
/// kernels declare, and one indirect draw per batch.
void HandWrittenClusters(benchmark::State& state) {
    Walls walls;
    // Valid only because the Walls constructor has already drawn a frame, which created this
    // context's buffers.
    const Cluster::ClusterContext& cluster = *Clusters::Instance().Context();
    const Cluster::ClusterBuffers& b = *cluster.buffers;
    const GLuint culling = Program(walls.setting->cullingShader, "CSCulsterGPUCulling");
    const GLuint statistics = Program(walls.setting->cullingShader, "CSStatisticsDispatchCount");
    const GLuint clear = Program(walls.setting->cullingShader, "CSClusterClear");
    const GLuint batching = Program(walls.setting->cullingShader, "CSCulsterBatch");
    const GLuint compaction = Program(walls.setting->cullingShader, "CSClusterBatchCompaction");
    // All batches use the same shader and state, so the first material's program serves every
    // draw. Only the uniform buffer and the cluster offset change between batches.
    const Engine::Ref<Engine::Material> material = cluster.materialBinder->GetMaterial(0);
    const int pass = material->FindPass("Forward");
    const Engine::Shader::Variant& draw = material->GetShader()->GetVariant(pass, material->KeywordMask(pass));
    const GLint planes = glGetUniformLocation(culling, "_FrustumPlanes");
    const GLint frustumOn = glGetUniformLocation(culling, "_IsUseFrustumCulling");
    const GLint cullingCount = glGetUniformLocation(culling, "_ClusterMaxCount");
    const GLint clearBatches = glGetUniformLocation(clear, "_ClusterBatchCount");
    const GLint batchCount = glGetUniformLocation(batching, "_ClusterBatchCount");
    const GLint batchMax = glGetUniformLocation(batching, "_ClusterMaxCount");
    const GLint compactionMax = glGetUniformLocation(compaction, "_ClusterMaxCount");
    const GLint offsetAt = glGetUniformLocation(draw.program, "_ClusterDataIndicesOffset");
    const auto& frustum = Cameras::GetFrustumPlanes(walls.context);
    const GLuint block = glGetUniformBlockIndex(draw.program, "ClusterPerMaterial");
    // The block binding is stored in the program, so setting it once is enough; the loop only
    // changes the buffer at point 0.
    glUniformBlockBinding(draw.program, block, 0);
    std::vector<GLuint> materialBuffers;
    // Kept in batch order, because the draw loop picks a buffer by batch number.
    for (const auto& buffer : cluster.materialBinder->propertiesBuffers) {
        materialBuffers.push_back(buffer->Handle());
    }
    const GLuint zero = 0;
    for (auto _ : state) {
        glUseProgram(culling);
        // Uploads six vectors from the address of the first, which relies on the planes lying next
        // to each other in memory.
        glUniform4fv(planes, 6, &frustum[0].x);
        glUniform1i(frustumOn, 1);
        glUniform1i(cullingCount, kClusters);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, b.clusterDataBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, b.clusterPerObjectDataCSBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, b.clusterGPUCulingAppendBuffer->Handle());
        // The append counter is set back to zero before each culling pass; otherwise the count
        // would carry on from the last frame.
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, b.clusterGPUCulingAppendBuffer->CounterHandle());
        glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, 4, &zero);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, b.clusterGPUCulingAppendBuffer->CounterHandle());
        // Rounds up so that a last partial group still runs: (800 + 63) / 64 = 13, where plain
        // division would give 12 and leave out 32 clusters. The cluster count uniform lets the
        // kernel know where the real data ends.
        glDispatchCompute((kClusters + 63) / 64, 1, 1);
        // Makes the kernel's buffer writes visible to what follows. The full mask also covers the
        // buffer copy and the indirect draws further down, not just storage reads.
        glMemoryBarrier(GL_ALL_BARRIER_BITS);

        glUseProgram(clear);
        glUniform1i(clearBatches, kBatches);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 7, b.indirectBufferWithArgs->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 8, b.triangleIndirectBufferWithArgs->Handle());
        // One group for each batch, since the kernel resets per-batch draw arguments.
        glDispatchCompute(kBatches, 1, 1);
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
        glBindBuffer(GL_COPY_READ_BUFFER, b.clusterGPUCulingAppendBuffer->CounterHandle());
        glBindBuffer(GL_COPY_WRITE_BUFFER, b.countersBuffer->Handle());
        // Copies the 4-byte count of surviving clusters on the GPU, which spares a read back to
        // the CPU and the stall it would bring.
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, 4);
        glUseProgram(statistics);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 5, b.countersBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 6, b.dispatchIndirectBufferWithArgs->Handle());
        glDispatchCompute(1, 1, 1);
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
        glUseProgram(batching);
        glUniform1i(batchCount, kBatches);
        glUniform1i(batchMax, kClusters);
        // Storage bindings belong to the GL context, not to a program, so points set for earlier
        // kernels stay in force and only the new ones are bound here.
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, b.clusterGPUCulingAppendBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 9, b.batchBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 10, b.clustertResultVisibleBuffer->Handle());
        // Sized for the case where all 800 clusters survive culling.
        glDispatchCompute((kClusters + 63) / 64, 1, 1);
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
        glUseProgram(compaction);
        glUniform1i(compactionMax, kClusters);
        // The compacted list written here is the one that the draws read at point 4.
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 11, b.clustertResultVisibleCompactionBuffer->Handle());
        glDispatchCompute(kBatches, 1, 1);
        glMemoryBarrier(GL_ALL_BARRIER_BITS);

        glUseProgram(draw.program);
        glBindVertexArray(cluster.clusterMesh->VertexArray());
        // The draw program numbers its points from 0 again, replacing the kernels' buffers at 0 to
        // 4. That is why each iteration has to bind the culling buffers afresh.
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, b.verticesBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, b.clusterPerObjectDataVSBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, b.indicesBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, b.clusterDataBuffer->Handle());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, b.clustertResultVisibleCompactionBuffer->Handle());
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, b.indirectBufferWithArgs->Handle());
        for (int batch = 0; batch < kBatches; ++batch) {
            glUniform1i(offsetAt, batch * kClustersPerBatch);
            glBindBufferBase(GL_UNIFORM_BUFFER, 0, materialBuffers[static_cast<size_t>(batch)]);
            // With an indirect buffer bound, the pointer is a byte offset into it. A command is
            // five 32-bit values, 20 bytes, so batch 3 reads at byte 60. The index type must match
            // the element buffer of the bound vertex array.
            glDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_SHORT,
                                   reinterpret_cast<const void*>(static_cast<uintptr_t>(batch * 20)));
        }
        glFinish();
    }
    // The raw calls changed programs and bindings behind the engine's back, so its remembered
    // state is dropped before engine code draws again.
    Engine::Service<Engine::DrawSubmitter>().Invalidate();
    Engine::Service<Engine::Gl::Device>().ResetCache();
}

const Bench::Goal kClustersGoal(
    "Recording and running the kernels and draws of 100 cluster batches against the same GL calls by hand",
    RecordAndRunClusters, HandWrittenClusters, 1.5);

}  // namespace
}  // namespace SrpEngine
