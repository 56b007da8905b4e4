#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Cluster {

class ClusterContext;

/// The GPU buffers of the current cluster data: geometry and records as uploaded, the append and visible lists of
/// the kernels, the counters and the argument records of the draws and indirect dispatches. Made from the data when
/// dirty; the triangle lists only while triangle culling is on, since they take 64 entries a cluster.
class ClusterBuffers {
public:
    static constexpr int argsStride = 5;    ///< Words of a draw's argument record.
    static constexpr int argsStrideCS = 3;  ///< Words of a dispatch's argument record.

    ClusterBuffers() = default;
    ClusterBuffers(const ClusterBuffers&) = delete;
    ClusterBuffers& operator=(const ClusterBuffers&) = delete;
    ~ClusterBuffers() { ClearCpBuffers(); }

    void SetDirty() { isDirty = true; }
    bool IsDirty() const { return isDirty; }
    /// Remakes every buffer from the context's data when dirty.
    void TryUpdateBuffer(PipelineContext& context, ClusterContext& clusterContext);
    /// Releases every buffer that exists.
    void ClearCpBuffers();

    int32_t batchCount = 0;
    Engine::Ref<Engine::GraphicsBuffer> verticesBuffer;
    Engine::Ref<Engine::GraphicsBuffer> indicesBuffer;
    Engine::Ref<Engine::GraphicsBuffer> clusterDataBuffer;
    Engine::Ref<Engine::GraphicsBuffer> countersBuffer;  ///< Visible clusters at byte 0, visible triangles at 4.
    Engine::Ref<Engine::GraphicsBuffer> clusterGPUCulingAppendBuffer;
    Engine::Ref<Engine::GraphicsBuffer> triangleGPUCulingAppendBuffer;
    Engine::Ref<Engine::GraphicsBuffer> clustertResultVisibleBuffer;  ///< Per batch slot, -1 when empty.
    Engine::Ref<Engine::GraphicsBuffer> clustertResultVisibleCompactionBuffer;
    Engine::Ref<Engine::GraphicsBuffer> triangleResultVisibleBuffer;
    Engine::Ref<Engine::GraphicsBuffer> clusterPerObjectDataVSBuffer;
    Engine::Ref<Engine::GraphicsBuffer> clusterPerObjectDataCSBuffer;
    Engine::Ref<Engine::GraphicsBuffer> batchBuffer;
    Engine::Ref<Engine::GraphicsBuffer> indirectBufferWithArgs;  ///< Batch b's draw at byte b x 20.
    Engine::Ref<Engine::GraphicsBuffer> triangleIndirectBufferWithArgs;
    Engine::Ref<Engine::GraphicsBuffer> dispatchIndirectBufferWithArgs;
    std::vector<uint32_t> bufferWithArgsData;    ///< The draws' records as first uploaded.
    std::vector<uint32_t> bufferWithArgsDataCS;  ///< The dispatch's record as first uploaded.

private:
    bool isDirty = true;
};

}  // namespace SrpEngine::Cluster
