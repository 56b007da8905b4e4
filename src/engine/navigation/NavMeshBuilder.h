#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Geometry.h"

namespace Engine {

/// How the walkable surface is found in the geometry, in metres and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  ///< The highest step that an agent walks up.
    float agentSlope = 45.0f;
    float cellSize = 0.2f;    ///< Across; the mesh follows the geometry to about this.
    float cellHeight = 0.1f;  ///< Upward.
    int tileSize = 64;        ///< Cells along each side of a tile; carving rebuilds whole tiles.
    int maxObstacles = 256;   ///< Carving boxes at once.
};

/// Triangles, each of a navigation area (NavMesh.GetAreaFromName); those of "Not Walkable" only block.
struct NavMeshSource {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;  ///< Three indexes per triangle.
    std::vector<int> areas;          ///< One per triangle.
};

/// Bakes navigation meshes: Recast voxelises the geometry into tiles of layers, which NavMeshData holds and the
/// runtime turns into Detour meshes.
class NavMeshBuilder {
public:
    /// Throws an Error on bad input: indexes out of range, areas beyond NavMesh.kMaxAreas, settings out of range.
    static Bytes Bake(const NavMeshBuildSettings& settings, const NavMeshSource& source);
};

}  // namespace Engine
