#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace Pack {

/// One renderer's geometry as the cluster baker takes it: a readable mesh, a material per sub-mesh, where it stands
/// and which lightmap it reads.
struct ClusterSource {
    Engine::Matrix4x4 objectToWorld{1.0f};
    Engine::Ref<Engine::Mesh> mesh;
    std::vector<Engine::Ref<Engine::Material>> materials;
    int lightmapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

/// What the baker gives: the document of the cluster asset, and its packed mesh file.
struct BakedClusters {
    Engine::Json asset;
    Engine::Bytes file;
    int clusterCount = 0;
    int batchCount = 0;
};

/// Whether the baker takes a material: one of a shader that has a cluster form, whose textures are all built-in.
/// Gives why not, or nothing.
std::string ClusterRefusal(const Engine::Material& material);

/// Cuts the sources' triangles into clusters of 64, each a run of neighbours in the order of their centres along a
/// space-filling curve, the last one of an object and material filled with empty triangles. Each cluster keeps its
/// box and the cone that holds its faces' normals (a cone of sine 1 for faces seen from both sides); each material,
/// mirrored or not, becomes a batch with the block of the lit cluster shader. Positions are kept in 16-bit steps of
/// the largest coordinate, so the quantisation error is under 1/65534 of that. `fileReference` is how the asset
/// names its mesh file in the bundle. Sources that the baker refuses must be left out by the caller.
BakedClusters BakeClusters(std::span<const ClusterSource> sources, const std::string& fileReference);

}  // namespace Pack
