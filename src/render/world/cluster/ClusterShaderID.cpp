/*
 * Turns the names of the cluster shaders' properties into integer ids, once, and shares the
 * result. The passes fetch the one instance through Get and use its members to bind buffers and
 * set values, so no name is looked up while commands are recorded.
 */
#include "render/world/cluster/ClusterShaderID.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"

namespace SrpEngine::Cluster {

// The service holds the single instance, so callers may keep the reference for the length of a
// pass.
const ClusterShaderID& ClusterShaderID::Get() {
    return Engine::Service<ClusterShaderID>();
}

// Each string must match the name in the shaders letter for letter, and it is not always the
// member's name with an underscore: CameraPos stands for "_ClusterCameraPos",
// ClusterVisibleList_IN for "_ClsuterVisibleList_IN", and ClusterPerMaterial and
// ClusterPerBatchMatrics have no underscore. ClusterMaterialBinder binds "ClusterPerMaterial" by
// its string, so a rename has to be made there as well.
ClusterShaderID::ClusterShaderID()
    : ClusterVertices(Engine::PropertyId("_ClusterVertices")),
      ClusterVerticesCount(Engine::PropertyId("_ClusterVerticesCount")),
      ClusterVerticesScale(Engine::PropertyId("_ClusterVerticesScale")),
      ClusterVerticesUVScale(Engine::PropertyId("_ClusterVerticesUVScale")),
      ClusterIndices(Engine::PropertyId("_ClusterIndices")),
      ClusterMaxCount(Engine::PropertyId("_ClusterMaxCount")),
      ClusterBatchCount(Engine::PropertyId("_ClusterBatchCount")),
      ClusterPerIndicesCount(Engine::PropertyId("_ClusterPerIndicesCount")),
      ClusterPerTriangleCount(Engine::PropertyId("_ClusterPerTriangleCount")),
      ClusterStride(Engine::PropertyId("_ClusterStride")),
      ClusterClusterDataArray(Engine::PropertyId("_ClusterClusterDataArray")),
      ClusterCounters(Engine::PropertyId("_ClusterCounters")),
      ClusterVisibleList_IN(Engine::PropertyId("_ClsuterVisibleList_IN")),
      ClusterVisibleList_OUT(Engine::PropertyId("_ClsuterVisibleList_OUT")),
      TriangleVisibleList_IN(Engine::PropertyId("_TriangleVisibleList_IN")),
      TriangleVisibleList_OUT(Engine::PropertyId("_TriangleVisibleList_OUT")),
      CameraParams(Engine::PropertyId("_ClusterCameraParams")),
      CameraPos(Engine::PropertyId("_ClusterCameraPos")),
      SizeCullingParams(Engine::PropertyId("_ClusterSizeCullingParams")),
      IsUseSizeCulling(Engine::PropertyId("_CusterIsUseSizeCulling")),
      ClusterPerObjectDatasCS(Engine::PropertyId("_ClusterPerObjectDatasCS")),
      ClusterBatchVisible_IN(Engine::PropertyId("_ClusterBatchVisible_IN")),
      ClusterBatchVisible_OUT(Engine::PropertyId("_ClusterBatchVisible_OUT")),
      TriangleBatchVisible_OUT(Engine::PropertyId("_TriangleBatchVisible_OUT")),
      IndirectBufferWithArgs(Engine::PropertyId("_IndirectBufferWithArgs")),
      TriangleIndirectBufferWithArgs(Engine::PropertyId("_TriangleIndirectBufferWithArgs")),
      DispatchIndirectBufferWithArgs(Engine::PropertyId("_DispatchIndirectBufferWithArgs")),
      ClusterVisibleArrayVS(Engine::PropertyId("_ClusterVisibleArrayVS")),
      TriangleVisibleArrayVS(Engine::PropertyId("_TriangleVisibleArrayVS")),
      ClusterBatchArray(Engine::PropertyId("_ClusterBatchArray")),
      ClusterDataIndicesOffset(Engine::PropertyId("_ClusterDataIndicesOffset")),
      ClusterPerMaterial(Engine::PropertyId("ClusterPerMaterial")),
      ClusterPerBatchMatrics(Engine::PropertyId("ClusterPerBatchMatrics")),
      ClusterPerObjectDatasVS(Engine::PropertyId("_ClusterPerObjectDatasVS")) {}

}  // namespace SrpEngine::Cluster
