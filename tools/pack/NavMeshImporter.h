#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Bakes a "*.navmesh.json" description of walkable geometry into a navigation mesh asset, "*.navmesh.asset":
///
///     {"settings": {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45,
///                   "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 64, "maxObstacles": 256},
///      "meshes": [{"area": "Walkable", "vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}, ...]}
///
/// Every setting may be left out. An area is a name of settings/navigation-areas.json; "Not Walkable" only blocks.
void ImportNavMesh(AssetImport& import);

}  // namespace Pack
