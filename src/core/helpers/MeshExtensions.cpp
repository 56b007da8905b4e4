/*
 * Builds an independent mesh by reading each part of the origin through its getters and setting it
 * on a new one. Vertices go in before the sub-meshes whose indices refer to them, and the sub-mesh
 * count before the loop that fills each slot.
 */
#include "core/helpers/MeshExtensions.h"

#include "engine/object/Asset.h"

namespace Corvane {

using namespace Engine;

Ref<Mesh> MeshExtensions::Duplicate(const Mesh& origin) {
    constexpr int kUvSets = 4;
    Ref<Mesh> copy = Create<Mesh>();
    copy->SetName(origin.Name() + " (Clone)");
    copy->SetIndexFormat(origin.GetIndexFormat());
    copy->SetVertices(origin.Vertices());
    // Each sub-mesh keeps its own indices, topology and base vertex: one list of all triangles would merge them.
    copy->SetSubMeshCount(origin.SubMeshCount());
    for (int sub = 0; sub < origin.SubMeshCount(); ++sub) {
        const SubMeshDescriptor& descriptor = origin.GetSubMesh(sub);
        copy->SetIndices(origin.GetIndices(sub), descriptor.topology, sub, false, descriptor.baseVertex);
    }
    // Covers UV channels 0 to 3.
    for (int channel = 0; channel < kUvSets; ++channel) {
        copy->SetUVs(channel, origin.GetUVs(channel));
    }
    copy->SetNormals(origin.Normals());
    copy->SetTangents(origin.Tangents());
    copy->SetColors32(origin.Colors32());
    // Set after the vertices and indices, so the origin's own bounds have the last word.
    copy->SetBounds(origin.GetBounds());
    copy->SetBoneWeights(origin.BoneWeights());
    copy->SetBindposes(origin.Bindposes());
    return copy;
}

}  // namespace Corvane
