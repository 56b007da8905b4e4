#pragma once

namespace SrpEngine::Cluster {

/// The property ids of the cluster kernels and shaders, resolved once; a service.
struct ClusterShaderID {
    static const ClusterShaderID& Get();

    ClusterShaderID();

    int ClusterVertices;
    int ClusterVerticesCount;
    int ClusterVerticesScale;
    int ClusterVerticesUVScale;
    int ClusterIndices;
    int ClusterMaxCount;
    int ClusterBatchCount;
    int ClusterPerIndicesCount;
    int ClusterPerTriangleCount;
    int ClusterStride;  ///< Declared for the shaders; nothing sets it.
    int ClusterClusterDataArray;
    int ClusterCounters;
    int ClusterVisibleList_IN;
    int ClusterVisibleList_OUT;
    int TriangleVisibleList_IN;
    int TriangleVisibleList_OUT;
    int CameraParams;
    int CameraPos;
    int SizeCullingParams;
    int IsUseSizeCulling;
    int ClusterPerObjectDatasCS;
    int ClusterBatchVisible_IN;
    int ClusterBatchVisible_OUT;
    int TriangleBatchVisible_OUT;
    int IndirectBufferWithArgs;
    int TriangleIndirectBufferWithArgs;
    int DispatchIndirectBufferWithArgs;
    int ClusterVisibleArrayVS;
    int TriangleVisibleArrayVS;
    int ClusterBatchArray;
    int ClusterDataIndicesOffset;
    int ClusterPerMaterial;
    int ClusterPerBatchMatrics;  ///< Declared for the shaders; nothing sets it.
    int ClusterPerObjectDatasVS;
};

}  // namespace SrpEngine::Cluster
